/*
 * Drives a table widget through an interface that addresses cells column first and counts the
 * header as row 0 and the fixed columns as columns. Cell text goes in and out as Shift-JIS bytes
 * or as QString, and both views must agree. The tests that use mouse or keyboard show the window
 * first, because focus and keys need an active window. Moves of the current cell pass through a
 * hook that can refuse them, and typed keys through another that can swallow them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <utility>
#include <vector>

#include "app/ui/StringGrid.h"

namespace {

class StringGridTest : public ::testing::Test {
  protected:
    // Five rows include the header, so the data rows are 1 to 4. Column 0 is fixed from the start,
    // which makes (1, 1) the first data cell.
    void SetUp() override {
        grid.SetColCount(4);
        grid.SetRowCount(5);
        grid.resize(500, 300);
    }

    void Show() {
        grid.show();
        grid.activateWindow();
        // Keyboard focus takes effect only in an active window, so the wait comes before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }

    // The underlying table does not count the header, hence row - 1. The cell needs an item, as
    // the rectangle is looked up through it.
    QPoint CellCentre(int col, int row) {
        return grid.visualItemRect(grid.item(row - 1, col)).center();
    }

    void Click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A cell that was never written has no item and so no rectangle to click. Writing an empty
        // text creates one without changing what the cell reads.
        if (!grid.item(row - 1, col)) grid.SetCells(col, row, "");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, CellCentre(col, row));
    }

    StringGrid grid;
};

TEST_F(StringGridTest, CellsAreAddressedColumnFirstWithTheHeaderInRowZero) {
    grid.SetCells(1, 0, "ID");
    grid.SetCells(0, 1, "1");
    grid.SetCells(2, 3, "WPT3");
    EXPECT_EQ(grid.Cells(1, 0), "ID");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "ID");
    EXPECT_EQ(grid.item(2, 2)->text(), "WPT3");  // data row 3 is the table's third row
    EXPECT_EQ(grid.Cells(2, 3), "WPT3");
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(3, 3), "");  // never written
}

TEST_F(StringGridTest, ShiftJisBytesAndQStringsMeetInTheSameCell) {
    grid.SetCells(1, 1, "\x93\x8c\x8b\x9e");  // 東京
    EXPECT_EQ(grid.CellText(1, 1), QString::fromUtf8("東京"));
    grid.SetCellText(2, 1, QString::fromUtf8("富士山"));
    EXPECT_EQ(grid.Cells(2, 1), "\x95\x78\x8e\x6d\x8e\x52");
    grid.SetCellText(1, 0, QString::fromUtf8("緯度"));
    EXPECT_EQ(grid.Cells(1, 0), "\x88\xdc\x93\x78");
}

TEST_F(StringGridTest, BytesWithoutACharacterReadBackUnchanged) {
    // The text shown for this byte is a replacement character, from which the byte cannot be
    // recovered. The cell must therefore remember the original bytes for as long as its text stays
    // the same.
    const std::string damaged = "AB\x82";  // a lead byte at the end
    grid.SetCells(1, 2, damaged);
    EXPECT_EQ(grid.Cells(1, 2), damaged);
    // Once the text is replaced, the cell holds what the user sees.
    grid.item(1, 1)->setText("XY");
    EXPECT_EQ(grid.Cells(1, 2), "XY");
}

TEST_F(StringGridTest, OutsideTheGridReadsEmptyAndIgnoresWrites) {
    // With 4 columns and 5 rows, column 4 and row 5 are the first ones outside. Writes there must
    // not enlarge the grid either.
    const std::vector<std::pair<int, int>> outside = {{-1, 1}, {1, -1}, {4, 1}, {1, 5}, {99, 99}};
    for (const auto& [col, row] : outside) {
        grid.SetCells(col, row, "x");
        grid.SetCellText(col, row, "x");
        EXPECT_EQ(grid.Cells(col, row), "") << col << "," << row;
        EXPECT_EQ(grid.CellText(col, row), "") << col << "," << row;
    }
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColCount(), 4);
}

TEST_F(StringGridTest, ResizingKeepsTheCellsInsideAndDropsTheOthers) {
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The text names its own cell, such as "3:4", so a cell that moved during resizing
            // would be noticed.
            grid.SetCells(col, row, std::to_string(col) + ":" + std::to_string(row));
        }
    }
    grid.SetRowCount(8);
    grid.SetColCount(6);
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.Cells(3, 4), "3:4");
    EXPECT_EQ(grid.Cells(0, 4), "0:4");
    EXPECT_EQ(grid.Cells(2, 0), "2:0");
    EXPECT_EQ(grid.Cells(1, 7), "");
    EXPECT_EQ(grid.Cells(5, 1), "");

    grid.SetRowCount(3);
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cells(2, 2), "2:2");
    grid.SetRowCount(5);
    grid.SetColCount(4);
    // Rows and columns that were dropped come back empty.
    EXPECT_EQ(grid.Cells(1, 3), "");
    EXPECT_EQ(grid.Cells(3, 1), "");
    EXPECT_EQ(grid.Cells(3, 0), "");
    EXPECT_EQ(grid.Cells(1, 2), "1:2");
}

TEST_F(StringGridTest, CountsStayAtLeastTheHeaderAndTheFixedColumns) {
    // The header cannot be removed, so 0 becomes 1. With no data row left, the current row reads
    // 0.
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Row(), 0);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Row(), 1);  // the first data cell is current again
    EXPECT_EQ(grid.Col(), 1);
    grid.SetFixedCols(2);
    // Two columns are fixed, so a request for one column gives two.
    grid.SetColCount(1);
    EXPECT_EQ(grid.ColCount(), 2);
}

TEST_F(StringGridTest, FixedColumnsAreNeitherSelectableNorEditable) {
    grid.SetFixedCols(2);
    grid.SetCells(0, 1, "1");
    grid.SetCells(1, 1, "0.5");
    grid.SetOptions({.Editing = true});
    Show();
    EXPECT_EQ(grid.Col(), 2);  // the current cell left the new fixed column
    grid.SetCol(1);
    EXPECT_EQ(grid.Col(), 2);
    // Clicking a fixed cell must not move the row either: it stays 1 although row 2 was clicked.
    Click(1, 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 2);
    // Table item (0, 1) is grid cell (1, 1), the one holding "0.5".
    EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);

    // A column that is no longer fixed becomes an ordinary cell and keeps its text.
    grid.SetFixedCols(1);
    EXPECT_TRUE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.Cells(1, 1), "0.5");
    grid.SetCol(1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(StringGridTest, ClickAndArrowKeysMoveTheCurrentCell) {
    Show();
    QSignalSpy clicked(&grid, &StringGrid::Clicked);
    Click(2, 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4);
    QTest::keyClick(&grid, Qt::Key_Down);  // already the last row
    EXPECT_EQ(grid.Row(), 4);
    // The click and the first Down make two signals; the second Down moved nothing and adds none.
    EXPECT_EQ(clicked.count(), 2);
    grid.SetRow(2);
    EXPECT_EQ(grid.Row(), 2);
    // A row outside the grid is ignored, not clamped to the last row.
    grid.SetRow(9);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(StringGridTest, TheSelectCellHookVetoesEveryKindOfMove) {
    std::vector<std::pair<int, int>> asked;
    // The hook receives the target cell and decides through its third argument. It is installed
    // after the setup, so the list holds only the moves requested below.
    grid.OnSelectCell = [&](int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        canSelect = col != 3;
    };
    Show();
    Click(3, 2);  // vetoed
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    Click(2, 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(&grid, Qt::Key_Right);  // vetoed
    EXPECT_EQ(grid.Col(), 2);
    grid.SetCol(3);  // vetoed
    EXPECT_EQ(grid.Col(), 2);
    grid.SetRow(4);
    EXPECT_EQ(grid.Row(), 4);
    // One entry per request, refused ones included: click, click, Right key, SetCol and SetRow.
    // SetCol(3) asks for (3, 2) because the row stays at 2.
    const std::vector<std::pair<int, int>> expected = {{3, 2}, {2, 2}, {3, 2}, {3, 2}, {2, 4}};
    EXPECT_EQ(asked, expected);
    // Clicking the current cell again asks nothing.
    Click(2, 4);
    EXPECT_EQ(asked.size(), expected.size());
}

TEST_F(StringGridTest, ADragInAnEditableGridLeavesTheCurrentCell) {
    grid.SetOptions({.Editing = true});
    int asked = 0;
    // The hook would refuse any move, so the counter is what proves that the drag did not even ask
    // for one.
    grid.OnSelectCell = [&](int, int, bool& canSelect) {
        ++asked;
        canSelect = false;
    };
    grid.SetCells(3, 3, "");
    Show();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
    // A move event has no button of its own, hence NoButton, while the next argument reports the
    // left button as held. That combination makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(CellCentre(3, 3)),
                     grid.viewport()->mapToGlobal(QPointF(CellCentre(3, 3))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 3));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(asked, 0);
}

TEST_F(StringGridTest, RowSelectAndShiftClickSelectABlockOfRows) {
    grid.SetRowCount(8);
    grid.SetOptions({.RowSelect = true, .RangeSelect = true});
    Show();
    Click(2, 3);
    // The rectangle reads left, top, right, bottom. Selecting a row covers columns 1 to 3
    // whichever column was clicked, and leaves out the fixed column 0.
    EXPECT_EQ(grid.Selection(), (GridRect{1, 3, 3, 3}));
    Click(1, 5, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 3, 3, 5}));
    // The block still starts at row 3, where the plain click landed; Shift with Down moves its
    // lower end from 5 to 6.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 3, 3, 6}));

    // Four columns and eight rows give {1, 1, 3, 7}, all the data cells. The top row of the block
    // becomes the current one.
    grid.SetSelection({1, 1, grid.ColCount() - 1, grid.RowCount() - 1});
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 3, 7}));
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(StringGridTest, WithoutRangeSelectTheSelectionIsTheCurrentCell) {
    grid.SetOptions({.RangeSelect = false});
    Show();
    Click(2, 2);
    // With ranges off, Shift has no effect and the click simply moves the current cell to (3, 4).
    Click(3, 4, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (GridRect{3, 4, 3, 4}));
    // A block asked for is clamped to the data cells.
    grid.SetOptions({.RangeSelect = true});
    // Left and top rise from 0 to 1, right drops from 9 to 3, and bottom 2 is already inside.
    grid.SetSelection({0, 0, 9, 2});
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 3, 2}));
}

TEST_F(StringGridTest, TypingIntoACellEditsItAndSignalsOnce) {
    grid.SetOptions({.Editing = true});
    grid.SetCells(2, 2, "old");
    Show();
    QSignalSpy edited(&grid, &StringGrid::CellEdited);
    Click(2, 2);
    QTest::keyClick(&grid, 'W');  // the first key opens the editor with that key
    // The open editor is a widget of its own that holds the focus, so the remaining input has to
    // be sent to it and not to the grid.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid);
    QTest::keyClicks(editor, "PT");
    // Kanji arrive from the input method as a committed text.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("東京"));
    QApplication::sendEvent(editor, &commit);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor from its queue
    EXPECT_EQ(grid.CellText(2, 2), QString::fromUtf8("WPT東京"));
    EXPECT_EQ(grid.Cells(2, 2), "WPT\x93\x8c\x8b\x9e");
    // Several keys and a committed text still make one edit, reported when Return closes the
    // editor.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 2);
    EXPECT_EQ(edited[0][1].toInt(), 2);
    // Cells written by the program are not edits.
    grid.SetCells(1, 1, "x");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(StringGridTest, WithoutEditingTypingChangesNothing) {
    grid.SetCells(2, 2, "keep");
    Show();
    Click(2, 2);
    QTest::keyClicks(&grid, "abc");
    QTest::keyClick(&grid, Qt::Key_F2);
    // Focus still on the grid shows that neither the letters nor F2 opened an editor.
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.Cells(2, 2), "keep");
}

TEST_F(StringGridTest, KeyPressSeesTypedCharactersAndMaySwallowThem) {
    grid.SetOptions({.Editing = true});
    std::vector<QChar> seen;
    // The key comes by reference, and setting it to a null character swallows it. Escape arrives
    // here too, as character 27.
    grid.OnKeyPress = [&](QChar& key) {
        seen.push_back(key);
        if (key == QChar(27) || key == 'q') key = QChar();
    };
    Show();
    QTest::keyClick(&grid, Qt::Key_Escape);
    QTest::keyClick(&grid, 'q');  // swallowed: no editor opens
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.Cells(1, 1), "");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QChar(27));
    EXPECT_EQ(seen[1], QChar('q'));
}

TEST_F(StringGridTest, ColumnWidthsAndRowHeight) {
    grid.SetColWidth(2, 128);
    grid.SetColWidth(7, 50);  // outside: ignored
    // The height applies to existing rows and to those added later. rowHeight counts without the
    // header, so index 8 is the last of the nine data rows after the grid grows to ten.
    grid.SetDefaultRowHeight(20);
    EXPECT_EQ(grid.ColWidth(2), 128);
    EXPECT_EQ(grid.rowHeight(0), 20);
    grid.SetRowCount(10);
    EXPECT_EQ(grid.rowHeight(8), 20);
}

}  // namespace
