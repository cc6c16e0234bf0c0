// The View, Edit and File commands of one map window: zoom, refresh, altitude view and bar,
// the editors, calibration, Reopen Map and Save Map.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "CommandsFixture.h"
#include "app/altitude/AltView.h"
#include "app/ui/SjisText.h"

namespace {

// Calls the menu commands of one window, by trigger or by their click methods, and compares its
// picture, zoom level, settings and messages before and after. Commands that open a modal dialog
// or a file dialog get their answer first, since they do not return until it is closed. Many tests
// spoil the picture or change the zoom on purpose, so that a command which does nothing, or does
// too much, shows up as a difference in pixels. The bounds here are those of the small maps the
// tests load.
constexpr GeoBounds kArea = {139.0, 36.0, 140.0, 35.0};

// One track whose altitudes run from `low` to `high` metres.
void AddClimb(PlorixFile& d, float low, float high) {
    // The middle point takes the mean height: 0 and 500 give 0, 250, 500.
    AddOneLegTrack(d, "CLIMB",
                   {{35.5, 139.5, low}, {35.51, 139.51, (low + high) / 2}, {35.52, 139.52, high}});
}

TEST(AltitudeViewRange, WholeTensBelowAndAbove) {
    struct Case {
        double lowest, highest;
        int bottom, top;
    };
    // The bottom rounds down and the top up: 123.4 gives 120 and 567.8 gives 570, while 40 is a
    // whole ten and stays. Down means away from zero for negatives; cutting -15.3 to -10 would put
    // the lowest point outside the view. NaN gives the range of empty data, and huge values stop
    // at 100,000,000 either way, which still fits an int.
    const Case cases[] = {
        {123.4, 567.8, 120, 570}, {-15.3, 40, -20, 40},  // the lowest point stays inside
        {-0.5, 0.5, -10, 10},     {0, 9999, 0, 10000},   // what empty data answers
        {100, 100, 100, 110},                            // never an empty range
        {NAN, 50, 0, 10000},      {-1e300, 1e300, -100000000, 100000000},
    };
    for (const Case& c : cases) {
        const TMDIChild::AltitudeRange r = TMDIChild::AltitudeViewRange(c.lowest, c.highest);
        EXPECT_EQ(r.bottom, c.bottom) << c.lowest << " .. " << c.highest;
        EXPECT_EQ(r.top, c.top) << c.lowest << " .. " << c.highest;
    }
}

using ViewCommandsTest = CommandsTest;

TEST_F(ViewCommandsTest, AltitudeViewOpensOnTheDataRangeInWholeTens) {
    AddClimb(data(), 0, 100);  // the data range widens it to -11 .. 110
    QString top, bottom;
    int tracks = 0;
    AnswerNextModal([&](QWidget* modal) {
        auto* view = qobject_cast<TfrmAltView*>(modal);
        ASSERT_NE(view, nullptr);
        top = view->edtTop->text();
        bottom = view->edtBottom->text();
        tracks = view->cbSelTrack->count();
        // Closing the dialog is what lets mnuViewAltitudeClick return.
        view->reject();
    });
    window->mnuViewAltitudeClick();
    EXPECT_EQ(top, "110");
    // -11 rounds down to -20, while 110 is a whole ten already and stays.
    EXPECT_EQ(bottom, "-20");
    EXPECT_EQ(tracks, 2);  // "All Tracks" and the one track
}

TEST_F(ViewCommandsTest, ZoomStepsTheMapAndTheImageFollows) {
    ReopenMap(600, 400, kArea);
    window->mnuVIewZoomInClick();
    // A step in doubles both sides and a step out halves them, so one in and two out end at half
    // the original 600 x 400.
    EXPECT_EQ(Picture().size(), QSize(1200, 800));
    EXPECT_EQ(window->MapImage->size(), QSize(1200, 800));
    window->mnuViewZoomOutClick();
    window->mnuViewZoomOutClick();
    EXPECT_EQ(Picture().size(), QSize(300, 200));
    EXPECT_EQ(window->MapImage->size(), QSize(300, 200));
}

TEST_F(ViewCommandsTest, AZoomStepPastTheWindowsBoundIsRefusedWithAMessageAndChangesNothing) {
    ReopenMap(600, 400, kArea);
    data().AddWaypoint(1);
    data().SetWaypoint(0, "HOME", "", 35.5, 139.5, 0, 0, 0, 18, 3);
    window->RedrawMap();
    const QImage before = Picture();
    // The map as decoded and the map twice as large, a few bytes more than the window holds.
    const int64_t levelOne = int64_t{600} * 400 * 4 + int64_t{1200} * 800 * 4;
    // The two pictures take 960,000 and 3,840,000 bytes at 4 bytes a pixel, 4,800,000 together;
    // the budget is one pixel short of that.
    window->FMap->SetPicturesBudget(levelOne - 4);
    window->mnuVIewZoomIn->trigger();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages.messages()[0].text.contains("MiB"))
        << messages.messages()[0].text.toStdString();
    // A refused step must leave level, base picture, widget size and drawn picture as they were; a
    // partly taken step would show in one of them.
    EXPECT_EQ(window->FMap->ZoomLevel(), 0);
    EXPECT_EQ(window->FMap->BasePicture().size(), QSize(600, 400));
    EXPECT_EQ(window->MapImage->size(), QSize(600, 400));
    EXPECT_EQ(Picture(), before);
    // Within the bound the step is taken.
    window->FMap->SetPicturesBudget(levelOne);
    // The need now equals the budget exactly, so the bound itself is still allowed.
    window->mnuVIewZoomIn->trigger();
    EXPECT_EQ(window->FMap->ZoomLevel(), 1);
    EXPECT_EQ(Picture().size(), QSize(1200, 800));
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(ViewCommandsTest, AZoomStepBeyondTheSizeLimitsSaysSoAndChangesNothing) {
    ReopenMap(4, 2, kArea);
    window->mnuViewZoomOut->trigger();  // 2 x 1
    ASSERT_EQ(window->FMap->ZoomLevel(), -1);
    ASSERT_TRUE(messages.messages().empty());
    const QImage before = Picture();
    window->mnuViewZoomOut->trigger();  // 1 x 0: no picture
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(window->FMap->ZoomLevel(), -1);
    EXPECT_EQ(Picture(), before);
}

TEST_F(ViewCommandsTest, RefreshPutsTheMapBackUnderFreshDrawings) {
    ReopenMap(600, 400, kArea);
    const QImage clean = Picture().copy();
    BlackenPicture();
    // Makes sure the picture really was spoiled; otherwise the last comparison would hold even if
    // Refresh did nothing.
    ASSERT_NE(Picture(), clean);
    window->mnuViewRefreshClick();
    EXPECT_EQ(Picture(), clean);
}

TEST_F(ViewCommandsTest, AltBarShowsAndHidesItsFourParts) {
    // Each trigger flips the item, so the order true, false relies on the bar being hidden at the
    // start.
    for (bool shown : {true, false}) {
        window->mnuViewAltBar->trigger();
        EXPECT_EQ(window->mnuViewAltBar->isChecked(), shown);
        for (QWidget* part :
             {static_cast<QWidget*>(window->pbAltitude), static_cast<QWidget*>(window->stAltMax),
              static_cast<QWidget*>(window->stAltMin), static_cast<QWidget*>(window->stAltitude)})
            EXPECT_EQ(part->isVisible(), shown) << part->objectName().toStdString();
    }
    window->mnuViewAltBar->trigger();
    // At the right edge of the visible part.
    const QWidget* viewport = window->scrollArea->viewport();
    // QRect::right() is the last column inside the rectangle, so a part flush with the edge ends
    // at width - 1.
    EXPECT_EQ(window->pbAltitude->geometry().right(), viewport->width() - 1);
}

TEST_F(ViewCommandsTest, AltOverlapDrawsTheProfilesOverTheGrid) {
    AddClimb(data(), 0, 500);
    window->RedrawMap();
    const QImage plain = Picture().copy();
    window->mnuViewAltOverlap->trigger();
    EXPECT_TRUE(window->mnuViewAltOverlap->isChecked());
    EXPECT_NE(Picture(), plain);
    window->mnuViewAltOverlap->trigger();
    EXPECT_FALSE(window->mnuViewAltOverlap->isChecked());
    // Switching the profiles off must give back the same pixels, with no trace of them left
    // behind.
    EXPECT_EQ(Picture(), plain);
}

TEST_F(ViewCommandsTest, ReopenMapLoadsTheMapAndKeepsItsFolder) {
    settings().MapPath = "C:\\maps\\";  // as older settings hold it
    ReopenMap(640, 480, kArea);
    const FileDialogRequest& request = LastRequest();
    EXPECT_EQ(request.title, "Reopen Map");
    EXPECT_EQ(request.folder, "C:/maps/");
    EXPECT_EQ(request.fileName, "*.dat");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].pattern, "*.bmp");
    // "area.bmp" has 8 characters, so chopping them leaves the folder with its closing slash. The
    // setting holds Shift-JIS bytes and is decoded before the comparison.
    EXPECT_EQ(SjisToQString(settings().MapPath), QPath("area.bmp").chopped(8));
    EXPECT_TRUE(SjisToQString(settings().MapPath).endsWith('/'));
    EXPECT_EQ(Picture().size(), QSize(640, 480));
    EXPECT_EQ(window->MapImage->size(), QSize(640, 480));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ViewCommandsTest, ReopenMapThatDoesNotLoadSaysSo) {
    Choose(Path("missing.bmp"));
    window->mnuReopenMapClick();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);

    Cancel();
    window->mnuReopenMapClick();
    // Cancelling is no error, so the count stays at the one message from before.
    EXPECT_EQ(messages.messages().size(), 1u);

    // A path written with backslashes keeps its folder up to the last one.
    Choose("C:\\maps\\area.bmp");
    window->mnuReopenMapClick();
    // The folder is remembered even though the load fails, as the second message shows.
    EXPECT_EQ(settings().MapPath, "C:\\maps\\");
    EXPECT_EQ(messages.messages().size(), 2u);
}

TEST_F(ViewCommandsTest, AMapThatCannotBeReadLeavesTheMapShownBefore) {
    ReopenMap(600, 400, kArea);
    // Away from level 0, so that a failed load which resets the zoom is noticed.
    window->mnuVIewZoomInClick();
    const QString shown = window->FMap->MapFileName();
    const QImage before = Picture();
    {
        // The inner block closes the stream, which puts the bytes on disk before the window tries
        // to read them.
        std::ofstream broken(Path("broken.bmp"), std::ios::binary);
        broken << "BM not a picture";
    }
    // The calibration is valid and names another area, so bounds taken over before the picture
    // proves unreadable would show up below. "missing.bmp" has neither file.
    std::ofstream(Path("broken.dat")) << CalibrationText({130.0, 40.0, 131.0, 39.0}, 600, 400);
    for (const char* name : {"broken.bmp", "missing.bmp"}) {
        SCOPED_TRACE(name);
        // Messages pile up over both turns, so each turn counts from what was there before.
        const size_t said = messages.messages().size();
        Choose(Path(name));
        window->mnuReopenMapClick();
        EXPECT_EQ(messages.messages().size(), said + 1);
        EXPECT_EQ(window->FMap->MapFileName().toStdString(), shown.toStdString());
        EXPECT_EQ(window->FMap->ZoomLevel(), 1);
        double west, north, east, south;
        window->FMap->GetBounds(west, north, east, south);
        // GeoBounds is filled in the order west, north, east, south, as in kArea.
        EXPECT_EQ(GeoBounds({west, north, east, south}), kArea);
        EXPECT_EQ(Picture(), before);
    }
}

TEST_F(ViewCommandsTest, SaveMapWritesThePictureWithItsDrawingsAsABitmap) {
    ReopenMap(500, 350, kArea);
    data().AddWaypoint(1);
    data().SetWaypoint(0, "HOME", "", 35.5, 139.5, 0, 0, 0, 18, 3);
    window->RedrawMap();
    Choose(Path("saved.bmp"));
    window->mnuSaveMapClick();

    const FileDialogRequest& request = LastRequest();
    EXPECT_EQ(request.title, "Save Map");
    EXPECT_EQ(request.fileName, "area-drawn.bmp");  // after the map, never its own picture
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].pattern, "*.bmp");
    EXPECT_EQ(request.defaultSuffix, "bmp");
    EXPECT_TRUE(request.overwritePrompt);

    QImageReader reader(QPath("saved.bmp"));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), Picture().size());
    // Reading the file may give another pixel format than the window uses; both are converted so
    // that only the colours are compared.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              Picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ViewCommandsTest, SaveMapThatCannotWriteSaysSoAndAWindowWithoutMapProposesItsName) {
    window->setWindowTitle("NONAME1");
    Choose(Path("no-such-folder/saved.bmp"));
    window->mnuSaveMapClick();
    // Without a map the name comes from the window title, with no "-drawn" added.
    EXPECT_EQ(LastRequest().fileName, "NONAME1.bmp");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
}

// One row per editor: a name for the test, the window's method that opens the editor, and the
// object name of the button that accepts. The accept button differs, "tbApply" for waypoints and
// "tbUpdate" for the other two.
struct EditorCase {
    const char* name;
    void (TMDIChild::*open)();
    const char* accept;
};

class EditorLaunchTest : public CommandsTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EditorLaunchTest, AcceptedEditsMarkTheWindowAndRedrawIt) {
    const EditorCase& editor = GetParam();
    TMDIChild& w = *window;
    data().AddWaypoint(1);
    data().SetWaypoint(0, "HOME", "", 35.5, 139.5, 0, 0, 0, 18, 3);
    window->RedrawMap();
    const QImage clean = Picture().copy();

    // Discarded: nothing changes, the picture neither.
    BlackenPicture();
    // The blackened picture tells whether a redraw took place: it must survive a discard and be
    // gone after an accept.
    const QImage dirty = Picture().copy();
    ASSERT_NE(dirty, clean);
    AnswerNextModal(ClickButton("tbDiscard"));
    (w.*editor.open)();
    EXPECT_FALSE(window->FModified);
    EXPECT_EQ(Picture(), dirty);

    AnswerNextModal(ClickButton(editor.accept));
    (w.*editor.open)();
    // Nothing was edited in the dialog; accepting alone marks the window as modified.
    EXPECT_TRUE(window->FModified);
    EXPECT_EQ(Picture(), clean);
    EXPECT_EQ(data().waypointCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorLaunchTest,
    ::testing::Values(EditorCase{"Waypoint", &TMDIChild::mnuEditWaypointClick, "tbApply"},
                      EditorCase{"Track", &TMDIChild::mnuEditTrackClick, "tbUpdate"},
                      EditorCase{"Route", &TMDIChild::mnuEditRouteClick, "tbUpdate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewCommandsTest, TheUtmSettingOpensTheUtmWaypointEditor) {
    settings().TextCoordinateFormat = 4;
    QString shown;
    AnswerNextModal([&](QWidget* modal) {
        shown = modal->objectName();
        // The dialog is only identified by its object name, then closed so that the click can
        // return.
        qobject_cast<QDialog*>(modal)->reject();
    });
    window->mnuEditWaypointClick();
    EXPECT_EQ(shown, "frmEditWaypointUTM");
}

}  // namespace
