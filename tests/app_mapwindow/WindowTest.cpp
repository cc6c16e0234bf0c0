// The window's life around its picture: menus, closing, extent, scrolling, replay, position.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <thread>

#include "CommonLib/PlorixFile.h"
#include "MapWindowFixtures.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mark/VXTPositionMark.h"
#include "app/settings/VXTOption.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/ScopedLanguage.h"

namespace {

using WindowTest = MapWindowTest;

// ---- Menus ----

struct Caption {
    // Object name, matched exactly and with its case by findChild.
    const char* name;
    const char* japanese;
    const char* english;
};

const Caption kCaptions[] = {
    {"mnuFile", "ファイル(&F)", "&File"},
    {"mnuFileNewItem", "新規作成(&N)", "&New"},
    {"mnuOpenMap", "地図を開く(&M)", "Open &Map"},
    {"mnuReopenMap", "地図を開き直す(&R)", "&Reopen Map"},
    {"mnuOpen", "開く(&O)...", "&Open"},
    {"mnuSaveAs", "名前を付けて保存(&A)...", "Save &As"},
    {"mnuImport", "インポート(&I)", "&Import"},
    {"mnuImportTrack", "トラック(&T)", "&Track"},
    {"mnuImportWaypoint", "ウェイポイント(&W)", "&Waypoint"},
    {"mnuImportRoute", "ルート(&R)", "&Route"},
    {"mnuExport", "エクスポート(&E)", "&Export"},
    {"mnuExportTrack", "トラック(&T)", "&Track"},
    {"mnuExportWaypoint", "ウェイポイント(&W)", "&Waypoint"},
    {"mnuExportRoute", "ルート(&R)", "&Route"},
    {"mnuSaveMap", "地図を保存(&S)...", "&Save Map"},
    {"mnuFilePrint", "印刷(&P)", "&Print"},
    {"mnuFileExitItem", "終了(&E)", "E&xit"},
    {"mnuEdit", "編集(&E)", "&Edit"},
    {"mnuEditTrack", "トラック(&T)", "&Track"},
    {"mnuEditWaypoint", "ウェイポイント(&W)", "&Waypoint"},
    {"mnuEditRoute", "ルート(&R)", "&Route"},
    {"mnuCreateRoute", "ルートの作成(&C)", "&Create Route"},
    {"mnuCalMap", "地図の校正(&M)", "Calib &Map"},
    {"mnuView", "表示(&V)", "&View"},
    {"mnuViewAltitude", "高度(&A)", "&Altitude"},
    {"mnuViewTrace", "軌跡トレース(&T)", "&Trace"},
    {"mnuViewAltBar", "高度バー(&L)", "A&lt Bar"},
    {"mnuViewAltOverlap", "高度オーバーラップ(&V)", "Alt O&verlap"},
    {"mnuVIewZoomIn", "Zoom &In", "Zoom &In"},
    {"mnuViewZoomOut", "Zoom &Out", "Zoom &Out"},
    {"mnuViewRefresh", "再描画(&R)", "&Refresh"},
    {"mnuGPS", "ＧＰＳ(&G)", "&GPS"},
    {"mnuGPSDownload", "ダウンロード(&D)", "&Download"},
    {"mnuGPSUpload", "アップロード(&U)", "&Upload"},
    {"mnuGPSNMEANavigation", "NMEA 現在位置(&N)", "&NMEA Position"},
};

QString TextOf(QWidget* window, const char* name) {
    // Menus come first because a QMenu is no QAction: its caption is its title. The marker at the
    // end makes an unknown name fail the comparison instead of dereferencing a null pointer.
    if (auto* menu = window->findChild<QMenu*>(name)) return menu->title();
    if (auto* action = window->findChild<QAction*>(name)) return action->text();
    return QStringLiteral("<missing>");
}

TEST(MapWindowMenus, EveryItemCarriesItsNameAndTheCaptionOfTheLanguage) {
    for (const char* language : {"ja", "en"}) {
        // The window is built anew in each turn after the language is chosen, so its captions are
        // those it gets on construction.
        ScopedLanguage chosen(language);
        OwnMapWindowFrame own;
        TMDIChild window(own.frame);
        // Wrapped in std::string to compare the text; two char pointers would be compared by
        // address.
        const bool japanese = language == std::string("ja");
        for (const Caption& c : kCaptions)
            EXPECT_EQ(TextOf(&window, c.name), QString::fromUtf8(japanese ? c.japanese : c.english))
                << c.name << " " << language;
    }
}

TEST(MapWindowMenus, MenusHoldTheirItemsInOrderWithSeparatorsAndGroups) {
    OwnMapWindowFrame own;
    TMDIChild window(own.frame);
    auto names = [](QMenu* menu) {
        QStringList out;
        // A submenu appears in its parent as its menuAction, and Qt does not copy the menu's name
        // to that action. The window has to name it too for mnuImport and mnuExport to show up in
        // this list. Separators are listed by their names N1 to N7.
        for (QAction* a : menu->actions()) out << a->objectName();
        return out;
    };
    EXPECT_EQ(names(window.mnuFile),
              QStringList({"mnuFileNewItem", "mnuOpenMap", "mnuReopenMap", "N4", "mnuOpen",
                           "mnuSaveAs", "N3", "mnuImport", "mnuExport", "N1", "mnuSaveMap",
                           "mnuFilePrint", "N2", "mnuFileExitItem"}));
    EXPECT_EQ(names(window.mnuImport),
              QStringList({"mnuImportTrack", "mnuImportWaypoint", "mnuImportRoute"}));
    EXPECT_EQ(names(window.mnuEdit), QStringList({"mnuEditTrack", "mnuEditWaypoint", "mnuEditRoute",
                                                  "N5", "mnuCreateRoute", "N7", "mnuCalMap"}));
    EXPECT_EQ(names(window.mnuView),
              QStringList({"mnuViewAltitude", "mnuViewTrace", "mnuViewAltBar", "mnuViewAltOverlap",
                           "N6", "mnuVIewZoomIn", "mnuViewZoomOut", "mnuViewRefresh"}));
    EXPECT_EQ(names(window.mnuGPS),
              QStringList({"mnuGPSDownload", "mnuGPSUpload", "mnuGPSNMEANavigation"}));
    EXPECT_EQ(window.mnuFile->property("GroupIndex").toInt(), 0);
    for (QMenu* menu : {window.mnuEdit, window.mnuView, window.mnuGPS})
        EXPECT_EQ(menu->property("GroupIndex").toInt(), 1) << menu->objectName().toStdString();
    // The items that keep a state in their check mark start unchecked.
    for (QAction* item : {window.mnuCreateRoute, window.mnuViewTrace, window.mnuViewAltBar,
                          window.mnuViewAltOverlap, window.mnuGPSNMEANavigation}) {
        EXPECT_TRUE(item->isCheckable()) << item->objectName().toStdString();
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
    }
}

TEST(MapWindowMenus, ComponentsCarryTheirNames) {
    OwnMapWindowFrame own;
    TMDIChild window(own.frame);
    EXPECT_EQ(window.objectName(), "MDIChild");
    EXPECT_EQ(window.windowTitle(), "MDI Child");
    // Compares pointers, so the public member and the child found by name must be one and the same
    // widget.
    EXPECT_EQ(window.findChild<QWidget*>("MapImage"), window.MapImage);
    EXPECT_EQ(window.findChild<QProgressBar*>("pbAltitude"), window.pbAltitude);
    EXPECT_EQ(window.findChild<QLabel*>("stAltMax"), window.stAltMax);
    EXPECT_EQ(window.findChild<QLabel*>("stAltMin"), window.stAltMin);
    EXPECT_EQ(window.findChild<QLabel*>("stAltitude"), window.stAltitude);
    EXPECT_EQ(window.pbAltitude->orientation(), Qt::Vertical);
    // This window is never shown, so isVisible() would be false for any child. isHidden() tells
    // that these four are hidden in their own right and would stay so when the window appears.
    for (QWidget* w :
         {static_cast<QWidget*>(window.pbAltitude), static_cast<QWidget*>(window.stAltMax),
          static_cast<QWidget*>(window.stAltMin), static_cast<QWidget*>(window.stAltitude)})
        EXPECT_TRUE(w->isHidden());
    // Route indices start at 0, so -1 means that no route is chosen.
    EXPECT_EQ(window.FRouteIndex, -1);
    EXPECT_FALSE(window.FBusy);
    EXPECT_FALSE(window.FModified);
    ASSERT_TRUE(window.FData);
    EXPECT_EQ(window.FData->trackCount, 0);
}

// ---- Closing ----

TEST_F(WindowTest, ABusyWindowRefusesToCloseWithoutAsking) {
    // The sink would answer Yes, so a refusal can come from FBusy alone. That no message was
    // recorded shows that FBusy is looked at before the question about changes is asked.
    RecordingMessageSink sink(MessageAnswer::Yes);
    window->FBusy = true;
    window->FModified = true;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(sink.messages().empty());
    // The QPointer turns null if closing destroyed the window, and the next line would then
    // dereference it.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    window->FBusy = false;
}

TEST_F(WindowTest, AModifiedWindowAsksAndNoKeepsIt) {
    for (const char* language : {"en", "ja"}) {
        // The window was built in SetUp, before this language was chosen, so the question has to
        // be put into words when it is asked. The sink is new in each turn too, which is why one
        // message is expected both times.
        ScopedLanguage chosen(language);
        RecordingMessageSink sink(MessageAnswer::No);
        window->FModified = true;
        EXPECT_FALSE(window->close());
        ASSERT_EQ(sink.messages().size(), 1u);
        const Message& m = sink.messages()[0];
        const bool japanese = language == std::string("ja");
        EXPECT_EQ(m.text,
                  japanese ? QString("変更を破棄しますか？") : QString("Discard changing?"));
        EXPECT_EQ(m.caption, japanese ? QString("確認") : QString("confirmation"));
        EXPECT_EQ(m.buttons, MessageButtons::YesNo);
        // After No the same window must live on, as the second turn closes it again.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WindowTest, YesDiscardsAndTheWindowIsDestroyed) {
    RecordingMessageSink sink(MessageAnswer::Yes);
    window->FModified = true;
    EXPECT_TRUE(window->close());
    // Closing only schedules the deletion. Sending the deferred deletes here destroys the window
    // at once, which clears the QPointer and leaves TearDown nothing to delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(sink.messages().size(), 1u);
}

TEST_F(WindowTest, AnUnchangedWindowClosesWithoutAQuestion) {
    RecordingMessageSink sink;
    // Asks the question behind close() directly, so the window stays open whatever the answer.
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(WindowTest, TheLastWindowToCloseDisablesTheDataButtons) {
    // Has no parent and is not deleted here, as a closed window deletes itself.
    TMDIChild* other = new TMDIChild(*frame);
    frame->last = nullptr;  // two windows open
    EXPECT_TRUE(other->close());
    EXPECT_EQ(frame->buttonsDisabled, 0);
    // With the closing window named as the last one, the count goes from 0 to 1; the close before
    // it left the count alone.
    frame->last = window;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(frame->buttonsDisabled, 1);
}

// ---- Extent in the status bar ----

TEST(MapWindowExtent, TextsHaveTwoDecimalsWithHalvesUp) {
    // 0.125 is exact in binary and so a true half: it has to become 0.13, where rounding halves to
    // even would give 0.12. 1.999 carries over into the whole number, and 0.004 drops to 0.00.
    const struct {
        char axis;
        double km;
        const char* text;
    } cases[] = {
        {'H', 12.345, "H=12.35km"}, {'V', 12.345, "V=12.35km"}, {'H', 0, "H=0.00km"},
        {'H', 0.125, "H=0.13km"},   {'V', 0.004, "V=0.00km"},   {'H', 20037.5, "H=20037.50km"},
        {'H', 1.999, "H=2.00km"},
    };
    for (const auto& c : cases) EXPECT_EQ(TMDIChild::FormatExtent(c.axis, c.km), c.text) << c.km;
}

TEST_F(WindowTest, OnlyTheCurrentWindowWritesTheStatusBarAndActivationRefreshesIt) {
    frame->current = nullptr;
    // Forgets what was shown while SetUp opened the window, so that the counts below start from
    // zero.
    frame->extentsShown = 0;
    window->RedrawMap();
    EXPECT_EQ(frame->extentsShown, 0);
    frame->current = window;
    window->RedrawMap();
    EXPECT_EQ(frame->extentsShown, 1);
    EXPECT_EQ(frame->panel1, window->ExtentTextH);
    EXPECT_EQ(frame->panel2, window->ExtentTextV);
    // Emptied so that the text found afterwards must come from FormActivate and not from the
    // redraw before.
    frame->panel1.clear();
    window->FormActivate();
    EXPECT_EQ(frame->panel1, window->ExtentTextH);
}

TEST_F(WindowTest, TheExtentMeasuresTheVisiblePartOfTheMap) {
    // A map of 200 x 100 pixels over 1 degree by 1 degree at the equator, smaller than the window.
    ASSERT_TRUE(OpenMap(TestMapPicture(200, 100), {0.0, 0.5, 1.0, -0.5}));
    // The window shows the whole map, so the width is measured along its top edge at latitude 0.5
    // from longitude 0 to 1, and the height along its left edge from latitude 0.5 to -0.5. The
    // distances come in metres, and the factor 0.001 makes kilometres of them.
    const double across = PlorixFile::CalcGreatCircleDistance(0.5, 0, 0.5, 1, 0) * 0.001;
    const double down = PlorixFile::CalcGreatCircleDistance(0.5, 0, -0.5, 0, 0) * 0.001;
    EXPECT_EQ(window->ExtentTextH, TMDIChild::FormatExtent('H', across));
    EXPECT_EQ(window->ExtentTextV, TMDIChild::FormatExtent('V', down));
    // The datum's dA shrinks the sphere.
    frame->dA = 100000;
    // The extent is worked out again without a redraw, so the new dA alone changes the text.
    window->ShowMapExtent();
    EXPECT_EQ(window->ExtentTextH,
              TMDIChild::FormatExtent(
                  'H', PlorixFile::CalcGreatCircleDistance(0.5, 0, 0.5, 1, 100000) * 0.001));
}

// ---- Scrolling to a position ----

TEST_F(WindowTest, ScrollIntoViewCentresHiddenPointsAndLeavesOthers) {
    ASSERT_TRUE(OpenMap(TestMapPicture(1000, 800), {135.0, 36.0, 136.0, 35.0}));
    QScrollBar* across = window->scrollArea->horizontalScrollBar();
    QScrollBar* down = window->scrollArea->verticalScrollBar();
    // Two sizes matter: centring uses half of the window's outer size, while the scroll bars end
    // at the image size less the viewport.
    const QSize client = window->scrollArea->viewport()->size();
    const QSize outer = window->frameGeometry().size();
    // Cannot be mistaken for a real target, as the scroll values here are never negative.
    constexpr int kEnd = -1;  // the image's far edge less the client area
    // A point on the picture's edge, outside it or already visible leaves the bars alone. The
    // others are centred and then held within the bars' range. With an outer size of 400 x 300,
    // (600, 500) scrolls to 400 and 350. For (950, 780) the wanted 750 and 630 lie past the end,
    // and for (150, 700) the wanted -50 across becomes 0.
    const struct {
        int x, y;
        int fromH, fromV;
        int h, v;
    } cases[] = {
        {0, 400, 0, 0, 0, 0},            // on the left edge
        {500, 0, 0, 0, 0, 0},            // on the top edge
        {1000, 400, 0, 0, 0, 0},         // past the right edge
        {500, 800, 0, 0, 0, 0},          // past the bottom edge
        {-5, 400, 0, 0, 0, 0},           // outside
        {100, 100, 0, 0, 0, 0},          // visible
        {500, 400, 400, 350, 400, 350},  // visible after scrolling
        {600, 500, 0, 0, 600 - outer.width() / 2, 500 - outer.height() / 2},
        {950, 780, 0, 0, kEnd, kEnd},
        {150, 700, 0, 0, 0, kEnd},
        {990, 10, 0, 600, kEnd, 0},
    };
    for (const auto& c : cases) {
        // Sets the start of each case, so that it does not depend on where the one before left the
        // bars.
        across->setValue(c.fromH);
        down->setValue(c.fromV);
        window->ScrollIntoView(c.x, c.y);
        EXPECT_EQ(across->value(), c.h == kEnd ? 1000 - client.width() : c.h) << c.x << "," << c.y;
        EXPECT_EQ(down->value(), c.v == kEnd ? 800 - client.height() : c.v) << c.x << "," << c.y;
    }
}

// ---- Replay and live position ----

class ReplayTest : public MapWindowTest {
  protected:
    // Two tracks of three and two points, so a replay counts 0 to 2 on A and 3 to 4 on B. The
    // redraw fits the view to them before a position is shown.
    void SetUp() override {
        MapWindowTest::SetUp();
        AddTestTrack(*window->FData, "A",
                     {{35.5, 135.1, 1, 1000}, {35.5, 135.3, 1, 900}, {35.5, 135.5, 1, 800}});
        AddTestTrack(*window->FData, "B", {{35.2, 135.6, 1, 0}, {35.2, 135.9, 1, 100}});
        window->RedrawMap();
    }
};

TEST_F(ReplayTest, TraceStepWalksThePointsOfAllTracksAndEndsAfterTheLast) {
    // The step number runs on across the tracks: 3 less the three points of A is B's point 0, at
    // altitude 0. Step 5 equals the number of points and is past the end, and -1 is refused as
    // well.
    const struct {
        int n;
        bool shown;
        const char* altitude;
    } steps[] = {{0, true, "1000"}, {2, true, "800"}, {3, true, "0"},
                 {4, true, "100"},  {5, false, ""},   {-1, false, ""}};
    for (const auto& s : steps) {
        // Cleared before each step, so an empty text afterwards means that the step wrote nothing.
        window->stAltitude->setText(QString());
        EXPECT_EQ(window->TraceStep(s.n), s.shown) << s.n;
        EXPECT_EQ(window->stAltitude->text(), s.altitude) << s.n;
    }
    // The two refused steps came last, yet the mark and the bar still show step 4 with its
    // altitude of 100: a refused step leaves the display as it was.
    EXPECT_TRUE(window->FPositionMark->IsDrawn());
    EXPECT_EQ(window->pbAltitude->value(), 100);
}

TEST_F(ReplayTest, TraceStepDarkensTheProfileExceptAtATracksFirstPoint) {
    // Puts the altitude profile into the map picture, where the colours can be checked.
    window->mnuViewAltOverlap->setChecked(true);
    window->RedrawMap();
    // Tells whether the profile is black halfway between points i - 1 and i of track t. The span
    // is set to the track's full length before ProfileToPixel is called, and one pixel of
    // tolerance takes up the rounding of the midpoint.
    auto blackBetween = [&](int t, int i) {
        window->FProfileSpan =
            window->FData->GetTrackDistance(t, 0, window->FData->GetTrackDataCount(t) - 1);
        double lat, lon, alt0, alt1;
        window->FData->GetTrackPosition(t, i - 1, &lat, &lon, &alt0);
        window->FData->GetTrackPosition(t, i, &lat, &lon, &alt1);
        int x0, y0, x1, y1;
        window->ProfileToPixel(window->FData->GetTrackDistance(t, 0, i - 1), alt0, x0, y0);
        window->ProfileToPixel(window->FData->GetTrackDistance(t, 0, i), alt1, x1, y1);
        return ColourNear({(x0 + x1) / 2, (y0 + y1) / 2}, 0x000000, 1);
    };
    // Checked before the step as well, so that the black found after it must come from TraceStep.
    EXPECT_FALSE(blackBetween(0, 1));
    EXPECT_TRUE(window->TraceStep(1));
    EXPECT_TRUE(blackBetween(0, 1));
    // Track B's first point: nothing is drawn from track A's last point.
    window->HidePosition();
    const QImage before = Picture().copy();
    EXPECT_TRUE(window->TraceStep(3));
    window->HidePosition();
    EXPECT_EQ(Picture(), before);
}

TEST_F(ReplayTest, AnEmptyWindowHasNothingToReplay) {
    // Removes the tracks from SetUp, so that even step 0 is past the end.
    window->FData->DeleteTrackAll();
    EXPECT_FALSE(window->TraceStep(0));
}

TEST_F(ReplayTest, ARedrawKeepsTheMarkAndHidingItLeavesTheRedrawnPicture) {
    ASSERT_TRUE(window->ShowPosition(35.5, 135.3, 900, 90));
    EXPECT_TRUE(window->FPositionMark->IsDrawn());
    // Changes what the redraw paints, so that a background kept from before the redraw would no
    // longer fit under the mark.
    window->FData->DeleteTrack(1);
    window->RedrawMap();
    EXPECT_TRUE(window->FPositionMark->IsDrawn());
    const QImage withMark = Picture().copy();
    window->HidePosition();
    EXPECT_FALSE(window->FPositionMark->IsDrawn());
    EXPECT_NE(Picture(), withMark);
    // What lies under the mark now is the new picture, not a patch of the old one.
    const QImage hidden = Picture().copy();
    // Redrawn with the mark hidden, this is the plain picture that hiding must have left behind.
    window->RedrawMap();
    EXPECT_EQ(Picture(), hidden);
}

TEST_F(ReplayTest, APositionFromAnotherThreadIsShownOnTheUserInterfaceThread) {
    // The thread just hands the position over. Joining it first makes sure that the request is
    // waiting and that the checks below do not race with it; it also keeps the captured references
    // valid.
    std::thread nmea([&] { window->ShowPosition(35.5, 135.3, 456, 0); });
    nmea.join();
    EXPECT_FALSE(window->FPositionMark->IsDrawn());
    EXPECT_EQ(window->stAltitude->text(), "");
    // Delivers the waiting request on this thread; until then neither mark nor text may have
    // changed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->FPositionMark->IsDrawn());
    EXPECT_EQ(window->stAltitude->text(), "456");
}

TEST_F(ReplayTest, AltitudesOutsideTheBarKeepItAtItsEnds) {
    // Far beyond the range of an int, so the value has to be limited before it is converted for
    // the bar.
    window->ShowPosition(35.5, 135.3, 1e12, 0);
    EXPECT_EQ(window->pbAltitude->value(), window->pbAltitude->maximum());
    window->ShowPosition(35.5, 135.3, -50000.7, 0);
    // The text is cut towards zero, not rounded, which would give -50001. The bar is limited, but
    // the text still shows the real altitude.
    EXPECT_EQ(window->stAltitude->text(), "-50000");
    EXPECT_EQ(window->pbAltitude->value(), window->pbAltitude->minimum());
}

// ---- Size and the altitude bar ----

TEST_F(WindowTest, WithoutAMapThePictureFollowsTheWindowsSize) {
    window->resize(500, 350);
    // Lets resize events that are still waiting arrive before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Picture().size(), QSize(500, 350));
    EXPECT_EQ(window->FMap->Width(), 500);
    EXPECT_EQ(window->MapImage->size(), QSize(500, 350));
}

TEST_F(WindowTest, WithAMapThePictureKeepsTheMapsSize) {
    ASSERT_TRUE(OpenMap(TestMapPicture(640, 480), {135.0, 36.0, 136.0, 35.0}));
    // Smaller than the map in both directions: the view scrolls, and neither picture nor image
    // widget shrinks.
    window->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(Picture().size(), QSize(640, 480));
    EXPECT_EQ(window->MapImage->size(), QSize(640, 480));
}

TEST_F(WindowTest, TheAltitudeBarStandsAtTheRightEdgeOfTheVisiblePart) {
    ASSERT_TRUE(OpenMap(TestMapPicture(1000, 800), {135.0, 36.0, 136.0, 35.0}));
    // Scrolled away from 0 on purpose: the bar is placed in the coordinates of the visible area,
    // so the offset must not shift it.
    window->scrollArea->horizontalScrollBar()->setValue(300);
    window->LayoutAltitudeBar();
    const QSize client = window->scrollArea->viewport()->size();
    EXPECT_EQ(window->pbAltitude->geometry(), QRect(client.width() - 15, 0, 15, client.height()));
    // The labels stand 50 pixels left of the 15 pixel wide bar. In a visible area of 400 x 300 the
    // bar is at x = 385 and the labels at x = 335, with y = 22 for the highest, 278 for the lowest
    // and 150 for the current altitude.
    const int left = client.width() - 15 - 50;
    EXPECT_EQ(window->stAltMax->pos(), QPoint(left, 22));
    EXPECT_EQ(window->stAltMin->pos(), QPoint(left, client.height() - 22));
    EXPECT_EQ(window->stAltitude->pos(), QPoint(left, client.height() / 2));
}

TEST_F(WindowTest, ANewMarkComesFromTheSettingsAndTakesTheOldOneOff) {
    const QImage clean = Picture().copy();
    window->ShowPosition(0, 0, 0, 0);
    // Makes sure that the mark changed the picture, or the comparison at the end would prove
    // nothing.
    ASSERT_NE(Picture(), clean);
    Settings().TraceMark = "CAR";
    // The changed setting takes effect here. The old mark has to restore what it covered before it
    // is replaced, and the new one is not drawn yet, so the picture equals the clean one.
    window->RecreatePositionMark();
    EXPECT_EQ(window->FPositionMark->Name(), "CAR");
    EXPECT_EQ(Picture(), clean);
}

// ---- Opened by the frame ----

TEST_F(WindowTest, ANonameWindowOpensTheViewWithoutAMap) {
    // No file of this name was made: a noname window counts as opened although it has no map. Its
    // picture fills the visible area, and calibration is disabled.
    EXPECT_TRUE(window->OpenMapView("noname2"));
    EXPECT_FALSE(window->FMap->HasMap());
    EXPECT_EQ(Picture().size(), window->scrollArea->viewport()->size());
    EXPECT_FALSE(window->mnuCalMap->isEnabled());
}

TEST_F(WindowTest, AnyOtherNameIsAMapThatThePictureTakesTheSizeOf) {
    const std::string base = Path("coast");
    ASSERT_TRUE(WriteMapFiles(base, TestMapPicture(640, 480), {135.0, 36.0, 136.0, 35.0}));
    EXPECT_TRUE(window->OpenMapView(QString::fromStdString(base + ".bmp")));
    EXPECT_TRUE(window->FMap->HasMap());
    EXPECT_EQ(Picture().size(), QSize(640, 480));
    EXPECT_EQ(window->MapImage->size(), QSize(640, 480));
    EXPECT_TRUE(window->mnuCalMap->isEnabled());
    // A name that is not a noname must be a readable map, so a missing file is reported as a
    // failure.
    EXPECT_FALSE(window->OpenMapView(QString::fromStdString(Path("missing.bmp"))));
}

TEST(MapWindowInArea, ANewWindowLeavesItsSizeToTheFrame) {
    OwnMapWindowFrame own;
    TMDIChild window(own.frame);
    // Qt sets this attribute when a widget is given a size with resize(), so a call of it in the
    // constructor would show up here.
    EXPECT_FALSE(window.testAttribute(Qt::WA_Resized));
}

// ---- Inside the frame's MDI area ----

TEST(MapWindowInArea, ActivatingASubWindowShowsItsExtent) {
    OwnMapWindowFrame own;
    TestMapWindowFrame& frame = own.frame;
    QMdiArea area;
    area.resize(800, 600);
    auto* small = new TMDIChild(frame);
    auto* large = new TMDIChild(frame);
    // Both windows get the same two waypoints, so their extents can differ only through the size
    // of the windows.
    for (TMDIChild* w : {small, large}) {
        AddTestWaypoint(*w->FData, "NW", 36, 135);
        AddTestWaypoint(*w->FData, "SE", 35, 136);
    }
    QMdiSubWindow* first = area.addSubWindow(small);
    QMdiSubWindow* second = area.addSubWindow(large);
    area.show();
    first->resize(300, 200);
    second->resize(600, 450);
    first->show();
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The second window is made active first, so that activating the first one is a real change;
    // Qt sends no activation for a sub-window that is active already.
    area.setActiveSubWindow(second);
    area.setActiveSubWindow(first);
    EXPECT_EQ(frame.panel1, small->ExtentTextH);
    area.setActiveSubWindow(second);
    EXPECT_EQ(frame.panel1, large->ExtentTextH);
    EXPECT_EQ(frame.panel2, large->ExtentTextV);
    // Without this difference the checks above could pass while the status bar still showed the
    // other window's text.
    EXPECT_NE(small->ExtentTextH, large->ExtentTextH);
}

TEST(MapWindowInArea, ABusyWindowKeepsItsSubWindowOpen) {
    RecordingMessageSink sink(MessageAnswer::Yes);
    OwnMapWindowFrame own;
    QMdiArea area;
    auto* window = new TMDIChild(own.frame);
    QMdiSubWindow* sub = area.addSubWindow(window);
    area.show();
    sub->show();
    window->FBusy = true;
    // The sub-window passes the close on to the widget inside it and stays open when that refuses.
    // The sink would answer Yes, so the refusal is due to FBusy.
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_TRUE(sub->isVisible());
    window->FBusy = false;
}

}  // namespace
