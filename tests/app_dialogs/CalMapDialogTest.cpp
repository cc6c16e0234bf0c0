/*
 * Drives the calibration window: two points pressed on a map get a longitude and latitude each,
 * and Apply turns them into the bounds of the whole bitmap. The fixture saves a real bitmap in a
 * temporary folder, opens it as the map and names the window, map, data and redraw callback in
 * SetTarget. Tests then press points through MapPressed, type coordinates or pick a waypoint, and
 * look at the fields, at map.dat and at the redraw count. SetTarget has to come before the
 * presses, because a press counts only when it comes from the target window.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/CalMap.h"
#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/ui/SjisText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

// A map window whose map is a 200 x 100 bitmap without calibration yet: a widget standing for
// the window, its map view and its data.
class CalMapDialogTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        QImage bitmap(200, 100, QImage::Format_RGB32);
        bitmap.fill(Qt::yellow);
        ASSERT_TRUE(bitmap.save(QString::fromStdString(Path("map.bmp")), "BMP"));
        map.Open(&canvas, QString::fromStdString(Path("map.bmp")));
        ASSERT_TRUE(map.HasMap());
        // The callback only counts, so a test can tell one redraw from none or several.
        dialog.SetTarget({&window, &map, &data, [this] { ++redraws; }});
        dialog.show();
    }

    std::string CalibrationText() const {
        // Opened without the Text flag, so the \r\n line ends reach the comparison unchanged on
        // any platform.
        QFile file(QString::fromStdString(Path("map.dat")));
        // A file that does not exist reads as empty text, which is how the tests see that Apply
        // wrote nothing.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }

    // The order of these members matters: canvas takes the address of picture, and dialog comes
    // last so that it is destroyed before the window, map and data it was pointed at.
    QImage picture{200, 100, QImage::Format_RGB32};
    Canvas canvas{&picture};
    QWidget window;
    Map map{200, 100};
    PlorixFile data;
    int redraws = 0;
    TfrmCalMap dialog;
};

// Replaces the content of a field by key events, so the text passes through the field's own input
// handling, unlike setText().
void Type(QLineEdit* edit, const char* utf8) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(utf8));
}

}  // namespace

TEST_F(CalMapDialogTest, ApplyWritesTheCalibrationOfTheTwoPoints) {
    // P1 is the chosen point when the window opens, so the first press goes to it without a click
    // on a radio button.
    dialog.MapPressed(&window, 0, 0);
    QTest::mouseClick(dialog.StaticText3, Qt::LeftButton);  // the "X" label of P2 chooses P2
    EXPECT_TRUE(dialog.rbP2->isChecked());
    dialog.MapPressed(&window, 100, 100);
    EXPECT_EQ(dialog.stP2X->text(), "100");
    EXPECT_EQ(dialog.stP1X->text(), "0");
    Type(dialog.edtP1Lon, "135");
    Type(dialog.edtP1Lat, "36");
    Type(dialog.edtP2Lon, "136^00'00.00\"");
    Type(dialog.edtP2Lat, "35.0");
    QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    // The points are 100 pixels and one degree apart in x, so a pixel is 0.01 degree and the 200
    // pixel bitmap ends at 135 + 2 = 137. In y, P2 lies at 100, the full height, so the bottom is
    // its own latitude, 35.
    EXPECT_EQ(CalibrationText(),
              ";\r\nido_top = 36.000000\r\nkei_left = 135.000000\r\n"
              "ido_bottom = 35.000000\r\nkei_right = 137.000000\r\n"
              "bitmap_width = 200\r\nbitmap_height = 100\r\n");
    EXPECT_FALSE(dialog.isVisible());
    double west, north, east, south;
    map.GetBounds(west, north, east, south);
    EXPECT_EQ(east, 137);  // reloaded with the new file
    EXPECT_EQ(redraws, 1);
}

// The window may close while its calibration window stays open: Apply then writes nothing.
TEST_F(CalMapDialogTest, ApplyAfterTheWindowClosedWritesNothing) {
    // Held by pointer so that the test can destroy the window while the dialog still has it as its
    // target.
    auto closing = std::make_unique<QWidget>();
    dialog.SetTarget({closing.get(), &map, &data, [this] { ++redraws; }});
    dialog.MapPressed(closing.get(), 0, 0);
    dialog.rbP2->setChecked(true);
    dialog.MapPressed(closing.get(), 100, 100);
    // These values would make a valid calibration, the same as in the test above, so the closed
    // window is the one reason left for writing nothing.
    Type(dialog.edtP1Lon, "135");
    Type(dialog.edtP1Lat, "36");
    Type(dialog.edtP2Lon, "136");
    Type(dialog.edtP2Lat, "35");
    closing.reset();
    QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    EXPECT_EQ(CalibrationText(), "");
    EXPECT_EQ(redraws, 0);
    // The picker must not be reached at all; the return value is there because the callback has to
    // give an index.
    dialog.PickWaypoint = [](QWidget*, const PlorixFile&) {
        ADD_FAILURE() << "the waypoints of a closed window were offered";
        return 0;
    };
    QTest::mouseClick(dialog.btnWpt, Qt::LeftButton);
}

TEST_F(CalMapDialogTest, ApplyDoesNothingWhenTheLongitudesOrLatitudesAgree) {
    struct Case {
        const char *lon1, *lat1, *lon2, *lat2;
    };
    // The first two pairs differ as text but not as numbers: 135 equals 135^00'00.00", and 36
    // equals 36.000. Comparing the strings would let them through. Empty fields agree with each
    // other as well.
    const Case cases[] = {
        {"135", "36", "135^00'00.00\"", "35"},
        {"135", "36", "136", "36.000"},
        {"", "", "", ""},
    };
    // The two pixels differ in both directions, so what stops Apply below is the typed
    // coordinates.
    dialog.MapPressed(&window, 10, 10);
    dialog.rbP2->setChecked(true);
    dialog.MapPressed(&window, 100, 90);
    for (const Case& c : cases) {
        Type(dialog.edtP1Lon, c.lon1);
        Type(dialog.edtP1Lat, c.lat1);
        Type(dialog.edtP2Lon, c.lon2);
        Type(dialog.edtP2Lat, c.lat2);
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << c.lon1 << " " << c.lon2;
        EXPECT_EQ(CalibrationText(), "") << c.lon1 << " " << c.lon2;
    }
}

// A click on a radio button itself, as on its label or its group, chooses that point; a second
// click keeps it chosen.
TEST_F(CalMapDialogTest, AClickOnARadioButtonChoosesItsPoint) {
    struct Step {
        QRadioButton* clicked;
        const char* chosen;
    };
    // Each button is clicked twice in a row, since a second click must not clear it. The press
    // after a click carries the step's number as x, which shows the point it landed on.
    const Step steps[] = {{dialog.rbP2, "P2"},
                          {dialog.rbP2, "P2"},
                          {dialog.rbP1, "P1"},
                          {dialog.rbP1, "P1"},
                          {dialog.rbP2, "P2"}};
    int x = 0;
    for (const Step& step : steps) {
        QTest::mouseClick(step.clicked, Qt::LeftButton);
        const bool p2 = std::string(step.chosen) == "P2";
        EXPECT_EQ(dialog.rbP2->isChecked(), p2) << x;
        EXPECT_EQ(dialog.rbP1->isChecked(), !p2) << x;
        dialog.MapPressed(&window, ++x, 7);
        EXPECT_EQ((p2 ? dialog.stP2X : dialog.stP1X)->text(), QString::number(x));
    }
    // P1 was chosen in steps 3 and 4, so it keeps the 4; the fifth press went to P2.
    EXPECT_EQ(dialog.stP1X->text(), "4");
}

TEST_F(CalMapDialogTest, PressesInAnotherWindowLeaveThePoints) {
    QWidget other;
    dialog.MapPressed(&window, 12, 34);
    dialog.MapPressed(&other, 99, 98);
    // A press without a window is ignored like one from a foreign window.
    dialog.MapPressed(nullptr, 77, 76);
    EXPECT_EQ(dialog.stP1X->text(), "12");
    EXPECT_EQ(dialog.stP1Y->text(), "34");
}

TEST_F(CalMapDialogTest, AWaypointPickFillsTheChosenPointInDegreesMinutesSeconds) {
    ASSERT_EQ(data.AddWaypoint(1), 0);
    data.SetWaypoint(0, "TOKYO", "", 35.6895, 139.6917, 0, 0, 0, 18, 3);
    dialog.PickWaypoint = [](QWidget*, const PlorixFile&) { return 0; };
    QTest::mouseClick(dialog.StaticText4, Qt::LeftButton);  // P2
    QTest::mouseClick(dialog.btnWpt, Qt::LeftButton);
    // 0.6895 degree is 41.37 minutes, and 0.37 minute is 22.20 seconds. The literal is split
    // because a hex escape takes in every hex digit that follows: without the break, the 4 and 1
    // of the minutes would become part of \x8B.
    EXPECT_EQ(dialog.edtP2Lat->text(), SjisToQString("35\x81\x8B"
                                                     "41'22.20\""));
    EXPECT_EQ(dialog.edtP2Lon->text(), SjisToQString("139\x81\x8B"
                                                     "41'30.12\""));
    EXPECT_TRUE(dialog.edtP1Lat->text().isEmpty());

    // A negative index means that nothing was picked, so the field cleared below must stay empty.
    dialog.PickWaypoint = [](QWidget*, const PlorixFile&) { return -1; };
    dialog.edtP2Lat->clear();
    QTest::mouseClick(dialog.btnWpt, Qt::LeftButton);
    EXPECT_TRUE(dialog.edtP2Lat->text().isEmpty());
}

TEST_F(CalMapDialogTest, CaptionsFollowTheLanguage) {
    for (const char* language : {"ja", "en"}) {
        ScopedLanguage chosen(language);
        // Constructed after the language is set, as the captions are expected in the language in
        // force at that time.
        TfrmCalMap fresh;
        EXPECT_EQ(fresh.btnApply->text(), QString::fromUtf8(*language == 'j' ? "更新" : "Apply"));
        EXPECT_EQ(fresh.stP2Lon->text(), QString::fromUtf8(*language == 'j' ? "経度" : "Lon2"));
        fresh.resize(fresh.sizeHint());
        SaveScreenshot(&fresh, QStringLiteral("frmCalMap-%1").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(&fresh)), "");
    }
}

TEST_F(CalMapDialogTest, TheWaypointListIsTheWaypointPicker) {
    ASSERT_EQ(data.AddWaypoint(2), 0);
    data.SetWaypoint(0, "TOKYO", "", 35.6895, 139.6917, 0, 0, 0, 18, 3);
    data.SetWaypoint(1, "OSAKA", "", 34.6937, 135.5023, 0, 0, 0, 18, 3);
    AnswerNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "frmSelWaypoint");
        auto* list = modal->findChild<QListWidget*>("lbWaypoint");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        // The items are drawn on the viewport, and visualItemRect() gives its coordinates, so the
        // click has to go there and not to the list widget. This single click both picks the item
        // and closes the window.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    });
    QTest::mouseClick(dialog.btnWpt, Qt::LeftButton);
    EXPECT_EQ(PendingModalAnswers(), 0);
    // P1 is still the chosen point, so the pick fills its fields. 34.6937 gives 0.6937 * 60 =
    // 41.622 minutes, and 0.622 * 60 = 37.32 seconds.
    EXPECT_EQ(dialog.edtP1Lat->text(), SjisToQString("34\x81\x8B"
                                                     "41'37.32\""));
    ClearModalAnswers();
}
