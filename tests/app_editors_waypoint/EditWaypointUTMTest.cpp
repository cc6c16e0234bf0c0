/*
 * Drives the UTM waypoint editor as a user would and checks both what its grid shows and what it
 * stores. A test fills a waypoint table, loads it into the grid, changes cells as text, presses
 * Apply and reads the positions back from a second table. Grid row 0 holds the headers, so
 * waypoint i of a table sits on row i + 1. Expected positions come from hand-worked zones or from
 * the UTM conversion functions called directly.
 */
#include <QCheckBox>
#include <QToolButton>
#include <cmath>

#include "app/editors/SelSmbl.h"
#include "app/mapwindow/MDIChild.h"
#include "formats/Utm.h"
#include "tests/app_editors_waypoint/EditorFixture.h"

namespace {

class EditWaypointUTMTest : public ControlFixture {
  protected:
    // The base SetUp must run first, because it attaches the control that the editor reaches
    // through zelnik. The ellipsoid is set here since the conversion calls in the tests take none
    // as an argument.
    void SetUp() override {
        ControlFixture::SetUp();
        SetUTMEllipsoid(0, 0);
        editor = std::make_unique<TfrmEditWaypointUTM>(options, &zelnik);
        editor->show();
        // ApplyAndStore reads acceptance from the window's visibility, so the editor has to be
        // really on screen before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    StringGrid& grid() { return *editor->sgEditWaypoint; }
    void Load(const std::vector<TestWaypoint>& waypoints) {
        AddWaypoints(data, waypoints);
        editor->LoadWaypoints(window.PositionOnMap(), &data);
    }
    // Applies and, when the editor accepted, stores into `out`.
    bool ApplyAndStore(PlorixFile& out) {
        Press(editor->tbApply);
        // A window still open after Apply means a row was refused; `out` is then left untouched.
        if (editor->isVisible()) return false;
        editor->StoreWaypoints(&out);
        return true;
    }

    // Members are destroyed in reverse order, so the editor goes first, while the table and map
    // window it was given, and the base's options and zelnik, still exist.
    TMDIChild window{frame};
    PlorixFile data;
    std::unique_ptr<TfrmEditWaypointUTM> editor;
};

TEST_F(EditWaypointUTMTest, ElevenColumnsWithTheirHeaders) {
    EXPECT_EQ(editor->objectName(), "frmEditWaypointUTM");
    EXPECT_EQ(editor->windowTitle(), "Edit Waypoint UTM");
    ASSERT_EQ(grid().ColCount(), 11);
    const char* headers[] = {"",         "ID",       "Zone",    "Z",      "Easting",
                             "Northing", "Altitude", "Comment", "Symbol", "Display Option",
                             "Distance"};
    for (int col = 0; col < 11; ++col) EXPECT_EQ(grid().Cells(col, 0), headers[col]) << col;
    EXPECT_EQ(grid().ColWidth(4), 98);
    EXPECT_EQ(grid().ColWidth(5), 98);
}

TEST_F(EditWaypointUTMTest, ShowsZoneBandEastingAndNorthing) {
    // Longitude 135 is the central meridian of zone 53 (53 * 6 - 183), hence an easting of exactly
    // 500000.00. Longitude 151.2 falls in zone 56, which spans 150 to 156. Southern northings
    // count down from 10000000 at the equator, so 33.9 degrees south still gives more than
    // 6000000.
    Load({{"KOBE", 35, 135, 40.6, "port", 18, 1, 0.5f}, {"SYD", -33.9, 151.2, 3}});
    // The null entry skips the northing, which has no round value to compare. Altitude 40.6 is
    // shown rounded and padded with blanks to six characters.
    const char* first[] = {"1",      "KOBE", "53",           "S", "500000.00", nullptr,
                           "41    ", "port", "Waypoint dot", "1", "0.5"};
    for (int col = 0; col < 11; ++col) {
        if (first[col]) {
            EXPECT_EQ(grid().Cells(col, 1), first[col]) << col;
        }
    }
    EXPECT_EQ(grid().Cells(2, 2), "56");
    EXPECT_EQ(grid().Cells(3, 2), "H");
    EXPECT_GT(std::stod(grid().Cells(5, 2)), 6000000.0);
}

// The first use (no waypoints) and Add both give a row that stores a real position.
TEST_F(EditWaypointUTMTest, TemplateRowsHoldARealPosition) {
    editor->LoadWaypoints(window.PositionOnMap(), &data);
    ASSERT_EQ(grid().RowCount(), 2);
    const char* expected[] = {"1", "WPT1", "54",           "T", "500000", "5000000",
                              "0", "0",    "Waypoint dot", "3", "0"};
    for (int col = 0; col < 11; ++col) EXPECT_EQ(grid().Cells(col, 1), expected[col]) << col;
    Press(editor->tbAdd);
    EXPECT_EQ(grid().Cells(1, 2), "WPT3");  // one past the row number, as always
    EXPECT_EQ(grid().Cells(2, 2), "54");
    PlorixFile stored;
    ASSERT_TRUE(ApplyAndStore(stored));
    ASSERT_EQ(stored.waypointCount, 2);
    for (int i = 0; i < 2; ++i) {
        double lat = 0, lon = 0, alt = 0;
        ASSERT_TRUE(stored.GetWaypointPosition(i, &lat, &lon, &alt));
        // A northing of 5000000 m lies about 45.1 degrees north, and easting 500000 is on the
        // central meridian of zone 54: 54 * 6 - 183 = 141.
        EXPECT_NEAR(lat, 45.1, 0.1) << i;
        EXPECT_NEAR(lon, 141.0, 1e-6) << i;
    }
}

TEST_F(EditWaypointUTMTest, AddAfterThreeRowsNamesTheRowWPT5) {
    // Three waypoints fill rows 1 to 3, so Add makes row 4: its number cell says 4 while its ID
    // counts one further.
    Load({{"A", 35, 135}, {"B", 35, 136}, {"C", 35, 137}});
    Press(editor->tbAdd);
    EXPECT_EQ(grid().Cells(0, 4), "4");
    EXPECT_EQ(grid().Cells(1, 4), "WPT5");
}

// A zone outside 1..60 (or coordinates far outside any zone) is refused with a message
// naming the row; the editor stays open and nothing is stored.
TEST_F(EditWaypointUTMTest, ApplyRefusesRowsWithoutAPosition) {
    struct Case {
        int col;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {2, "0", "zone must be a number from 1 to 60"},
        {2, "61", "zone must be a number from 1 to 60"},
        {2, "-3", "zone must be a number from 1 to 60"},
        {4, "1e12", "give no position"},
    };
    Load({{"A", 35, 135}, {"B", 35, 136}});
    for (const Case& c : cases) {
        // A new sink for each case makes the count of one message belong to this press of Apply
        // alone.
        RecordingMessageSink sink;
        const std::string old = grid().Cells(c.col, 2);
        grid().SetCells(c.col, 2, c.text);
        Press(editor->tbApply);
        ASSERT_EQ(sink.messages().size(), 1u) << c.text;
        EXPECT_TRUE(sink.messages()[0].text.contains(c.says))
            << sink.messages()[0].text.toStdString();
        EXPECT_TRUE(sink.messages()[0].text.startsWith("Row 2")) << c.text;
        // The refusal also moves the grid's current row to the row it complains about.
        EXPECT_EQ(grid().Row(), 2);
        EXPECT_TRUE(editor->isVisible());
        // Putting the old text back leaves one bad cell per case and lets the final Apply succeed.
        grid().SetCells(c.col, 2, old);
    }
    PlorixFile stored;
    EXPECT_TRUE(ApplyAndStore(stored));
    EXPECT_EQ(stored.waypointCount, 2);
}

// Cells that do not convert stand for zone 54, easting 500000 and northing 5000000; an empty
// band is the southern hemisphere.
TEST_F(EditWaypointUTMTest, CellsThatDoNotConvertTakeTheFallbacks) {
    Load({{"A", 35, 135}});
    grid().SetCells(2, 1, "x");
    grid().SetCells(3, 1, "");
    grid().SetCells(4, 1, "east");
    grid().SetCells(5, 1, "15000000");
    PlorixFile stored;
    ASSERT_TRUE(ApplyAndStore(stored));
    double lat = 0, lon = 0, alt = 0;
    stored.GetWaypointPosition(0, &lat, &lon, &alt);
    double expectLat = 0, expectLon = 0;
    // Northing comes before easting in this call. Zone 54 and easting 500000 are the fallbacks for
    // "x" and "east", 15000000 is the number typed, and band 0 matches the empty band cell.
    ASSERT_TRUE(UTMToLatLon(15000000, 500000, 54, 0, expectLat, expectLon));
    EXPECT_DOUBLE_EQ(lat, expectLat);
    EXPECT_DOUBLE_EQ(lon, expectLon);
}

// Typed UTM texts become a position whose UTM form is those texts again, within a millimetre;
// a table loaded, stored and loaded again shows the same texts.
TEST_F(EditWaypointUTMTest, UTMTextsRoundTripWithinAMillimetre) {
    // The loaded positions are only placeholders: all four UTM cells of each row are overwritten
    // below.
    Load({{"A", 35, 135}, {"B", 35, 135}, {"C", 35, 135}});
    struct Case {
        const char *zone, *band, *easting, *northing;
    };
    const Case cases[] = {{"54", "S", "389452.17", "3950123.45"},
                          {"56", "H", "334368.63", "6248035.89"},
                          {"31", "U", "448251.80", "5411943.80"}};
    for (int row = 1; row <= 3; ++row) {
        const Case& c = cases[row - 1];
        grid().SetCells(2, row, c.zone);
        grid().SetCells(3, row, c.band);
        grid().SetCells(4, row, c.easting);
        grid().SetCells(5, row, c.northing);
    }
    PlorixFile stored;
    ASSERT_TRUE(ApplyAndStore(stored));
    for (int i = 0; i < 3; ++i) {
        double lat = 0, lon = 0, alt = 0;
        stored.GetWaypointPosition(i, &lat, &lon, &alt);
        short zone = 0;
        char16_t band = 0;
        double northing = 0, easting = 0;
        // Converting the stored position directly checks it without relying on the editor's own
        // formatting.
        ASSERT_TRUE(LatLonToUTM(lat, lon, zone, band, northing, easting));
        EXPECT_EQ(zone, std::stoi(cases[i].zone)) << i;
        EXPECT_NEAR(easting, std::stod(cases[i].easting), 0.001) << i;
        EXPECT_NEAR(northing, std::stod(cases[i].northing), 0.001) << i;
    }
    // The accepted Apply closed the window, so it is shown again before the second load.
    editor->show();
    editor->LoadWaypoints(window.PositionOnMap(), &stored);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid().Cells(2, row), cases[row - 1].zone);
        EXPECT_EQ(grid().Cells(3, row), cases[row - 1].band);
        // Comparing numbers ignores differences such as trailing zeros, but the values must be
        // exactly equal, so the shown text has to keep both decimals.
        EXPECT_EQ(std::stod(grid().Cells(4, row)), std::stod(cases[row - 1].easting));
        EXPECT_EQ(std::stod(grid().Cells(5, row)), std::stod(cases[row - 1].northing));
    }
}

// The UTM editor's picker column is 8, and it lets the cell be entered after the pick.
TEST_F(EditWaypointUTMTest, SymbolPickerOnColumnEight) {
    // The remembered index outlives a single picker, so it is reset to make Enter pick item 0,
    // Airport.
    TfrmSelSmbl::SetRememberedIndex(0);
    Load({{"A", 35, 135}});
    Press(editor->cbEnableEdit);
    ClickCell(grid(), 1, 1);
    // The answer is queued before the click, because the modal picker opens inside that click and
    // blocks until it is closed.
    AnswerNextModal(PressKey(Qt::Key_Return));
    ClickCell(grid(), 8, 1);
    // Zero pending answers proves that the picker really opened and used up the queued key.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(grid().Cells(8, 1), "Airport");
    EXPECT_EQ(grid().Col(), 8);
}

}  // namespace
