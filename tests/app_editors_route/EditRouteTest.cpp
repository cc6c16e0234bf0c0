/*
 * Drives the route editor form with simulated mouse and key events and checks its grid, its route
 * combo and the data it writes back. A test fills the window's PlorixFile, sets the options it
 * needs and calls Open, which loads the routes into the editor. From then on edits go to the
 * editor's working copy: choosing another route or pressing Update stores the typed cells, Update
 * carries the result into the window's data, and Discard drops the copy. Expectations therefore
 * read the grid, WorkingCopy() or data() depending on how far a change should have travelled by
 * then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditRoute.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"
#include "app/ui/ClipboardText.h"
#include "app/ui/SjisText.h"
#include "app/ui/StringGrid.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/EditorFixture.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"
#include "tests/support/form/WholeColumns.h"

namespace {

// In metres. On this sphere one degree of latitude is about 111319.5 m.
constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.14159265358979323846;

// The latitude that lies `metres` north of the equator on the program's sphere.
double NorthOf(double metres) {
    // Arc length over radius is the angle in radians, then turned into degrees: 12345.6 m gives
    // about 0.1109 degrees.
    return metres / kEarthRadius * 180.0 / kPi;
}

// Adds a route whose waypoints lie on the zero meridian. Each entry of northMetres is a distance
// from the equator, not from the waypoint before, so {0, 5000.5, 12345.6} is a route 12345.6 m
// long. The IDs are the route name and the index ("R-0", "R-1"), and an empty list gives a route
// without waypoints.
void AddRoute(PlorixFile& data, const char* name, std::vector<double> northMetres) {
    // AddRoute returns one more than the index of the new route.
    const int r = data.AddRoute() - 1;
    data.SetRouteName(r, name);
    for (size_t i = 0; i < northMetres.size(); ++i) {
        const std::string id = std::string(name) + "-" + std::to_string(i);
        // After the latitude come longitude 0, altitude 10, distance 0, symbol 18 and display
        // option 3. The symbol test relies on the 18.
        data.InsertRouteWaypoint(r, static_cast<int>(i), id.c_str(), "C", NorthOf(northMetres[i]),
                                 0, 10, 0, 18, 3);
    }
}

std::string RouteName(const PlorixFile& data, int r) {
    char name[128];
    data.GetRouteName(r, name, sizeof name);
    return name;
}

std::string RouteWaypointID(const PlorixFile& data, int r, int i) {
    char id[128];
    data.GetRouteWaypointID(r, i, id, sizeof id);
    return id;
}

// The options, the window and its data come from the base class, so they exist before editor_ is
// built with options_ and outlive it when the test ends.
class EditRouteTest : public EditorFixture {
  protected:
    // Loads the window's routes into the editor and waits until it is on screen, because simulated
    // clicks need a laid out, visible window. A test may call it again to load changed data or
    // options into the same editor.
    void Open() {
        editor_.LoadRoutes(window_->PositionOnMap(), window_->FData.get());
        editor_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor_));
    }
    void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The user picks a route in the combo with the keyboard.
    void ChooseRouteBelow() { QTest::keyClick(editor_.cbSelRoute, Qt::Key_Down); }

    // The window's own data, which edits reach through Update. What the editor holds before that
    // is in WorkingCopy().
    PlorixFile& data() { return *window_->FData; }
    StringGrid* grid() { return editor_.sgEditRoute; }

    TfrmEditRoute editor_{options_, nullptr};
};

TEST_F(EditRouteTest, SumColumnShowsKilometresCutToTenMetres) {
    struct Case {
        double metres;
        const char* shown;
    };
    // Metres become kilometres with two decimals, cut and not rounded, and trailing zeros are
    // dropped. 12345.6 m is 12.3456 km and shows "12.34", where rounding would give 12.35. 9.9 m
    // is 0.0099 km and shows "0", and 1000.4 m shows "1" rather than "1.00".
    const Case cases[] = {{12345.6, "12.34"}, {10.5, "0.01"}, {9.9, "0"}, {1000.4, "1"}};
    for (const Case& c : cases) {
        // Clearing first makes the new route number 0, the one the editor shows after loading.
        data().DeleteRouteAll();
        AddRoute(data(), "R", {0, c.metres});
        Open();
        // The first waypoint has nothing before it, so its sum stays blank instead of showing 0.
        EXPECT_EQ(grid()->Cells(1, 1), "") << c.metres;
        EXPECT_EQ(grid()->Cells(1, 2), c.shown) << c.metres;
    }
    // The sum runs from the first waypoint.
    data().DeleteRouteAll();
    AddRoute(data(), "R", {0, 5000.5, 12345.6});
    Open();
    EXPECT_EQ(grid()->Cells(1, 2), "5");
    // A column of single legs would show 7.34 here, for 12345.6 - 5000.5 = 7345.1 m.
    EXPECT_EQ(grid()->Cells(1, 3), "12.34");
}

TEST_F(EditRouteTest, RowsShowEveryFieldOfTheRouteWaypoints) {
    const int r = data().AddRoute() - 1;
    data().SetRouteName(r, "R");
    data().InsertRouteWaypoint(r, 0, "TOKYO", "tower", 35.5, 139.25, 12.5, 100.25, 7, 2);
    options_.TextCoordinateFormat = 1;
    Open();
    EXPECT_EQ(editor_.windowTitle(), "Edit Route");
    // One header row and one waypoint row. Waypoint i therefore stands in grid row i + 1
    // throughout these tests.
    EXPECT_EQ(grid()->RowCount(), 2);
    // Every field has a different value, so two swapped columns would show. The latitude is padded
    // with a space to the ten characters of the longitude.
    const std::vector<std::string> row = {"1",    "",      "TOKYO", " 35.500000", "139.250000",
                                          "12.5", "tower", "7",     "2",          "100.25"};
    for (int col = 0; col < 10; ++col) EXPECT_EQ(grid()->Cells(col, 1), row[col]) << col;
    const std::vector<std::string> headers = {"Sum[km]",  "ID",      "Latitude", "Longitude",
                                              "Altitude", "Comment", "Symbol",   "Display Option",
                                              "Distance"};
    // Column 0 holds the row numbers and is left out of the header list, hence col - 1.
    for (int col = 1; col < 10; ++col) EXPECT_EQ(grid()->Cells(col, 0), headers[col - 1]);
    EXPECT_EQ(grid()->ColWidth(3), 128);
    EXPECT_EQ(grid()->ColWidth(4), 128);
}

TEST_F(EditRouteTest, CoordinatesFollowTheTextStyle) {
    struct Case {
        int format;
        const char* latitude;
    };
    // 35.6895 degrees is 35 degrees and 0.6895 * 60 = 41.370 minutes, and 0.370 * 60 = 22.20
    // seconds. Formats 3 and 4 give the same text for it. The literals are split after \x8B
    // because a hex escape runs on over every hex digit that follows and would swallow the "41".
    const Case cases[] = {{1, " 35.689500"},
                          {2,
                           "35\x81\x8B"
                           "41.370'"},
                          {3,
                           "35\x81\x8B"
                           "41'22.20\""},
                          {4,
                           "35\x81\x8B"
                           "41'22.20\""}};
    AddRoute(data(), "R", {0});
    // Replaces the waypoint at the equator, since the AddRoute helper can set no longitude.
    data().SetRouteWaypoint(0, 0, "A", "", 35.6895, 139.6917, 0, 0, 18, 3);
    for (const Case& c : cases) {
        options_.TextCoordinateFormat = c.format;
        Open();
        EXPECT_EQ(grid()->Cells(3, 1), c.latitude) << c.format;
    }
}

// Update reads the positions back from the text in the cells, so the digits a style does not show
// are lost. The loss must stay within one unit of the last digit shown.
TEST_F(EditRouteTest, UpdateKeepsPositionsInEveryTextStyle) {
    struct Case {
        int format;
        double tolerance;  // what the style's last digit can hold, in degrees
    };
    // Format 1 shows six decimals of a degree. Format 2 shows thousandths of a minute, and 0.001 /
    // 60 equals 1e-5 / 0.6, about 1.7e-5 degrees. Formats 3 and 4 show hundredths of a second,
    // about 2.8e-6 degrees.
    const Case cases[] = {{1, 1e-6}, {2, 1e-5 / 0.6}, {3, 0.01 / 3600}, {4, 0.01 / 3600}};
    for (const Case& c : cases) {
        data().DeleteRouteAll();
        AddRoute(data(), "R", {0, 0});
        data().SetRouteWaypoint(0, 0, "N", "", 35.6895123, 139.6917456, 0, 0, 18, 3);
        // Southern and western values check that the sign survives the way through the text as
        // well.
        data().SetRouteWaypoint(0, 1, "S", "", -33.8688, -151.2093, 0, 0, 18, 3);
        options_.TextCoordinateFormat = c.format;
        Open();
        Click(editor_.tbUpdate);
        double lat = 0, lon = 0;
        data().GetRouteWaypointPosition(0, 0, &lat, &lon, nullptr);
        EXPECT_NEAR(lat, 35.6895123, c.tolerance) << c.format;
        EXPECT_NEAR(lon, 139.6917456, c.tolerance) << c.format;
        data().GetRouteWaypointPosition(0, 1, &lat, &lon, nullptr);
        EXPECT_NEAR(lat, -33.8688, c.tolerance) << c.format;
        EXPECT_NEAR(lon, -151.2093, c.tolerance) << c.format;
    }
}

// The nine fields are grid columns 1 to 9; the row number in column 0 is not copied. Nine fields
// need eight tabs.
TEST_F(EditRouteTest, CopyGivesOneLineOfNineFieldsPerWaypoint) {
    AddRoute(data(), "R", {0, 12345.6});
    Open();
    // Known text put there beforehand shows up if the copy button does nothing.
    SetClipboardText("old");
    Click(editor_.tbCopyClipboard);
    const std::string text = ClipboardText();
    // The loop below depends on this. Without a closing newline find returns npos, and npos + 1
    // wraps to 0, so the loop would start over without end.
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
    // The blank sum of the first waypoint is kept as an empty field, so the line begins with a tab
    // and the columns stay aligned.
    EXPECT_EQ(lines[0].front(), '\t');
    EXPECT_EQ(lines[0].substr(0, 5), "\tR-0\t");
    EXPECT_EQ(lines[1].substr(0, 10), "12.34\tR-1\t");
}

TEST_F(EditRouteTest, PasteFillsRowsFromTheCurrentRowAndUpdateStoresThem) {
    AddRoute(data(), "A", {0, 100});
    AddRoute(data(), "B", {0});
    Open();
    Click(editor_.tbCopyClipboard);
    ChooseRouteBelow();
    ASSERT_EQ(editor_.CurrentRoute(), 1);
    // The paste starts at the current row, so row 1 is made current first. Two copied lines then
    // fill rows 1 and 2, although route B has just one waypoint.
    ClickCell(grid(), 2, 1);
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid()->RowCount(), 3);
    EXPECT_EQ(grid()->Cells(2, 2), "A-1");
    // A row added by the paste gets its number too.
    EXPECT_EQ(grid()->Cells(0, 2), "2");
    Click(editor_.tbUpdate);
    // The count grows from 1 to 2: Update turns the added row into a waypoint.
    EXPECT_EQ(data().GetRouteWaypointCount(1), 2);
    EXPECT_EQ(RouteWaypointID(data(), 1, 0), "A-0");
    EXPECT_EQ(RouteWaypointID(data(), 1, 1), "A-1");
    double lat = 0;
    data().GetRouteWaypointPosition(1, 1, &lat, nullptr, nullptr);
    // The position has passed through text on the way, so it is compared with a tolerance of 1e-5
    // degrees, about 1.1 m.
    EXPECT_NEAR(lat, NorthOf(100), 1e-5);
}

TEST_F(EditRouteTest, ChoosingAnotherRouteDeletesTheEmptyOneAndKeepsNamesInStep) {
    AddRoute(data(), "R1", {});
    AddRoute(data(), "R2", {0});
    Open();
    // A route without waypoints still shows one blank row below the header.
    EXPECT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(grid()->Cells(2, 1), "");
    ChooseRouteBelow();
    // Leaving the empty R1 deletes it, and R2 moves from index 1 to 0. The combo list and
    // CurrentRoute have to shift with it, or the grid and the names would refer to different
    // routes.
    EXPECT_EQ(editor_.cbSelRoute->count(), 1);
    EXPECT_EQ(editor_.cbSelRoute->currentText(), "R2");
    EXPECT_EQ(editor_.CurrentRoute(), 0);
    EXPECT_EQ(grid()->Cells(2, 1), "R2-0");
    Click(editor_.tbUpdate);
    EXPECT_EQ(editor_.result(), TfrmEditRoute::kResultUpdate);
    ASSERT_EQ(data().routeCount, 1);
    EXPECT_EQ(RouteName(data(), 0), "R2");
    EXPECT_EQ(RouteWaypointID(data(), 0, 0), "R2-0");
}

TEST_F(EditRouteTest, UpdateTakesATypedNameWithoutEnter) {
    AddRoute(data(), "R1", {0});
    AddRoute(data(), "R2", {0});
    Open();
    QLineEdit* edit = editor_.cbSelRoute->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "TYPED");
    // No Return was pressed, so Update itself has to fetch the name from the combo's edit field.
    Click(editor_.tbUpdate);
    ASSERT_EQ(data().routeCount, 2);
    EXPECT_EQ(RouteName(data(), 0), "TYPED");
    EXPECT_EQ(RouteName(data(), 1), "R2");
}

TEST_F(EditRouteTest, EnterRenamesTheCurrentRouteWithItsWholeName) {
    AddRoute(data(), "R1", {0});
    AddRoute(data(), "R2", {0});
    Open();
    // 62 bytes: what the data keeps of a route name.
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(longName.size(), 62u);
    QLineEdit* edit = editor_.cbSelRoute->lineEdit();
    edit->selectAll();
    // The name of another route typed and entered renames; it does not choose that route.
    QTest::keyClicks(edit, "R2");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(editor_.CurrentRoute(), 0);
    // Return must not add the typed text as a new entry, which is what an editable QComboBox does
    // by default.
    EXPECT_EQ(editor_.cbSelRoute->count(), 2);
    // Two routes may bear the same name. The index tells them apart, so route 1 keeps its own "R2"
    // to the end.
    EXPECT_EQ(editor_.cbSelRoute->itemText(0), "R2");
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(longName));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(editor_.cbSelRoute->itemText(0).toStdString(), longName);
    Click(editor_.tbUpdate);
    EXPECT_EQ(RouteName(data(), 0), longName);
    EXPECT_EQ(RouteName(data(), 1), "R2");
}

TEST_F(EditRouteTest, LongRouteNamesAreListedWhole) {
    const std::string name40 = "0123456789012345678901234567890123456789";
    AddRoute(data(), name40.c_str(), {0});
    Open();
    EXPECT_EQ(editor_.cbSelRoute->itemText(0).toStdString(), name40);
    Click(editor_.tbUpdate);
    EXPECT_EQ(RouteName(data(), 0), name40);
}

TEST_F(EditRouteTest, NameBytesWithoutACharacterSurviveUpdate) {
    const std::string odd = "R\x85\x40\xFF";  // no character in the code page
    // Checks the premise: these bytes change on the way to a QString and back. The name can
    // survive only if the editor does not write back the combo's text for a name nobody edited.
    ASSERT_NE(QStringToSjis(SjisToQString(odd)), odd);
    AddRoute(data(), odd.c_str(), {0});
    AddRoute(data(), "\x93\x8c\x8b\x9e", {0});
    Open();
    // Route 0 is left by a change of route and route 1 by Update, so both ways of storing a name
    // are covered.
    ChooseRouteBelow();
    Click(editor_.tbUpdate);
    EXPECT_EQ(RouteName(data(), 0), odd);
    EXPECT_EQ(RouteName(data(), 1), "\x93\x8c\x8b\x9e");
}

TEST_F(EditRouteTest, DiscardLeavesTheWindowDataByteForByte) {
    AddRoute(data(), "R1", {0, 100});
    AddRoute(data(), "R2", {0});
    const std::string path = config_.dir() + "/before.px2";
    // Comparing whole files also catches changes in fields that no getter in these tests reads.
    const std::string before = FileBytes(data(), path);
    Open();
    TypeIntoCell(grid(), 2, 1, "CHANGED");
    Click(editor_.tbAddWaypoint);
    Click(editor_.tbAddRoute);
    // Leaving the route stores the typed cell in the working copy, so Discard has real changes to
    // drop and not just text in the grid.
    ChooseRouteBelow();
    Click(editor_.tbDelRoute);
    Click(editor_.tbDiscard);
    EXPECT_EQ(editor_.result(), TfrmEditRoute::kResultDiscard);
    // Discard releases the copy. A later test shows that commands pressed after closing cope with
    // the null pointer.
    EXPECT_EQ(editor_.WorkingCopy(), nullptr);
    EXPECT_EQ(FileBytes(data(), config_.dir() + "/after.px2"), before);
}

TEST_F(EditRouteTest, TypedCellsAreStoredWhenAnotherRouteIsChosenAndOnUpdate) {
    AddRoute(data(), "R1", {0});
    AddRoute(data(), "R2", {0});
    Open();
    TypeIntoCell(grid(), 2, 1, "NEWID");
    TypeIntoCell(grid(), 5, 1, "123.5");
    TypeIntoCell(grid(), 8, 1, "x");  // not a number: 0
    TypeIntoCell(grid(), 3, 1, "-35 30 0");
    // The change of route reads the cells into the working copy before the grid is refilled. Going
    // back up then has to show the edited values from that copy.
    ChooseRouteBelow();
    EXPECT_EQ(grid()->Cells(2, 1), "R2-0");
    QTest::keyClick(editor_.cbSelRoute, Qt::Key_Up);
    EXPECT_EQ(grid()->Cells(2, 1), "NEWID");
    // A cell still being typed when Update is pressed counts too.
    const QPoint at = CellCentre(grid(), 6, 1);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    // The click makes the cell current and the double click opens its editor.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    // The header is not a model row, so grid row 1 is row 0 of the model. Columns count the same
    // in both.
    QWidget* cellEditor = grid()->indexWidget(grid()->model()->index(0, 6));
    ASSERT_NE(cellEditor, nullptr);
    // Selects the old comment so that typing replaces it.
    QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cellEditor, "typed");
    Click(editor_.tbUpdate);
    double lat = 0, alt = 0;
    data().GetRouteWaypointPosition(0, 0, &lat, nullptr, &alt);
    EXPECT_EQ(RouteWaypointID(data(), 0, 0), "NEWID");
    // "-35 30 0" is degrees, minutes and seconds, and the sign covers the whole value: -(35 +
    // 30/60) = -35.5, not -35 + 0.5 = -34.5.
    EXPECT_DOUBLE_EQ(lat, -35.5);
    EXPECT_DOUBLE_EQ(alt, 123.5);
    EXPECT_EQ(data().GetRouteWaypointDspl(0, 0), 0);
    char comment[128];
    data().GetRouteWaypointComment(0, 0, comment, sizeof comment);
    EXPECT_STREQ(comment, "typed");
}

TEST_F(EditRouteTest, InsertAndAppendAddTheDefaultWaypoint) {
    AddRoute(data(), "R", {0, 100});
    // Values that differ from the 18 and 3 of the helper show that new waypoints take theirs from
    // the options.
    options_.defaultWaypointSymbol = 42;
    options_.defaultWaypointDspl = 1;
    Open();
    // Row 2 is waypoint 1. Insert puts the new one in front of it and Append puts one at the end,
    // which gives R-0, RWID, R-1, RWID.
    ClickCell(grid(), 2, 2);
    Click(editor_.tbInsWaypoint);
    Click(editor_.tbAddWaypoint);
    // Nothing has been stored by Update yet, so the result is read from the working copy.
    const PlorixFile& work = *editor_.WorkingCopy();
    ASSERT_EQ(work.GetRouteWaypointCount(0), 4);
    const std::vector<std::string> ids = {"R-0", "RWID", "R-1", "RWID"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RouteWaypointID(work, 0, i), ids[i]) << i;
        EXPECT_EQ(grid()->Cells(2, i + 1), ids[i]) << i;
    }
    EXPECT_EQ(work.GetRouteWaypointSmbl(0, 1), 42);
    EXPECT_EQ(work.GetRouteWaypointDspl(0, 3), 1);
    EXPECT_EQ(grid()->Cells(6, 2), "COMMENT");
}

TEST_F(EditRouteTest, EveryWaypointCanBeDeletedTheLastOneToo) {
    AddRoute(data(), "R", {0, 100});
    Open();
    ClickCell(grid(), 2, 2);
    Click(editor_.tbDelWaypoint);
    EXPECT_EQ(editor_.WorkingCopy()->GetRouteWaypointCount(0), 1);
    EXPECT_EQ(grid()->Cells(2, 1), "R-0");
    ClickCell(grid(), 2, 1);
    Click(editor_.tbDelWaypoint);
    EXPECT_EQ(editor_.WorkingCopy()->GetRouteWaypointCount(0), 0);
    // The row count is 2 for one waypoint and for none, because of the blank row. The count in the
    // working copy is what tells the two apart.
    EXPECT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(grid()->Cells(2, 1), "");
    // An empty route shown with its empty row: nothing to delete, and Update drops it.
    Click(editor_.tbDelWaypoint);
    Click(editor_.tbUpdate);
    EXPECT_EQ(data().routeCount, 0);
}

TEST_F(EditRouteTest, WithoutRoutesNothingIsCurrentUntilOneIsAdded) {
    Open();
    EXPECT_EQ(editor_.CurrentRoute(), -1);
    EXPECT_EQ(editor_.cbSelRoute->count(), 0);
    // With no current route the index is -1, and each of these commands must leave the data alone
    // instead of using it.
    for (QToolButton* button :
         {editor_.tbInsWaypoint, editor_.tbAddWaypoint, editor_.tbDelWaypoint, editor_.tbDelRoute})
        Click(button);
    ClickCell(grid(), 2, 1, Qt::ControlModifier);  // no picker: no route to fill
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(editor_.WorkingCopy()->routeCount, 0);
    EXPECT_EQ(grid()->RowCount(), 2);

    Click(editor_.tbAddRoute);
    EXPECT_EQ(editor_.CurrentRoute(), 0);
    EXPECT_EQ(editor_.cbSelRoute->currentText(), "ROUTE");
    // A new route comes with one waypoint of its own, ID0 and COMMENT0, unlike the RWID and
    // COMMENT that Insert and Append add. It is therefore not empty and would not be dropped.
    EXPECT_EQ(grid()->Cells(2, 1), "ID0");
    EXPECT_EQ(grid()->Cells(6, 1), "COMMENT0");
    Click(editor_.tbDelRoute);
    EXPECT_EQ(editor_.CurrentRoute(), -1);
    EXPECT_EQ(editor_.cbSelRoute->currentText(), "");
    Click(editor_.tbUpdate);
    EXPECT_EQ(data().routeCount, 0);
}

TEST_F(EditRouteTest, DeleteRouteShowsTheFirstRemaining) {
    AddRoute(data(), "R1", {0});
    AddRoute(data(), "R2", {0});
    AddRoute(data(), "R3", {0});
    Open();
    ChooseRouteBelow();
    ChooseRouteBelow();
    ASSERT_EQ(editor_.CurrentRoute(), 2);
    Click(editor_.tbDelRoute);
    // The first route is shown, not the neighbour R2 of the deleted R3.
    EXPECT_EQ(editor_.CurrentRoute(), 0);
    EXPECT_EQ(editor_.cbSelRoute->currentText(), "R1");
    EXPECT_EQ(grid()->Cells(2, 1), "R1-0");
    Click(editor_.tbUpdate);
    ASSERT_EQ(data().routeCount, 2);
    EXPECT_EQ(RouteName(data(), 1), "R2");
}

TEST_F(EditRouteTest, CtrlClickOnAnIdPicksAWaypoint) {
    data().AddWaypoint(2);
    data().SetWaypoint(0, "W0", "first", 1, 2, 3, 0, 4, 5, 6);
    // Distance 250, symbol 8 and display option 2 differ from those of W0 and of the route, so a
    // value taken from the wrong waypoint or field is noticed.
    data().SetWaypoint(1, "W1", "second", 35.5, 139.5, 40, 0, 250, 8, 2);
    AddRoute(data(), "R", {0, 100});
    AddRoute(data(), "EMPTY", {});
    Open();
    // The answer has to be set before the click: the picker is modal, and the click does not
    // return until it is closed.
    AnswerNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "frmSelWaypoint");
        auto* list = modal->findChild<QListWidget*>("lbWaypoint");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    });
    ClickCell(grid(), 2, 2, Qt::ControlModifier);
    // No answer left over means that the picker really opened and was answered.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(grid()->Cells(2, 2), "W1");
    EXPECT_EQ(grid()->Cells(6, 2), "second");
    EXPECT_EQ(grid()->Cells(7, 2), "8");
    EXPECT_EQ(grid()->Cells(9, 2), "250");
    EXPECT_EQ(grid()->Cells(2, 1), "R-0");

    // A closed picker changes nothing; a plain click opens none.
    AnswerNextModal(PressKey(Qt::Key_Escape));
    ClickCell(grid(), 2, 1, Qt::ControlModifier);
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(grid()->Cells(2, 1), "R-0");
    ClickCell(grid(), 2, 2);
    EXPECT_EQ(grid()->Cells(2, 2), "W1");
    // Nor does a move by the keys after a Ctrl+click.
    AnswerNextModal(PressKey(Qt::Key_Escape));
    ClickCell(grid(), 2, 1, Qt::ControlModifier);
    ASSERT_EQ(PendingModalAnswers(), 0);
    AnswerNextModal(PressKey(Qt::Key_Escape), 1000);
    // This time the answer must stay unused: a count of 1 below shows that no picker opened,
    // although the last click was made with Ctrl.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(PendingModalAnswers(), 1);
    // Removes the unused answer, which would otherwise close the next picker in place of the one
    // set for it.
    ClearModalAnswers();

    // The first row of an empty route takes the picked waypoint as its first.
    ChooseRouteBelow();
    ASSERT_EQ(editor_.CurrentRoute(), 1);
    AnswerNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("lbWaypoint");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
    });
    ClickCell(grid(), 2, 1, Qt::ControlModifier);
    EXPECT_EQ(editor_.WorkingCopy()->GetRouteWaypointCount(1), 1);
    EXPECT_EQ(grid()->Cells(2, 1), "W0");
}

TEST_F(EditRouteTest, SymbolCellTakesTheNumberOfThePickedSymbol) {
    AddRoute(data(), "R", {0, 100});
    Open();
    std::vector<int> offered;
    int answer = 42;
    // Stands in for the symbol dialog. It records the number it is offered and captures by
    // reference, so a later change of answer alters what the next call returns.
    editor_.PickSymbol = [&](QWidget* parent, int current) {
        EXPECT_EQ(parent, &editor_);
        offered.push_back(current);
        return answer;
    };
    Click(editor_.tbAddWaypoint);  // a refill of the grid asks nothing
    EXPECT_TRUE(offered.empty());
    ClickCell(grid(), 7, 2);
    EXPECT_EQ(grid()->Col(), 7);
    EXPECT_EQ(grid()->Cells(7, 2), "42");
    EXPECT_EQ(grid()->Cells(7, 1), "18");
    answer = -1;  // none chosen: the cell keeps its number
    ClickCell(grid(), 7, 1);
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(grid()->Cells(7, 1), "18");
    // Both offers are 18, the number each cell held before the choice: first row 2, which then
    // became 42, and then row 1, which kept its own.
    EXPECT_EQ(offered, (std::vector<int>{18, 18}));
    // Moving within the column asks again; other columns never do.
    answer = 7;
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->Cells(7, 2), "7");
    ClickCell(grid(), 6, 1);
    // The key move down to row 2 was the third request; the click in column 6 added none.
    EXPECT_EQ(offered.size(), 3u);
    Click(editor_.tbUpdate);
    EXPECT_EQ(data().GetRouteWaypointSmbl(0, 0), 18);
    EXPECT_EQ(data().GetRouteWaypointSmbl(0, 1), 7);
}

TEST_F(EditRouteTest, ARowClickShowsTheWaypointOnTheMapWindowUntilTheEditorCloses) {
    AddRoute(data(), "R", {0, 100});
    data().SetRouteWaypoint(0, 1, "B", "", 35.5, 139.5, 25.5, 0, 18, 3);
    Open();
    ClickCell(grid(), 3, 2);
    // Both pointers may be null. The checks that need them are left out then, while the rest of
    // the test still runs.
    const bool windowShowsPositions = window_->FPositionMark && window_->stAltitude;
    if (windowShowsPositions) {
        EXPECT_TRUE(window_->FPositionMark->IsDrawn());
        // The altitude 25.5 is cut to whole units for the status display.
        EXPECT_EQ(window_->stAltitude->text(), "25");
    }
    // Escape counts as Discard and drops the working copy in the same way.
    QTest::keyClick(&editor_, Qt::Key_Escape);
    EXPECT_EQ(editor_.result(), TfrmEditRoute::kResultDiscard);
    EXPECT_EQ(editor_.WorkingCopy(), nullptr);
    // Commands after closing find no copy and change nothing.
    Click(editor_.tbAddRoute);
    Click(editor_.tbCopyClipboard);
    EXPECT_EQ(data().routeCount, 1);
    // GTEST_SKIP leaves the test at once, so it comes after all checks that do not need the mark.
    if (!windowShowsPositions) GTEST_SKIP() << "the map window shows no position mark yet";
    EXPECT_FALSE(window_->FPositionMark->IsDrawn());
}

// With more rows than the window holds, so that the vertical scroll bar takes its room.
TEST_F(EditRouteTest, OpensWideEnoughForItsColumns) {
    std::vector<double> north;
    for (int i = 0; i < 40; ++i) north.push_back(i * 1000.0);
    AddRoute(data(), "ROUTE-01", north);
    Open();
    // Checks the premise: without the scroll bar the columns would have more room and the width
    // check would prove less.
    EXPECT_TRUE(grid()->verticalScrollBar()->isVisible());
    const QStringList cut = CutColumns(grid());
    EXPECT_TRUE(cut.isEmpty()) << FaultText(cut);
}

TEST_F(EditRouteTest, HintsFollowTheLanguageAndHeadersStayEnglish) {
    AddRoute(data(), "ROUTE-01", {0, 12345.6, 20000});
    data().InsertRouteWaypoint(0, 3, "\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e\x83\x5e\x83\x8f\x81\x5b",
                               35.6586, 139.7454, 333, 0, 18, 3);
    AddRoute(data(), "ROUTE-02", {0});
    struct Case {
        const char* language;
        const char* insertHint;
        const char* updateHint;
    };
    const Case cases[] = {{"ja", "ｳｪｲﾎﾟｲﾝﾄの挿入", "更新"},
                          {"en", "Insert Waypoint", "Apply editing"}};
    for (const Case& c : cases) {
        ScopedLanguage chosen(c.language);
        // Built after the language is set, because editor_ already exists when the test starts. It
        // is also destroyed before chosen puts an end to the language setting.
        TfrmEditRoute fresh(options_, nullptr);
        fresh.LoadRoutes(window_->PositionOnMap(), window_->FData.get());
        EXPECT_EQ(fresh.windowTitle(), "Edit Route");
        EXPECT_EQ(fresh.tbInsWaypoint->toolTip(), QString::fromUtf8(c.insertHint));
        EXPECT_EQ(fresh.tbUpdate->statusTip(), QString::fromUtf8(c.updateHint));
        EXPECT_EQ(fresh.sgEditRoute->Cells(1, 0), "Sum[km]");
        // Pointing at a button shows its hint in the status bar.
        QStatusTipEvent pointed(fresh.tbUpdate->statusTip());
        // Sends the event that Qt gives a widget when the pointer enters it, so the test does not
        // depend on the real pointer.
        QApplication::sendEvent(fresh.tbUpdate, &pointed);
        EXPECT_EQ(fresh.StatusBar1->currentMessage(), QString::fromUtf8(c.updateHint));
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        SaveScreenshot(&fresh, QStringLiteral("frmEditRoute-%1").arg(c.language));
        EXPECT_EQ(FaultText(CaptionFaults(&fresh)), "");
    }
}

}  // namespace
