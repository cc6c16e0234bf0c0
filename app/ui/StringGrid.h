// A table of text cells addressed as Cells(col, row), as the editors' grids are: row 0 is the
// header row, the first FixedCols() columns hold row numbers and cannot be selected or edited,
// data cells start at (FixedCols(), 1).
//
// Row 0 is the table's horizontal header, so it stays in view while the rows scroll. Fixed
// columns are ordinary columns painted like the header. Texts are kept as the user sees them;
// a Shift-JIS text written with SetCells reads back byte for byte while the cell is unchanged,
// even when some of its bytes have no character.
#pragma once

#include <QTableWidget>
#include <functional>
#include <string>
#include <string_view>

// A block of cells, corners included, in grid coordinates.
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const GridRect&) const = default;
};

struct GridOptions {
    bool Editing = false;     // typing, F2 or a double click edits the current cell
    bool RowSelect = false;   // the selection always spans whole rows
    bool RangeSelect = true;  // a drag or Shift+click selects a block
    bool ColSizing = true;    // the user may drag column borders
    bool Tabs = false;        // Tab moves between cells instead of leaving the grid
    bool operator==(const GridOptions&) const = default;
};

class StringGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit StringGrid(QWidget* parent = nullptr);

    // Cells outside the grid read as "" and ignore writes.
    std::string Cells(int col, int row) const;  // Shift-JIS bytes
    void SetCells(int col, int row, std::string_view sjis);
    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);

    // Counts include the header row and the fixed columns. Growing adds empty cells; shrinking
    // drops the cells beyond the new count. RowCount is at least 1, ColCount at least FixedCols.
    int RowCount() const;
    void SetRowCount(int rows);
    int ColCount() const;
    void SetColCount(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    // The current cell. Setting it asks OnSelectCell first (as a user's move does); a vetoed or
    // out-of-range move changes nothing. Without data rows Row() is 0.
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);

    // The selected block; with nothing selected, the current cell. SetSelection clamps the block
    // to the data cells and makes its top-left cell current without asking OnSelectCell.
    GridRect Selection() const;
    void SetSelection(const GridRect& rect);

    GridOptions Options() const { return options_; }
    void SetOptions(const GridOptions& options);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Widens every column whose header text would be cut to what its header needs.
    void FitColumnsToHeaders();
    void SetDefaultRowHeight(int height);

    // Wide enough for every column side by side beside a vertical scroll bar, so that a form
    // laid out to its size hint opens with no column behind the window's edge.
    QSize sizeHint() const override;

    // Asked before the current cell moves to another cell (col, row) by a click, the arrow or
    // Tab keys, SetRow or SetCol; clearing canSelect keeps the current cell where it is. Growing
    // a block with Shift or a drag does not ask; without block selection a drag does nothing.
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // Each character typed while the grid (not a cell editor) has the focus; setting it to a
    // null QChar swallows the key.
    std::function<void(QChar& key)> OnKeyPress;

  signals:
    // The user clicked a data cell or moved the current cell with the keys.
    void Clicked();
    // The user finished editing the cell (col, row) and its text changed.
    void CellEdited(int col, int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    bool CanSelect(int col, int row);
    QTableWidgetItem* ItemFor(int col, int row);
    void StyleFixedItem(QTableWidgetItem* item) const;
    void RefreshFixedColumns();
    void EnsureCurrentCell();
    void OnItemChanged(QTableWidgetItem* item);

    int fixedCols_ = 1;
    GridOptions options_;
    bool settingText_ = false;
};
