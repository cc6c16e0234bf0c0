/*
 * Exercises the waypoint editor from opening to storing: how waypoints become grid texts, how
 * those texts are read back, and how the buttons, the clipboard and the symbol picker act on the
 * rows in between. Load puts waypoints into data and fills the grid from it, and StoreWaypoints
 * turns the rows back into waypoints. Apply checks the IDs and ends the dialog, so tests that look
 * at the outcome call StoreWaypoints themselves afterwards. Row 0 holds the headers and column 0
 * the row numbers, so the waypoint with index 0 is in row 1.
 */
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "CommonLib/AngleUnit.h"
#include "app/editors/SelSmbl.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"
#include "app/ui/ErrorMessage.h"
#include "tests/app_editors_waypoint/EditorFixture.h"

namespace {

class EditWaypointTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        editor = std::make_unique<TfrmEditWaypoint>(options, &zelnik);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    // The editor was built with a pointer to the fixture's zelnik, so it has to go before the base
    // class takes its own things down.
    void TearDown() override {
        editor.reset();
        ControlFixture::TearDown();
    }
    StringGrid& grid() { return *editor->sgEditWaypoint; }
    void Load(const std::vector<TestWaypoint>& waypoints) {
        AddWaypoints(data, waypoints);
        editor->LoadWaypoints(window.PositionOnMap(), &data);
    }

    // Declared before the editor, which is given this window's PositionOnMap on loading, so the
    // window is built first and destroyed last.
    TMDIChild window{frame};
    PlorixFile data;
    std::unique_ptr<TfrmEditWaypoint> editor;
};

TEST_F(EditWaypointTest, FormCarriesItsNamesAndColumns) {
    EXPECT_EQ(editor->objectName(), "frmEditWaypoint");
    EXPECT_EQ(editor->windowTitle(), "Edit Waypoint");
    for (const char* name :
         {"tbCommand", "tbApply", "tbDiscard", "ToolButton3", "tbAdd", "tbDelete", "ToolButton5",
          "tbSelectAll", "tbCopy", "tbPaste", "cbEnableEdit", "sgEditWaypoint"})
        EXPECT_NE(editor->findChild<QObject*>(name), nullptr) << name;
    ASSERT_EQ(grid().ColCount(), 9);
    const char* headers[] = {"",        "ID",     "Latitude",       "Longitude", "Altitude",
                             "Comment", "Symbol", "Display Option", "Distance"};
    for (int col = 0; col < 9; ++col) EXPECT_EQ(grid().Cells(col, 0), headers[col]) << col;
    EXPECT_EQ(grid().ColWidth(2), 128);
    EXPECT_EQ(grid().ColWidth(3), 128);
    EXPECT_FALSE(editor->cbEnableEdit->isChecked());
    // With editing off, a click selects a whole row and cells cannot be typed into; cbEnableEdit
    // swaps the two options.
    EXPECT_TRUE(grid().Options().RowSelect);
    EXPECT_FALSE(grid().Options().Editing);
}

TEST_F(EditWaypointTest, ShowsEveryFieldOfAWaypoint) {
    options.TextCoordinateFormat = 1;
    Load({{"TOKYO", 35.5, 139.6917, 40.9, "tower", 8220, 1, 12.5f}});
    ASSERT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(grid().Cells(0, 1), "1");
    EXPECT_EQ(grid().Cells(1, 1), "TOKYO");
    EXPECT_EQ(grid().Cells(2, 1), " 35.500000");
    EXPECT_EQ(grid().Cells(3, 1), "139.691700");
    // The altitude loses its fraction without rounding, 40.9 to 40, and is filled up to six
    // characters with blanks.
    EXPECT_EQ(grid().Cells(4, 1), "40    ");
    EXPECT_EQ(grid().Cells(5, 1), "tower");
    EXPECT_EQ(grid().Cells(6, 1), "Convenience Store");
    EXPECT_EQ(grid().Cells(7, 1), "1");
    EXPECT_EQ(grid().Cells(8, 1), "12.5");
}

TEST_F(EditWaypointTest, CoordinateTextsFollowTheFormatSetting) {
    struct Case {
        int format;
        const char* lat;
        const char* lon;
    };
    // 0.6895 degrees are 41.370 minutes, and 0.370 minutes are 22.20 seconds. West is marked by a
    // minus sign. The literals are split after \x8B because a hex escape takes in as many hex
    // digits as follow, so "\x8B41" would be read as one escape.
    const Case cases[] = {
        {1, " 35.689500", "-139.691700"},
        {2,
         "35\x81\x8B"
         "41.370'",
         "-139\x81\x8B"
         "41.502'"},
        {3,
         "35\x81\x8B"
         "41'22.20\"",
         "-139\x81\x8B"
         "41'30.12\""},
        {4,
         "35\x81\x8B"
         "41'22.20\"",
         "-139\x81\x8B"
         "41'30.12\""},
    };
    AddWaypoints(data, {{"A", 35.6895, -139.6917}});
    for (const Case& c : cases) {
        // The format is read on loading, so one editor can show the same waypoint in each format
        // in turn.
        options.TextCoordinateFormat = c.format;
        editor->LoadWaypoints(window.PositionOnMap(), &data);
        EXPECT_EQ(grid().Cells(2, 1), c.lat) << c.format;
        EXPECT_EQ(grid().Cells(3, 1), c.lon) << c.format;
    }
}

// Load, Copy, Paste into a fresh editor and Store bring the position back in every format.
TEST_F(EditWaypointTest, PositionSurvivesLoadCopyPasteAndStore) {
    struct Case {
        int format;
        double tolerance;  // degrees
    };
    // Each tolerance is at least half of the last digit shown: six decimals of a degree, three
    // decimals of a minute, two decimals of a second of arc.
    const Case cases[] = {{1, 1e-6}, {2, 0.0005 / 60 + 1e-9}, {3, 0.006 / 3600}};
    for (const Case& c : cases) {
        options.TextCoordinateFormat = c.format;
        PlorixFile source;
        AddWaypoints(source, {{"TOKYO", 35.6895, 139.6917, 40}});
        editor->LoadWaypoints(window.PositionOnMap(), &source);
        Press(editor->tbSelectAll);
        Press(editor->tbCopy);

        TfrmEditWaypoint other(options, &zelnik);
        other.show();
        PlorixFile empty;
        other.LoadWaypoints(window.PositionOnMap(), &empty);
        // An empty list opens with a template row that has an ID. Without blanking it, the paste
        // would be appended and two waypoints would be stored instead of one.
        other.sgEditWaypoint->SetCells(1, 1, "");  // a blank last row is pasted over
        Press(other.tbPaste);
        PlorixFile stored;
        other.StoreWaypoints(&stored);
        ASSERT_EQ(stored.waypointCount, 1) << c.format;
        double lat = 0, lon = 0, alt = 0;
        ASSERT_TRUE(stored.GetWaypointPosition(0, &lat, &lon, &alt));
        EXPECT_NEAR(lat, 35.6895, c.tolerance) << c.format;
        EXPECT_NEAR(lon, 139.6917, c.tolerance) << c.format;
        EXPECT_EQ(alt, 40);
        EXPECT_EQ(IdOf(stored, 0), "TOKYO");
    }
}

TEST_F(EditWaypointTest, EmptyListOpensAsOneTemplateRow) {
    // The defaults have to be set before loading, because the template row takes its symbol and
    // display option from them.
    options.defaultWaypointSymbol = 8220;
    options.defaultWaypointDspl = 1;
    editor->LoadWaypoints(window.PositionOnMap(), &data);
    ASSERT_EQ(grid().RowCount(), 2);
    // Cells without a default hold "0", the comment included; only the ID, symbol and display
    // option differ.
    const char* expected[] = {"1", "WPT1", "0", "0", "0", "0", "Convenience Store", "1", "0"};
    for (int col = 0; col < 9; ++col) EXPECT_EQ(grid().Cells(col, 1), expected[col]) << col;
    Press(editor->tbApply);
    EXPECT_EQ(editor->result(), TfrmEditWaypoint::kResultOK);
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 1);
    EXPECT_EQ(IdOf(data, 0), "WPT1");
    EXPECT_EQ(data.GetWaypointSmbl(0), 8220);
    EXPECT_EQ(data.GetWaypointDspl(0), 1);
}

// A table shown before leaves nothing behind in a shorter or empty one.
TEST_F(EditWaypointTest, ReloadLeavesNoStaleCells) {
    Load({{"A", 1, 2, 3, "first"}, {"B", 4, 5, 6, "second"}, {"C", 7, 8, 9, "third"}});
    PlorixFile shorter;
    AddWaypoints(shorter, {{"X", 1, 1}});
    editor->LoadWaypoints(window.PositionOnMap(), &shorter);
    ASSERT_EQ(grid().RowCount(), 2);
    // The first table filled rows 2 and 3. Growing the grid brings those rows back into view, so
    // cells that were merely hidden would show up here.
    grid().SetRowCount(4);  // rows shown again by a later growth start empty
    for (int row = 2; row < 4; ++row)
        for (int col = 0; col < 9; ++col) EXPECT_EQ(grid().Cells(col, row), "") << col << row;
}

TEST_F(EditWaypointTest, StoreReadsEveryColumnAndDropsRowsWithoutID) {
    options.TextCoordinateFormat = 3;
    Load({{"A", 35.5, 139.25, 12, "one", 8220, 1, 2.5f}, {"B", -1, -2, 0, "two"}});
    // Without an ID row 2 is not stored, although its other cells are filled.
    grid().SetCells(1, 2, "");
    // Reading stops where the number ends, so "12.75m" gives 12.75. Text with no number at all, as
    // in the display option and distance below, gives 0 and does not keep the old value.
    grid().SetCells(4, 1, "12.75m");
    grid().SetCells(6, 1, "Zoo");
    grid().SetCells(7, 1, "x");
    grid().SetCells(8, 1, "abc");
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 1);
    double lat = 0, lon = 0, alt = 0;
    data.GetWaypointPosition(0, &lat, &lon, &alt);
    // 35.5 and 139.25 degrees are whole minutes, so this format loses nothing and the tolerance
    // can be tight.
    EXPECT_NEAR(lat, 35.5, 1e-9);
    EXPECT_NEAR(lon, 139.25, 1e-9);
    EXPECT_FLOAT_EQ(alt, 12.75f);
    EXPECT_EQ(data.GetWaypointSmbl(0), 8219);
    EXPECT_EQ(data.GetWaypointDspl(0), 0);
    EXPECT_EQ(data.GetWaypointDst(0), 0);
    char comment[64];
    EXPECT_STREQ(data.GetWaypointComment(0, comment, sizeof comment), "one");
}

// A code the symbol table does not name shows as its number and is stored as it came.
TEST_F(EditWaypointTest, SymbolCodesOutsideTheTableSurviveAnEdit) {
    Load({{"A", 0, 0, 0, "", 99}, {"B", 0, 0, 0, "", 18}});
    EXPECT_EQ(grid().Cells(6, 1), "99");
    EXPECT_EQ(grid().Cells(6, 2), "Waypoint dot");
    // An unknown name ends as 18, which is the code of "Waypoint dot" and also the one this row
    // came with.
    grid().SetCells(6, 2, "no such symbol");
    editor->StoreWaypoints(&data);
    EXPECT_EQ(data.GetWaypointSmbl(0), 99);
    EXPECT_EQ(data.GetWaypointSmbl(1), 18);
}

TEST_F(EditWaypointTest, ApplyRefusesDuplicatedIDs) {
    RecordingMessageSink sink;
    Load({{"A", 1, 1}, {"B", 2, 2}, {"A", 3, 3}});
    Press(editor->tbApply);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].errorCode, ERR_DUPLICATED_ID);
    // The cursor goes to the later of the two equal IDs, row 3, not to row 1 where the ID first
    // occurs.
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(data.waypointCount, 3);
}

// SetWaypoint keeps 22 bytes of an ID: IDs alike in those would become one.
TEST_F(EditWaypointTest, IDsAlikeAsStoredAreDuplicates) {
    RecordingMessageSink sink;
    Load({{"A", 1, 1}, {"B", 2, 2}});
    // Both texts have 24 characters and differ only in the last, beyond the 22 bytes that are
    // kept.
    grid().SetCells(1, 1, "ABCDEFGHIJKLMNOPQRSTUV-1");
    grid().SetCells(1, 2, "ABCDEFGHIJKLMNOPQRSTUV-2");
    Press(editor->tbApply);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].errorCode, ERR_DUPLICATED_ID);
    EXPECT_EQ(grid().Row(), 2);
}

// Empty IDs are not duplicates; the rows they would lose are named before storing.
TEST_F(EditWaypointTest, RowsWithoutIDAreReportedAndNotStored) {
    RecordingMessageSink sink;
    Load({{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}});
    grid().SetCells(1, 2, "");
    grid().SetCells(1, 3, "");
    Press(editor->tbApply);
    ASSERT_EQ(sink.messages().size(), 1u);
    // An errorCode of 0 marks a plain message, not a refusal: the dialog still ends with OK, and
    // both blank rows are covered by a single message.
    EXPECT_EQ(sink.messages()[0].errorCode, 0);
    EXPECT_TRUE(sink.messages()[0].text.contains("2 waypoint row(s) without an ID"))
        << sink.messages()[0].text.toStdString();
    EXPECT_EQ(editor->result(), TfrmEditWaypoint::kResultOK);
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 1);
    EXPECT_EQ(IdOf(data, 0), "A");
}

TEST_F(EditWaypointTest, AddNumbersNewRowsAfterTheLast) {
    Load({{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}});
    Press(editor->tbAdd);
    ASSERT_EQ(grid().RowCount(), 5);
    // The number in a new ID is the row number. Symbol and display option are the defaults in
    // force, and the cursor moves to the new row.
    const char* expected[] = {"4", "WPT4", "0", "0", "0", "0", "Waypoint dot", "3", "0"};
    for (int col = 0; col < 9; ++col) EXPECT_EQ(grid().Cells(col, 4), expected[col]) << col;
    EXPECT_EQ(grid().Row(), 4);
    Press(editor->tbAdd);
    EXPECT_EQ(grid().Cells(1, 5), "WPT5");
    EXPECT_EQ(grid().Row(), 5);
}

TEST_F(EditWaypointTest, DeleteRemovesTheSelectedBlock) {
    Load({{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}, {"D", 4, 4}});
    ClickCell(grid(), 1, 2);
    // The Shift click extends the selection from row 2 to row 3, so B and C go together.
    ClickCell(grid(), 1, 3, Qt::ShiftModifier);
    Press(editor->tbDelete);
    ASSERT_EQ(grid().RowCount(), 3);
    EXPECT_EQ(grid().Cells(1, 1), "A");
    EXPECT_EQ(grid().Cells(1, 2), "D");
    // D moves up and is numbered anew, from 4 to 2.
    EXPECT_EQ(grid().Cells(0, 2), "2");
}

TEST_F(EditWaypointTest, DeletingEveryRowLeavesOneBlankRowThatStoresNothing) {
    RecordingMessageSink sink;
    Load({{"A", 1, 1}, {"B", 2, 2}});
    Press(editor->tbSelectAll);
    // Columns 1 to 8 and rows 1 to 2: the row numbers and the header stay out of the selection.
    EXPECT_EQ(grid().Selection(), (GridRect{1, 1, 8, 2}));
    Press(editor->tbDelete);
    ASSERT_EQ(grid().RowCount(), 2);
    // The grid keeps one row below the header, with its number but no other text.
    EXPECT_EQ(grid().Cells(0, 1), "1");
    for (int col = 1; col < 9; ++col) EXPECT_EQ(grid().Cells(col, 1), "") << col;
    Press(editor->tbApply);
    // A lone blank row brings no warning, unlike blank rows beside filled ones, since there is
    // nothing to lose.
    EXPECT_TRUE(sink.messages().empty());
    editor->StoreWaypoints(&data);
    EXPECT_EQ(data.waypointCount, 0);
}

TEST_F(EditWaypointTest, EnableEditLetsTheUserTypeIntoCells) {
    Load({{"A", 1, 1}});
    Press(editor->cbEnableEdit);
    EXPECT_TRUE(grid().Options().Editing);
    EXPECT_FALSE(grid().Options().RowSelect);
    TypeIntoCell(grid(), 1, 1, "summit");
    // Degrees, minutes and seconds may be typed with blanks between them: 35 + 30 / 60 + 0 / 3600
    // = 35.5.
    TypeIntoCell(grid(), 2, 1, "35 30 0");
    TypeIntoCell(grid(), 4, 1, "3776");
    EXPECT_EQ(grid().Cells(1, 1), "summit");
    Press(editor->tbApply);
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 1);
    EXPECT_EQ(IdOf(data, 0), "summit");
    double lat = 0, lon = 0, alt = 0;
    data.GetWaypointPosition(0, &lat, &lon, &alt);
    EXPECT_NEAR(lat, 35.5, 1e-9);
    EXPECT_EQ(alt, 3776);
    Press(editor->cbEnableEdit);
    EXPECT_FALSE(grid().Options().Editing);
    EXPECT_TRUE(grid().Options().RowSelect);
}

TEST_F(EditWaypointTest, DiscardEscAndTheCloseBoxCancel) {
    struct Case {
        const char* how;
        std::function<void(TfrmEditWaypoint&)> close;
    };
    const Case cases[] = {
        {"Discard", [](TfrmEditWaypoint& e) { Press(e.tbDiscard); }},
        {"Esc", [](TfrmEditWaypoint& e) { QTest::keyClick(e.sgEditWaypoint, Qt::Key_Escape); }},
        {"close box", [](TfrmEditWaypoint& e) { e.close(); }},
    };
    for (const Case& c : cases) {
        editor->show();
        // One editor serves the whole loop: show() brings it back after the last close, and this
        // overwrites the result that close left behind.
        editor->setResult(0);
        c.close(*editor);
        EXPECT_FALSE(editor->isVisible()) << c.how;
        EXPECT_EQ(editor->result(), TfrmEditWaypoint::kResultCancel) << c.how;
    }
}

// With editing on, entering the Symbol cell opens the picker; the picked name lands in the cell
// and the degrees editor stays out of the cell.
TEST_F(EditWaypointTest, SymbolCellOpensThePicker) {
    // The picker starts at the remembered index, so it is fixed at 0 here; one Down key then
    // reaches entry 1, "amber map buoy".
    TfrmSelSmbl::SetRememberedIndex(0);
    Load({{"A", 1, 1}});
    Press(editor->cbEnableEdit);
    ClickCell(grid(), 1, 1);
    // Has to be set up before the click: the picker is modal, so the click does not return until
    // the picker has closed.
    AnswerNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("lbSmblList");
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Down);
    });
    ClickCell(grid(), 6, 1);
    // Zero pending answers prove that the picker did open and was dealt with.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(grid().Cells(6, 1), "amber map buoy");
    // The cursor is back in column 1, where it was before the click, so no cell editor opens over
    // the picked name.
    EXPECT_EQ(grid().Col(), 1);
    editor->StoreWaypoints(&data);
    EXPECT_EQ(data.GetWaypointSmbl(0), 22);
}

TEST_F(EditWaypointTest, SymbolCellWithoutEditingOpensNothing) {
    Load({{"A", 1, 1}});
    ClickCell(grid(), 6, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(grid().Cells(6, 1), "Waypoint dot");
}

// The row click shows the row's position with the window's mark; closing the editor hides it.
TEST_F(EditWaypointTest, RowClickShowsThePositionOnTheMap) {
    if (!window.FPositionMark || !window.stAltitude)
        GTEST_SKIP() << "the map window's position display is not part of this build yet";
    Load({{"A", 35.5, 139.5, 123.9}, {"B", 35.6, 139.6, 7}});
    // The altitude is shown without its fraction here as well, 123.9 as 123.
    ClickCell(grid(), 1, 1);
    EXPECT_TRUE(window.FPositionMark->IsDrawn());
    EXPECT_EQ(window.stAltitude->text(), "123");
    ClickCell(grid(), 1, 2);
    EXPECT_EQ(window.stAltitude->text(), "7");
    Press(editor->tbDiscard);
    EXPECT_FALSE(window.FPositionMark->IsDrawn());
}

// An empty Altitude cell shows nothing (and a window that went away is not called).
TEST_F(EditWaypointTest, RowClickWithoutAltitudeOrWindowDoesNothing) {
    auto gone = std::make_unique<TMDIChild>(frame);
    AddWaypoints(data, {{"A", 35.5, 139.5, 1}, {"B", 35.6, 139.6, 2}});
    editor->LoadWaypoints(gone->PositionOnMap(), &data);
    // Two cases are set apart: row 2 has no altitude while the window still exists, and row 1 has
    // one but is clicked after the window is gone. PositionOnMap must therefore cope with
    // outliving its window.
    grid().SetCells(4, 2, "");
    ClickCell(grid(), 1, 2);
    gone.reset();
    ClickCell(grid(), 1, 1);
    Press(editor->tbDiscard);
    EXPECT_EQ(editor->result(), TfrmEditWaypoint::kResultCancel);
}

}  // namespace

namespace {

// As the map window runs it: modal, Apply ends exec with OK, a refused Apply keeps it open.
TEST_F(EditWaypointTest, ModalRunEndsWithApplyOnceTheIDsAreUnique) {
    RecordingMessageSink sink;
    Load({{"A", 1, 1}, {"A", 2, 2}});
    // SetUp has already shown the editor as an ordinary window; hiding it lets exec show it again
    // as a modal one.
    editor->hide();
    // Runs inside exec's event loop. The first Apply is refused for the repeated ID and leaves the
    // loop running; the second, after row 2 has become "B", ends it.
    AnswerNextModal([this](QWidget* modal) {
        EXPECT_EQ(modal, editor.get());
        Press(editor->tbApply);
        EXPECT_TRUE(editor->isVisible());
        grid().SetCells(1, 2, "B");
        Press(editor->tbApply);
    });
    EXPECT_EQ(editor->exec(), TfrmEditWaypoint::kResultOK);
    // Only the refused Apply gave a message.
    EXPECT_EQ(sink.messages().size(), 1u);
    editor->StoreWaypoints(&data);
    ASSERT_EQ(data.waypointCount, 2);
    EXPECT_EQ(IdOf(data, 1), "B");
}

}  // namespace
