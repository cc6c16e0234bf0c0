/*
 * Drives the track editor with simulated mouse and keyboard input and checks its three grids, its
 * buttons and the track data behind them. Tests build synthetic tracks with AddTrack from points
 * made by Walk and Join, then call Open, which loads the window's data into the editor and shows
 * it. Edits go to the editor's working copy: the window's own data takes them on Update and stays
 * as it was on Discard. Tracks have to be added before Open, because that is where the grids are
 * filled. Expected texts follow from the synthetic numbers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditTrack.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"
#include "app/ui/ClipboardText.h"
#include "app/ui/StringGrid.h"
#include "tests/support/form/EditorFixture.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"
#include "tests/support/form/WholeColumns.h"

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.14159265358979323846;
// 2024-05-01 00:00:00 UTC in the receiver's seconds.
constexpr int kMayFirst = 1714521600 - PlorixFile::kGarminEpoch;

// Metres over the radius give the angle in radians, which is then turned into degrees of latitude.
// 1010 m gives 1010 / 6378137 * 180 / pi = 0.009073, the latitude text expected for the first
// point of leg 2 further down.
double NorthOf(double metres) {
    return metres / kEarthRadius * 180.0 / kPi;
}

struct Point {
    double northMetres;
    int seconds;  // after kMayFirst
    // Leg numbers start at 1; the highest one among the points becomes the track's leg count.
    short leg;
};

// A track of the points, with its distances and directions as a download computes them.
int AddTrack(PlorixFile& data, const char* name, const std::vector<Point>& points) {
    data.AddTrack(1);
    // The new track is the last one, so its index is the count after adding, less one.
    const int t = data.trackCount - 1;
    data.SetTrackName(t, name);
    // Ends as the highest leg number, not as the number of different ones. Points that all carry
    // leg 2 give a count of 2 with an empty leg 1, and an empty list gives 0.
    short legs = 0;
    for (const Point& p : points) {
        TrackData d;
        d.lat = NorthOf(p.northMetres);
        // One fixed longitude keeps the points on a meridian, so the length of a step is the
        // difference in northMetres and a step north has the direction 000.
        d.lon = 139.0;
        d.time = kMayFirst + p.seconds;
        d.segment = p.leg;
        d.alt = 100.5f;
        data.AddTrackData(t, d);
        legs = std::max(legs, p.leg);
    }
    data.SetTrackSegmentCount(t, legs);
    data.CalcTrackDistance(t, 0);
    return t;
}

// n points `step` metres and `dt` seconds apart, in one leg.
std::vector<Point> Walk(int n, double step, int dt, short leg = 1, double start = 0,
                        int startTime = 0) {
    std::vector<Point> points;
    // n points make n - 1 steps: Walk(10, 5, 1) covers 45 m in 9 s. A dt of 0 puts the points at
    // one and the same time.
    for (int i = 0; i < n; ++i) points.push_back({start + i * step, startTime + i * dt, leg});
    return points;
}

// Only appends. The caller has to give b its own leg number, and a start and start time if it is
// to follow a, since Walk otherwise begins again at 0 m and 0 s.
std::vector<Point> Join(std::vector<Point> a, const std::vector<Point>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A final LF ends the last line instead of opening an empty one: "A\nB\n" and "A\nB" both give two
// lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        // Without a further LF, end is npos, and end - start is at least as long as the rest, so
        // substr takes what is left.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class EditTrackTest : public EditorFixture {
  protected:
    // A failed ASSERT here leaves only Open, not the test that called it. The wait is needed
    // because the clicks that follow aim at positions in a window that must be on screen. Calling
    // it again on the same editor loads the changed data.
    void Open() {
        editor_.LoadTracks(window_->PositionOnMap(), window_->FData.get());
        editor_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor_));
    }
    void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks the tab as a user would instead of setting the page in code; the check at the end
    // catches a click that missed the tab.
    void ShowPage(QWidget* page) {
        QTabBar* bar = editor_.pcTrack->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(editor_.pcTrack->indexOf(page)).center());
        ASSERT_EQ(editor_.pcTrack->currentWidget(), page);
    }
    // On a closed combo box the Down key selects the next entry at once, without opening the list.
    void ChooseTrackBelow() { QTest::keyClick(editor_.cbSelTrack, Qt::Key_Down); }

    PlorixFile& data() { return *window_->FData; }

    // Built before the test body runs, so a test that changes options_ does so after construction
    // but before Open fills the grids.
    TfrmEditTrack editor_{options_};
};

TEST_F(EditTrackTest, LegSpeedAndAirTimeComeFromTheMovingPart) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        const char* airTime;
        const char* speed;
    };
    // Nine steps of 5 m in 9 s are 5 m/s, or 18.0 km/h. The last track has 3661 steps of one
    // second, hence 01:01:01. One point, or several at the same time, leave no elapsed time to
    // divide by, and the speed has to read 0.0.
    const Case cases[] = {
        {"ten points 1 s apart in 5 m steps", Walk(10, 5, 1), "00:00:09", " 18.0"},
        {"one point", Walk(1, 0, 1), "00:00:00", "  0.0"},
        {"three points at one time", Walk(3, 5, 0), "00:00:00", "  0.0"},
        {"an hour and a minute at 36 km/h", Walk(3662, 10, 1), "01:01:01", " 36.0"},
    };
    for (const Case& c : cases) {
        // The editor is loaded anew for each case. Without this the new track would come after the
        // earlier ones and would not be the first track.
        data().DeleteTrackAll();
        AddTrack(data(), "T", c.points);
        Open();
        ShowPage(editor_.tsTrackSegment);
        StringGrid* legs = editor_.sgTrackSegment;
        EXPECT_EQ(legs->Cells(0, 1), "1") << c.what;
        EXPECT_EQ(legs->Cells(1, 1), std::to_string(c.points.size())) << c.what;
        EXPECT_EQ(legs->Cells(3, 1), c.airTime) << c.what;
        EXPECT_EQ(legs->Cells(4, 1), c.speed) << c.what;
    }
    // The grid still shows the last case here: 3661 steps of 10 m are 36.610 km.
    EXPECT_EQ(editor_.sgTrackSegment->Cells(2, 1), "   36.610");
}

TEST_F(EditTrackTest, TracksPageShowsNameLengthAndCount) {
    AddTrack(data(), "WALK", Walk(10, 5, 1));
    AddTrack(data(), "ONE", Walk(1, 0, 1));
    Open();
    EXPECT_EQ(editor_.windowTitle(), "Edit Track");
    StringGrid* tracks = editor_.sgTrack;
    ASSERT_EQ(tracks->RowCount(), 3);
    // WALK has nine steps of 5 m, which is 0.045 km, and a single point has no length. The leading
    // blanks that pad the numbers are part of the comparison. Column 0 counts from 1, while
    // CurrentTrack counts from 0.
    const std::vector<std::vector<std::string>> rows = {{"1", "WALK", "    0.045", "   10"},
                                                        {"2", "ONE", "    0.000", "    1"}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(tracks->Cells(col, r + 1), rows[r][col]);
    EXPECT_EQ(editor_.cbSelTrack->count(), 2);
    EXPECT_EQ(editor_.CurrentTrack(), 0);
}

TEST_F(EditTrackTest, CopyOfTheTracksPageGivesOneLineOfThreeCellsPerTrack) {
    AddTrack(data(), "WALK", Walk(10, 5, 1));
    AddTrack(data(), "ONE", Walk(1, 0, 1));
    Open();
    Click(editor_.tbCopyClipblard);
    const std::string text = ClipboardText();
    // The row number is left out, the padding of the numbers is kept, and the last line ends with
    // LF too.
    EXPECT_EQ(text, "WALK\t    0.045\t   10\nONE\t    0.000\t    1\n");
}

TEST_F(EditTrackTest, CopyTakesTheVisiblePage) {
    AddTrack(data(), "WALK", Walk(3, 5, 1));
    Open();
    ShowPage(editor_.tsTrackDetail);
    Click(editor_.tbCopyClipblard);
    const auto lines = Lines(ClipboardText());
    ASSERT_EQ(lines.size(), 3u);
    // Six tabs separate seven cells, one line for each of the three points.
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6);
    ShowPage(editor_.tsTrackSegment);
    Click(editor_.tbCopyClipblard);
    EXPECT_EQ(Lines(ClipboardText()).size(), 1u);
}

TEST_F(EditTrackTest, PointsOfALegShowStepsWithinTheLegOnly) {
    // Leg 2 starts 1 km north of leg 1's end: its first row must not show that jump.
    AddTrack(data(), "T", Join(Walk(3, 5, 1), Walk(3, 10, 2, 2, 1010, 100)));
    options_.TextCoordinateFormat = 1;
    Open();
    ShowPage(editor_.tsTrackDetail);
    EXPECT_TRUE(editor_.udSegmentNo->isEnabled());
    EXPECT_EQ(editor_.udSegmentNo->maximum(), 2);
    QTest::keyClick(editor_.udSegmentNo, Qt::Key_Up);
    EXPECT_EQ(editor_.edtSegmentNo->text(), "2");
    StringGrid* points = editor_.sgTrackDetail;
    ASSERT_EQ(points->RowCount(), 4);
    // Points are numbered through the whole track: leg 1 holds points 1 to 3, so leg 2 starts at
    // 4.
    EXPECT_EQ(points->Cells(0, 1), "4");
    EXPECT_EQ(points->Cells(1, 1), "  0.009073");
    EXPECT_EQ(points->Cells(2, 1), "139.000000");
    EXPECT_EQ(points->Cells(3, 1), "  100.5");
    for (int col : {4, 5, 6}) EXPECT_EQ(points->Cells(col, 1), "") << col;
    // A step of 10 m in 2 s is 5 m/s, hence 0.010 km and 18.000 km/h. The speed is blank on the
    // last row as well as on the first, so of three points only the middle one has it.
    EXPECT_EQ(points->Cells(4, 2), "    0.010");
    EXPECT_EQ(points->Cells(5, 2), "  000");
    EXPECT_EQ(points->Cells(6, 2), " 18.000");
    EXPECT_EQ(points->Cells(6, 3), "");
    // The time of day and the blank after it take nine characters, so substr(9) leaves the date.
    EXPECT_EQ(points->Cells(7, 1).substr(9), "2024/05/01");
}

TEST_F(EditTrackTest, AOnePointLegShowsOneRowWithEmptyStepCells) {
    AddTrack(data(), "T", Walk(1, 0, 1));
    Open();
    ShowPage(editor_.tsTrackDetail);
    StringGrid* points = editor_.sgTrackDetail;
    ASSERT_EQ(points->RowCount(), 2);
    EXPECT_EQ(points->Cells(0, 1), "1");
    for (int col : {4, 5, 6}) EXPECT_EQ(points->Cells(col, 1), "") << col;
    EXPECT_FALSE(points->Cells(7, 1).empty());
}

TEST_F(EditTrackTest, LocalTimeIsTheDataOffsetWhateverTheComputerZone) {
    AddTrack(data(), "T", Walk(1, 0, 1));
    // The offset is in seconds and counts positive to the west: -32400 is nine hours east, so
    // midnight UTC shows as 09:00:00 on the same day.
    data().timeZone = -32400;
    // Copied into a string because the pointer from getenv may not stay valid once setenv runs. An
    // empty optional records that TZ was not set at all, which the restoring step must tell apart
    // from an empty value.
    std::optional<std::string> oldZone;
    if (const char* tz = std::getenv("TZ")) oldZone = tz;
    for (const char* zone : {"UTC", "America/New_York"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        Open();
        EXPECT_EQ(editor_.sgTrackDetail->Cells(7, 1), "09:00:00 2024/05/01") << zone;
    }
    data().timeZone = 18000;  // five hours west: the day before
    Open();
    EXPECT_EQ(editor_.sgTrackDetail->Cells(7, 1), "19:00:00 2024/04/30");
    // The environment belongs to the whole test process, so the zone is put back for the tests
    // that run later. tzset makes the C library read TZ again.
    if (oldZone)
        ::setenv("TZ", oldZone->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(EditTrackTest, ATypedNameIsCutTo22BytesWhenItsCellIsLeft) {
    AddTrack(data(), "T1", Walk(2, 5, 1));
    AddTrack(data(), "T2", Walk(2, 5, 1));
    Open();
    // Of the 25 letters A to Y the first 22, A to V, remain. The cut name has to show up in the
    // cell, in the track list and in the working copy alike.
    TypeIntoCell(editor_.sgTrack, 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 bytes
    EXPECT_EQ(editor_.sgTrack->Cells(1, 1), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(editor_.cbSelTrack->itemText(0), "ABCDEFGHIJKLMNOPQRSTUV");
    char name[128];
    editor_.WorkingCopy()->GetTrackName(0, name, sizeof name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUV");
    // A name still being typed when Update is pressed counts too.
    const QPoint at = CellCentre(editor_.sgTrack, 1, 2);
    QTest::mouseClick(editor_.sgTrack->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(editor_.sgTrack->viewport(), Qt::LeftButton, {}, at);
    // The header is not a row of the model, so model row 1 is grid row 2, the cell clicked above.
    QWidget* cell = editor_.sgTrack->indexWidget(editor_.sgTrack->model()->index(1, 1));
    ASSERT_NE(cell, nullptr);
    // Selecting the old text first makes the typed name replace "T2" instead of being added to it.
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, "SECOND");
    // No other cell is clicked in between, so the open cell editor has to hand over its text as
    // part of the update.
    Click(editor_.tbUpdate);
    EXPECT_EQ(editor_.result(), TfrmEditTrack::kResultUpdate);
    data().GetTrackName(0, name, sizeof name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUV");
    data().GetTrackName(1, name, sizeof name);
    EXPECT_STREQ(name, "SECOND");
}

TEST_F(EditTrackTest, ALegWithoutAMovingPartLeavesNoCellsOfAnotherTrack) {
    AddTrack(data(), "MOVING", Join(Walk(10, 5, 1), Walk(10, 5, 1, 2, 100, 100)));
    // Leg 1 of this track has no points.
    AddTrack(data(), "GAP", Walk(10, 5, 1, 2));
    Open();
    ShowPage(editor_.tsTrackSegment);
    StringGrid* legs = editor_.sgTrackSegment;
    ASSERT_EQ(legs->Cells(4, 1), " 18.0");
    // MOVING has just filled columns 2 to 4 of row 1. GAP has a leg count of 2 but no points in
    // leg 1, so its first row must blank those cells, while its second row shows a speed again.
    ChooseTrackBelow();
    ASSERT_EQ(editor_.CurrentTrack(), 1);
    EXPECT_EQ(legs->Cells(1, 1), "0");
    for (int col : {2, 3, 4}) EXPECT_EQ(legs->Cells(col, 1), "") << col;
    EXPECT_EQ(legs->Cells(4, 2), " 18.0");
}

TEST_F(EditTrackTest, LegUpDownIsOffForATrackWithoutLegs) {
    AddTrack(data(), "NOLEGS", {});
    AddTrack(data(), "THREE", Join(Join(Walk(2, 5, 1), Walk(2, 5, 1, 2)), Walk(2, 5, 1, 3)));
    Open();
    ShowPage(editor_.tsTrackDetail);
    EXPECT_FALSE(editor_.udSegmentNo->isEnabled());
    // Even with no legs the range must not end up with its minimum above its maximum.
    EXPECT_LE(editor_.udSegmentNo->minimum(), editor_.udSegmentNo->maximum());
    EXPECT_EQ(editor_.sgTrackDetail->RowCount(), 2);
    ChooseTrackBelow();
    EXPECT_TRUE(editor_.udSegmentNo->isEnabled());
    EXPECT_EQ(editor_.udSegmentNo->maximum(), 3);
    QTest::keyClick(editor_.udSegmentNo, Qt::Key_Up);
    QTest::keyClick(editor_.udSegmentNo, Qt::Key_Up);
    QTest::keyClick(editor_.udSegmentNo, Qt::Key_Up);  // no wrap, no leg 4
    EXPECT_EQ(editor_.edtSegmentNo->text(), "3");
    // Legs 1 and 2 hold two points each, so leg 3 begins with point 5.
    EXPECT_EQ(editor_.sgTrackDetail->Cells(0, 1), "5");
    QTest::keyClick(editor_.cbSelTrack, Qt::Key_Up);
    EXPECT_FALSE(editor_.udSegmentNo->isEnabled());
}

TEST_F(EditTrackTest, ControlsFollowThePage) {
    AddTrack(data(), "T", Walk(3, 5, 1));
    Open();
    struct Case {
        QWidget* page;
        bool track, upDown, merge, deleteTrack, deleteLeg;
    };
    // The Tracks page, on show when the editor opens, comes last, so its button states are checked
    // after a switch back to it.
    const Case cases[] = {{editor_.tsTrackSegment, true, false, true, false, true},
                          {editor_.tsTrackDetail, true, true, false, false, false},
                          {editor_.tsTrack, false, false, false, true, false}};
    for (const Case& c : cases) {
        ShowPage(c.page);
        EXPECT_EQ(editor_.cbSelTrack->isEnabled(), c.track);
        EXPECT_EQ(editor_.udSegmentNo->isEnabled(), c.upDown);
        EXPECT_EQ(editor_.tbMerge->isEnabled(), c.merge);
        EXPECT_EQ(editor_.tbDeleteTrack->isEnabled(), c.deleteTrack);
        EXPECT_EQ(editor_.tbDeleteTrackSegment->isEnabled(), c.deleteLeg);
        for (QToolButton* on : {editor_.tbUpdate, editor_.tbDiscard, editor_.tbCopyClipblard})
            EXPECT_TRUE(on->isEnabled());
    }
}

TEST_F(EditTrackTest, ClickingATrackRowShowsItsLegsAndPoints) {
    AddTrack(data(), "A", Walk(2, 5, 1));
    AddTrack(data(), "B", Join(Walk(4, 5, 1), Walk(3, 5, 1, 2)));
    Open();
    // ClickCell takes the column, then the row: row 2 is track B, index 1. The leg grid then has
    // the header and two legs, the point grid the header and the four points of leg 1.
    ClickCell(editor_.sgTrack, 2, 2);
    EXPECT_EQ(editor_.CurrentTrack(), 1);
    EXPECT_EQ(editor_.cbSelTrack->currentIndex(), 1);
    EXPECT_EQ(editor_.sgTrackSegment->RowCount(), 3);
    EXPECT_EQ(editor_.sgTrackDetail->RowCount(), 5);
}

TEST_F(EditTrackTest, DeleteAndMergeLegs) {
    AddTrack(data(), "T", Join(Join(Walk(2, 5, 1), Walk(3, 5, 1, 2)), Walk(4, 5, 1, 3)));
    Open();
    ShowPage(editor_.tsTrackSegment);
    StringGrid* legs = editor_.sgTrackSegment;
    ClickCell(legs, 1, 1);
    // Merge joins the selected leg with the one after it, so legs of 2, 3 and 4 points become legs
    // of 5 and 4.
    Click(editor_.tbMerge);
    // Read only until Update is pressed; once the editor has been discarded, for one, WorkingCopy
    // returns null.
    const PlorixFile& work = *editor_.WorkingCopy();
    EXPECT_EQ(work.GetTrackSegmentCount(0), 2);
    ASSERT_EQ(legs->RowCount(), 3);
    EXPECT_EQ(legs->Cells(1, 1), "5");
    EXPECT_EQ(editor_.sgTrackDetail->RowCount(), 6);
    // Row 2 is now the leg of four points. Deleting it takes its points along: 9 - 4 = 5 remain.
    ClickCell(legs, 1, 2);
    Click(editor_.tbDeleteTrackSegment);
    EXPECT_EQ(work.GetTrackSegmentCount(0), 1);
    EXPECT_EQ(work.GetTrackDataCount(0), 5);
    EXPECT_EQ(legs->RowCount(), 2);
    Click(editor_.tbUpdate);
    EXPECT_EQ(data().GetTrackSegmentCount(0), 1);
    EXPECT_EQ(data().GetTrackDataCount(0), 5);
}

TEST_F(EditTrackTest, DeletingEveryTrackLeavesOneEmptyRowOnEachPage) {
    AddTrack(data(), "A", Walk(2, 5, 1));
    AddTrack(data(), "B", Walk(3, 5, 1));
    Open();
    ClickCell(editor_.sgTrack, 2, 1);
    Click(editor_.tbDeleteTrack);
    EXPECT_EQ(editor_.sgTrack->Cells(1, 1), "B");
    EXPECT_EQ(editor_.CurrentTrack(), 0);
    // B has moved up to row 1 and index 0, so the same cell is clicked again.
    ClickCell(editor_.sgTrack, 2, 1);
    Click(editor_.tbDeleteTrack);
    EXPECT_EQ(editor_.CurrentTrack(), -1);
    for (StringGrid* grid : {editor_.sgTrack, editor_.sgTrackSegment, editor_.sgTrackDetail}) {
        EXPECT_EQ(grid->RowCount(), 2) << grid->objectName().toStdString();
        for (int col = 0; col < grid->ColCount(); ++col) EXPECT_EQ(grid->Cells(col, 1), "");
    }
    // With no track left, the delete and merge actions have no target; pressing them must do no
    // harm, and Update then hands over an empty list.
    Click(editor_.tbDeleteTrack);
    ShowPage(editor_.tsTrackSegment);
    Click(editor_.tbMerge);
    Click(editor_.tbDeleteTrackSegment);
    Click(editor_.tbUpdate);
    EXPECT_EQ(data().trackCount, 0);
}

TEST_F(EditTrackTest, DiscardLeavesTheWindowDataByteForByte) {
    AddTrack(data(), "A", Join(Walk(2, 5, 1), Walk(3, 5, 1, 2)));
    AddTrack(data(), "B", Walk(3, 5, 1));
    // Comparing saved bytes also catches a change in a stored field that none of the grids shows.
    const std::string before = FileBytes(data(), config_.dir() + "/before.px2");
    Open();
    TypeIntoCell(editor_.sgTrack, 1, 1, "RENAMED");
    ClickCell(editor_.sgTrack, 2, 2);
    Click(editor_.tbDeleteTrack);
    ShowPage(editor_.tsTrackSegment);
    // With B deleted, A is the track on show. It has two legs, so leg 1 has a following leg to
    // merge with.
    ClickCell(editor_.sgTrackSegment, 1, 1);
    Click(editor_.tbMerge);
    Click(editor_.tbDiscard);
    EXPECT_EQ(editor_.result(), TfrmEditTrack::kResultDiscard);
    EXPECT_EQ(editor_.WorkingCopy(), nullptr);
    EXPECT_EQ(FileBytes(data(), config_.dir() + "/after.px2"), before);
}

TEST_F(EditTrackTest, ClickingAPointShowsItOnTheMapWindowUntilTheEditorCloses) {
    AddTrack(data(), "T", Walk(3, 5, 1));
    // This point gets the altitude 10 while the others keep 100.5, so the "10" read below shows
    // that row 2 was the one placed on the map.
    data().SetTrackPosition(0, 1, 1, 35.5, 139.5, 10);
    Open();
    ShowPage(editor_.tsTrackDetail);
    ClickCell(editor_.sgTrackDetail, 3, 2);
    const bool windowShowsPositions = window_->FPositionMark && window_->stAltitude;
    if (windowShowsPositions) {
        EXPECT_TRUE(window_->FPositionMark->IsDrawn());
        EXPECT_EQ(window_->stAltitude->text(), "10");
    }
    QTest::keyClick(&editor_, Qt::Key_Escape);
    EXPECT_EQ(editor_.result(), TfrmEditTrack::kResultDiscard);
    // The skip comes after Escape, so the discard result is checked even where the window has no
    // position mark.
    if (!windowShowsPositions) GTEST_SKIP() << "the map window shows no position mark yet";
    EXPECT_FALSE(window_->FPositionMark->IsDrawn());
}

// With more rows than the window holds, so that the vertical scroll bar takes its room.
TEST_F(EditTrackTest, OpensWideEnoughForTheColumnsOfEveryPage) {
    for (int t = 0; t < 40; ++t) AddTrack(data(), "TRACK", Walk(40, 5, 1));
    for (const char* language : {"ja", "en"}) {
        // Declared before the editor, so the language is in force while the editor is built and
        // loaded, and outlasts it: locals are destroyed in reverse order.
        ScopedLanguage chosen(language);
        TfrmEditTrack fresh(options_);
        fresh.LoadTracks(window_->PositionOnMap(), window_->FData.get());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        for (StringGrid* grid : {fresh.sgTrack, fresh.sgTrackSegment, fresh.sgTrackDetail}) {
            // setCurrentWidget needs the tab page itself, which is the grid's parent.
            fresh.pcTrack->setCurrentWidget(grid->parentWidget());
            const QStringList cut = CutColumns(grid);
            EXPECT_TRUE(cut.isEmpty()) << language << "\n" << FaultText(cut);
        }
    }
}

TEST_F(EditTrackTest, CaptionsHintsAndHeadersFollowTheLanguage) {
    AddTrack(data(), "\x93\x8c\x8b\x9e", Join(Walk(30, 5, 1), Walk(12, 20, 2, 2, 500, 60)));
    AddTrack(data(), "ACTIVE LOG", Walk(5, 3, 1));
    struct Case {
        const char* language;
        const char* page;
        const char* header;
        const char* hint;
    };
    const Case cases[] = {{"ja", "レグ", "飛行時間", "レグのマージ"},
                          {"en", "Segment", "Air Time", "Merge Leg"}};
    for (const Case& c : cases) {
        ScopedLanguage chosen(c.language);
        TfrmEditTrack fresh(options_);
        fresh.LoadTracks(window_->PositionOnMap(), window_->FData.get());
        // The title is English in both languages, unlike the tabs, headers and hints.
        EXPECT_EQ(fresh.windowTitle(), "Edit Track");
        EXPECT_EQ(fresh.pcTrack->tabText(1), QString::fromUtf8(c.page));
        EXPECT_EQ(fresh.sgTrackSegment->CellText(3, 0), QString::fromUtf8(c.header));
        EXPECT_EQ(fresh.tbMerge->toolTip(), QString::fromUtf8(c.hint));
        // Sending the event straight to the button stands in for the pointer entering it, so the
        // hint can be checked before the window is shown.
        QStatusTipEvent pointed(fresh.tbMerge->statusTip());
        QApplication::sendEvent(fresh.tbMerge, &pointed);
        EXPECT_EQ(fresh.StatusBar1->currentMessage(), QString::fromUtf8(c.hint));
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        for (int page = 0; page < 3; ++page) {
            fresh.pcTrack->setCurrentIndex(page);
            SaveScreenshot(&fresh, QStringLiteral("frmEditTrack-%1-%2").arg(c.language).arg(page));
            // Comparing the joined text with "" makes a failure print the faults themselves.
            EXPECT_EQ(FaultText(CaptionFaults(&fresh)), "");
        }
    }
}

}  // namespace
