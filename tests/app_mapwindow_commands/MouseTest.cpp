// The mouse on the map image: Ctrl+click waypoints in degrees and in UTM, their fallbacks and
// refusals, route creation, panning and calibration points.
#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <cmath>

#include "CommandsFixture.h"
#include "app/dialogs/CalMap.h"
#include "app/ui/ErrorMessage.h"
#include "formats/Utm.h"

namespace {

// Sends mouse events to one map window and checks what they leave in the data, the settings, the
// picture and the recorded messages. Ctrl+click runs a modal dialog and comes back once it is
// closed, so a test queues its answers with AnswerInput before the click, in the order the dialog
// will use them. Refused input brings the dialog up again, which is why the refusal tests queue a
// second answer that cancels or corrects. Expected positions are worked out from the view itself,
// and the tests for dragging and calibration load a map of known size first.
std::string WaypointID(const PlorixFile& d, int i) {
    char text[32];
    // The std::string is built from the returned pointer before the local buffer goes out of
    // scope, so callers may keep the result.
    return d.GetWaypointID(i, text, sizeof text);
}

class MouseTest : public CommandsTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first: data() and window are used right after it.
        CommandsTest::SetUp();
        // A view around Tokyo, so that every pixel is a place with a UTM position.
        AddOneLegTrack(data(), "T", {{35.6, 139.6}, {35.65, 139.68}, {35.7, 139.76}});
        // The track went straight into the data, past the window's commands, so the redraw is
        // asked for here, before a test turns pixels into positions.
        window->RedrawMap();
    }
    void ExpectPositionOf(QPoint pixel, int i, double toleranceSeconds) {
        double lat = 0, lon = 0, alt = 0, wantLat = 0, wantLon = 0;
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(data().GetWaypointPosition(i, &lat, &lon, &alt));
        // The wanted position comes from the view as it is now, so the view must not zoom or move
        // between the click and this check.
        window->FMap->ToLatLon(pixel.x(), pixel.y(), wantLat, wantLon);
        // Degrees times 3600 are seconds of arc; one second of latitude is about 31 m, so a
        // tolerance of 0.006 is about 0.2 m.
        EXPECT_LT(std::abs(lat - wantLat) * 3600, toleranceSeconds);
        EXPECT_LT(std::abs(lon - wantLon) * 3600, toleranceSeconds);
    }
};

TEST_F(MouseTest, CtrlClickAddsTheWaypointAtThePixelWithTheTypedTexts) {
    const QPoint at(123, 87);
    Offered offered;
    // Queued before the click, because the dialog is answered while CtrlClick is still running;
    // `offered` receives the texts the dialog showed before anything was typed.
    AnswerInput({.id = "a1", .comment = "by the river", .altitude = "35.5"}, true, &offered);
    CtrlClick(at);

    EXPECT_EQ(offered.title, "Input Waypoint");
    EXPECT_EQ(offered.altitude, "0");
    EXPECT_EQ(offered.symbol, "18");
    EXPECT_EQ(offered.dspl, "3");
    EXPECT_TRUE(offered.id.isEmpty());
    EXPECT_TRUE(offered.comment.isEmpty());
    EXPECT_TRUE(offered.latitude.contains(QString::fromUtf8("°")))
        << offered.latitude.toStdString();

    ASSERT_EQ(data().waypointCount, 1);
    EXPECT_TRUE(window->FModified);
    EXPECT_EQ(WaypointID(data(), 0), "A1");  // typed in upper case
    char comment[64];
    EXPECT_STREQ(data().GetWaypointComment(0, comment, sizeof comment), "by the river");
    ExpectPositionOf(at, 0, 0.006);
    double lat, lon, alt;
    data().GetWaypointPosition(0, &lat, &lon, &alt);
    EXPECT_DOUBLE_EQ(alt, 35.5);
    EXPECT_EQ(data().GetWaypointSmbl(0), 18);
    EXPECT_EQ(data().GetWaypointDspl(0), 3);
    EXPECT_TRUE(messages.messages().empty());
    // Drawn at once: the marker's square in the waypoint colour stands at the pixel.
    EXPECT_EQ(Picture().pixelColor(at), QColor(0, 0, 255));
}

TEST_F(MouseTest, CancelChangesNothing) {
    // A deep copy, so that later drawing into the window's picture cannot change the image
    // compared against.
    const QImage before = Picture().copy();
    AnswerInput({.id = "X"}, false);
    CtrlClick({50, 50});
    EXPECT_EQ(data().waypointCount, 0);
    EXPECT_FALSE(window->FModified);
    EXPECT_EQ(settings().defaultWaypointSymbol, 18);
    EXPECT_EQ(Picture(), before);
}

TEST_F(MouseTest, NumbersThatDoNotParseTakeTheirFallbacks) {
    struct Case {
        QString symbol, dspl, altitude;
        short wantSymbol, wantDspl;
        double wantAltitude;
    };
    // A number is read as far as it goes: " 7" gives 7, "1x" gives 1 and "12.5m" gives 12.5. Text
    // without a number gives 18, 3 and 0. Cut down to 16 bits, 70000 would become 4464, so the
    // wanted 18 shows that it is rejected instead. The order matters: row two leaves 7 as the
    // symbol chosen last, and row three still wants 18, so the fallback is the fixed number and
    // not the last choice.
    const Case cases[] = {
        {"abc", "", "high", 18, 3, 0},
        {" 7", "1x", "12.5m", 7, 1, 12.5},
        {"70000", "-2", "", 18, -2, 0},  // a symbol beyond 16 bits is none
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each turn needs an ID of its own (W0, W1, W2), since a duplicate would be refused and
        // bring the dialog back.
        AnswerInput({.id = QString("W%1").arg(n),
                     .altitude = c.altitude,
                     .symbol = c.symbol,
                     .dspl = c.dspl});
        CtrlClick({60 + n * 10, 60});
        // Stops the test here, because the reads below use index n and need that waypoint to
        // exist.
        ASSERT_EQ(data().waypointCount, n + 1) << c.symbol.toStdString();
        EXPECT_EQ(data().GetWaypointSmbl(n), c.wantSymbol) << c.symbol.toStdString();
        EXPECT_EQ(data().GetWaypointDspl(n), c.wantDspl) << c.dspl.toStdString();
        double lat, lon, alt;
        data().GetWaypointPosition(n, &lat, &lon, &alt);
        EXPECT_DOUBLE_EQ(alt, c.wantAltitude) << c.altitude.toStdString();
        ++n;
    }
}

TEST_F(MouseTest, TheNextDialogOffersTheSymbolAndDisplayChosenLast) {
    AnswerInput({.id = "ONE", .symbol = "7", .dspl = "1"});
    CtrlClick({40, 40});
    EXPECT_EQ(settings().defaultWaypointSymbol, 7);
    EXPECT_EQ(settings().defaultWaypointDspl, 1);
    Offered offered;
    // The second dialog is opened only to read what it offers, then cancelled.
    AnswerInput({}, false, &offered);
    CtrlClick({80, 40});
    EXPECT_EQ(offered.symbol, "7");
    EXPECT_EQ(offered.dspl, "1");
}

TEST_F(MouseTest, AnEmptyIdIsRefusedAndTheDialogComesBackWithTheTypedTexts) {
    AnswerInput({.id = "", .comment = "note"});
    Offered again;
    // Closes the dialog that returns after the refusal; its comment field must still hold the text
    // of the first answer.
    AnswerInput({}, false, &again);
    CtrlClick({70, 70});
    EXPECT_EQ(data().waypointCount, 0);
    EXPECT_FALSE(window->FModified);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(again.comment, "note");
}

TEST_F(MouseTest, ADuplicateIdIsRefusedWithTheEditorsError) {
    // Written straight into the data, so the existing waypoint causes no dialog and no message of
    // its own.
    data().AddWaypoint(1);
    data().SetWaypoint(0, "HOME", "", 35.6, 139.6, 0, 0, 0, 18, 3);
    // Typed in lower case, stored in upper case: the same ID. Then a new one is taken.
    AnswerInput({.id = "home"});
    AnswerInput({.id = "HOME2"});
    CtrlClick({70, 70});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].errorCode, ERR_DUPLICATED_ID);
    ASSERT_EQ(data().waypointCount, 2);
    EXPECT_EQ(WaypointID(data(), 1), "HOME2");
}

TEST_F(MouseTest, IdsThatAgreeInTheBytesKeptAreDuplicates) {
    // The two IDs share 22 letters and differ from the 23rd on, "O" against "E". They clash only
    // if the comparison stops at the bytes that are stored; comparing the full typed text would
    // let the second one in.
    const std::string kept(22, 'L');
    data().AddWaypoint(1);
    data().SetWaypoint(0, (kept + "ONG").c_str(), "", 35.6, 139.6, 0, 0, 0, 18, 3);
    AnswerInput({.id = QString::fromStdString(kept + "ER")});
    AnswerInput({}, false);
    CtrlClick({70, 70});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].errorCode, ERR_DUPLICATED_ID);
    EXPECT_EQ(data().waypointCount, 1);
}

TEST_F(MouseTest, CreateRouteAppendsTheWaypointToTheChosenRouteOnly) {
    for (const char* name : {"R0", "R1"}) {
        // AddRoute answers the new number of routes, so one less is the index of the route just
        // added.
        const int r = data().AddRoute() - 1;
        data().SetRouteName(r, name);
        data().InsertRouteWaypoint(r, 99999, "S", "", 35.6, 139.6, 0, 0, 18, 3);
    }
    // The index counts from zero, so this picks R1 and leaves R0 as the control that must not
    // grow.
    window->FRouteIndex = 1;
    window->mnuCreateRoute->setChecked(true);
    Offered offered;
    AnswerInput({.id = "R1B", .symbol = "9"}, true, &offered);
    CtrlClick({100, 100});
    EXPECT_EQ(offered.title, "Create Route Waypoint");
    // The new point goes into the waypoint list as well as the route; the two points put into the
    // routes directly do not count here.
    EXPECT_EQ(data().waypointCount, 1);
    EXPECT_EQ(data().GetRouteWaypointCount(0), 1);
    ASSERT_EQ(data().GetRouteWaypointCount(1), 2);
    char id[32];
    // Place 1 comes after "S" at place 0, which shows that the point was appended.
    EXPECT_STREQ(data().GetRouteWaypointID(1, 1, id, sizeof id), "R1B");
    EXPECT_EQ(data().GetRouteWaypointSmbl(1, 1), 9);

    // An index outside the routes: the waypoint list only.
    window->FRouteIndex = 2;
    // Create Route is still checked, so it is the index alone (2, with routes 0 and 1) that keeps
    // this point out of the routes.
    AnswerInput({.id = "LONE"});
    CtrlClick({120, 100});
    EXPECT_EQ(data().waypointCount, 2);
    EXPECT_EQ(data().GetRouteWaypointCount(0), 1);
    EXPECT_EQ(data().GetRouteWaypointCount(1), 2);
}

TEST_F(MouseTest, UtmDialogOffersTheZoneAndTakesTheTypedPosition) {
    // With this value the click opens the UTM dialog instead of the one in degrees.
    settings().TextCoordinateFormat = 4;
    const QPoint at(150, 120);
    double lat = 0, lon = 0;
    window->FMap->ToLatLon(at.x(), at.y(), lat, lon);
    short zone = 0;
    char16_t band = 0;
    double northing = 0, easting = 0;
    ASSERT_TRUE(LatLonToUTM(lat, lon, zone, band, northing, easting));

    Offered offered;
    AnswerInput({.id = "U"}, true, &offered);
    CtrlClick(at);
    EXPECT_EQ(offered.title, "Input Waypoint UTM");
    // Zones are 6 degrees wide from 180 W: (139.6 + 180) / 6 is 53.3, so the 54th zone. Band S
    // runs from 32 N to 40 N.
    EXPECT_EQ(offered.zone, "54");
    EXPECT_EQ(offered.band, "S");
    // In the UTM dialog the latitude field holds the easting and the longitude field the northing;
    // the answers below follow the same order.
    EXPECT_EQ(offered.latitude, QString::asprintf("%8.2f", easting));
    EXPECT_EQ(offered.longitude, QString::asprintf("%8.2f", northing));
    ASSERT_EQ(data().waypointCount, 1);
    // Centimetres of easting and northing: well within a hundredth of a second.
    ExpectPositionOf(at, 0, 0.01);

    // A zone that is no number is zone 54, a band typed in lower case the same band.
    AnswerInput({.id = "V",
                 .latitude = QString::number(easting, 'f', 2),
                 .longitude = QString::number(northing, 'f', 2),
                 .zone = "x",
                 .band = "s"});
    // A pixel far from the first one, so a match with the first position proves that the typed
    // numbers were used and not the clicked place.
    CtrlClick({10, 10});
    ASSERT_EQ(data().waypointCount, 2);
    double lat2, lon2, alt2;
    data().GetWaypointPosition(1, &lat2, &lon2, &alt2);
    EXPECT_NEAR(lat2, lat, 1e-6);
    EXPECT_NEAR(lon2, lon, 1e-6);
}

TEST_F(MouseTest, UtmWithoutBandIsSouthernAndAZoneOutsideIsRefused) {
    settings().TextCoordinateFormat = 4;
    // Southern northings count down from 10,000,000 m at the equator, so 5,000,000 lies near 45 S;
    // read as northern it would be near 45 N. Easting 500000 is the zone's central meridian, 54 *
    // 6 - 183 = 141 E.
    AnswerInput({.id = "SOUTH", .latitude = "500000", .longitude = "5000000", .band = ""});
    CtrlClick({30, 30});
    ASSERT_EQ(data().waypointCount, 1);
    double lat, lon, alt;
    data().GetWaypointPosition(0, &lat, &lon, &alt);
    EXPECT_LT(lat, 0);
    EXPECT_NEAR(lon, 141, 1e-6);  // the middle of zone 54

    // 99 is a number, so it does not fall back to 54 as "x" does; it lies outside the zones 1 to
    // 60 and is refused.
    AnswerInput({.id = "FAR", .zone = "99"});
    AnswerInput({}, false);
    CtrlClick({30, 30});
    EXPECT_EQ(data().waypointCount, 1);
    ASSERT_EQ(messages.messages().size(), 1u);
}

TEST_F(MouseTest, DragScrollsTheViewWithThePointUnderTheCursor) {
    ReopenMap(1200, 900, {139.0, 36.0, 140.0, 35.0});
    // The map must be larger than the window for these values to hold, and starting away from zero
    // leaves room to scroll either way.
    window->scrollArea->horizontalScrollBar()->setValue(100);
    window->scrollArea->verticalScrollBar()->setValue(100);
    const QPoint before = ScrollPosition();
    QTest::mousePress(window->MapImage, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(window->MapImage, {80, 90});
    QTest::mouseRelease(window->MapImage, Qt::LeftButton, {}, {80, 90});
    // The pointer went 20 left and 10 up, so the scroll values grow by 20 and 10 and the map
    // follows the hand.
    EXPECT_EQ(ScrollPosition(), before + QPoint(20, 10));
    // After the release moves only move the cursor.
    QTest::mouseMove(window->MapImage, {10, 10});
    EXPECT_EQ(ScrollPosition(), before + QPoint(20, 10));
    EXPECT_EQ(data().waypointCount, 0);
}

TEST_F(MouseTest, APlainPressSetsThePointOfTheCalibrationWindowWhileItIsHidden) {
    ReopenMap(600, 400, {139.0, 36.0, 140.0, 35.0});
    // Opened once through the menu before the form is fetched and hidden; the presses below must
    // reach it all the same.
    window->mnuCalMapClick();
    TfrmCalMap* calibration = frame_->Forms().calMap;
    EXPECT_TRUE(calibration->isVisible());
    calibration->hide();
    QTest::mouseClick(window->MapImage, Qt::LeftButton, {}, {45, 67});
    EXPECT_EQ(calibration->stP1X->text(), "45");
    EXPECT_EQ(calibration->stP1Y->text(), "67");
    // The radio button decides which point the next press fills. Either mouse button will do, and
    // the first point keeps its values.
    calibration->rbP2->setChecked(true);
    QTest::mouseClick(window->MapImage, Qt::RightButton, {}, {12, 34});
    EXPECT_EQ(calibration->stP2X->text(), "12");
    EXPECT_EQ(calibration->stP2Y->text(), "34");
    EXPECT_EQ(calibration->stP1X->text(), "45");
}

}  // namespace
