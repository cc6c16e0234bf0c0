/*
 * Lays a grid whose row 0 is the header over a QTableWidget, whose own rows start below the
 * header: grid row r is table row r - 1, while columns count alike in both. Fixed columns are
 * ordinary table columns with disabled, marked items. Changes of the column, row or fixed counts
 * restyle these items and then look for a valid current cell. Moves by mouse, key, SetRow or
 * SetCol ask OnSelectCell first, and settingText_ keeps the program's own writes from being
 * announced as edits.
 */
#include "app/ui/StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

#include "app/ui/SjisText.h"

namespace {

// The bytes a cell was given by SetCells, so that bytes without a character survive a read.
constexpr int kSjisRole = Qt::UserRole + 1;
// Marks the items of fixed columns.
constexpr int kFixedRole = Qt::UserRole + 2;

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    // Five columns and, with the header counted, five rows: RowCount() answers 4 + 1.
    setColumnCount(5);
    setRowCount(4);
    SetOptions(options_);
    RefreshFixedColumns();
    EnsureCurrentCell();
    connect(this, &QTableWidget::itemChanged, this, &StringGrid::OnItemChanged);
}

// A cell that was never written has no item and reads as empty, as does a position outside the
// grid.
std::string StringGrid::Cells(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (!cell) return {};
    const QString text = cell->text();
    const QVariant raw = cell->data(kSjisRole);
    if (raw.isValid()) {
        const QByteArray bytes = raw.toByteArray();
        const std::string_view sjis(bytes.constData(), static_cast<size_t>(bytes.size()));
        // The stored bytes count only while they still decode to the text shown. Once the user has
        // edited the cell the two differ, and the new text is encoded instead.
        if (SjisToQString(sjis) == text) return std::string(sjis);
    }
    return QStringToSjis(text);
}

// The text and the bytes are two separate changes of the item, so the flag stays up across both.
void StringGrid::SetCells(int col, int row, std::string_view sjis) {
    QTableWidgetItem* cell = ItemFor(col, row);
    if (!cell) return;
    settingText_ = true;
    cell->setText(SjisToQString(sjis));
    cell->setData(kSjisRole, QByteArray(sjis.data(), static_cast<qsizetype>(sjis.size())));
    settingText_ = false;
}

QString StringGrid::CellText(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

void StringGrid::SetCellText(int col, int row, const QString& text) {
    QTableWidgetItem* cell = ItemFor(col, row);
    if (!cell) return;
    settingText_ = true;
    cell->setText(text);
    // An invalid value drops the bytes of an earlier SetCells, so that Cells encodes this text.
    cell->setData(kSjisRole, QVariant());
    settingText_ = false;
}

// Differs from Qt's rowCount() only in case and by one: this one includes the header row.
int StringGrid::RowCount() const {
    return rowCount() + 1;
}

// The header row cannot be removed: 1, 0 or a negative count all leave a table of no rows and a
// RowCount() of 1.
void StringGrid::SetRowCount(int rows) {
    setRowCount(std::max(rows, 1) - 1);
    RefreshFixedColumns();
    EnsureCurrentCell();
}

int StringGrid::ColCount() const {
    return columnCount();
}

void StringGrid::SetColCount(int cols) {
    // Keeps fixedCols_ within the column count: with two fixed columns, a request for one column
    // leaves two.
    setColumnCount(std::max({cols, fixedCols_, 1}));
    RefreshFixedColumns();
    EnsureCurrentCell();
}

void StringGrid::SetFixedCols(int cols) {
    fixedCols_ = std::clamp(cols, 0, ColCount());
    RefreshFixedColumns();
    EnsureCurrentCell();
}

// Without a current cell this answers 0, the header row, which SetCol takes as a reason to do
// nothing.
int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int StringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : fixedCols_;
}

// Out-of-range rows and refused cells leave the current cell where it is. Asking for the row that
// is already current returns before OnSelectCell is called.
void StringGrid::SetRow(int row) {
    const int col = Col();
    if (row < 1 || row >= RowCount() || col < fixedCols_ || col >= ColCount()) return;
    if (row == Row() || !CanSelect(col, row)) return;
    setCurrentCell(row - 1, col);
}

void StringGrid::SetCol(int col) {
    const int row = Row();
    if (col < fixedCols_ || col >= ColCount() || row < 1) return;
    if (col == Col() || !CanSelect(col, row)) return;
    setCurrentCell(row - 1, col);
}

// The rectangle enclosing all selected ranges, in grid rows: table rows 1 to 2 in columns 1 to 3
// give Left 1, Top 2, Right 3, Bottom 3. With nothing selected it is the current cell alone.
GridRect StringGrid::Selection() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return {Col(), Row(), Col(), Row()};
    // Starts inside out, so that the first range sets all four sides.
    GridRect rect{ColCount(), RowCount(), 0, 0};
    for (const QTableWidgetSelectionRange& range : ranges) {
        rect.Left = std::min(rect.Left, range.leftColumn());
        rect.Right = std::max(rect.Right, range.rightColumn());
        rect.Top = std::min(rect.Top, range.topRow() + 1);
        rect.Bottom = std::max(rect.Bottom, range.bottomRow() + 1);
    }
    rect.Left = std::max(rect.Left, fixedCols_);
    return rect;
}

// Clips the request to the data cells and ignores it when nothing remains. OnSelectCell is not
// asked here.
void StringGrid::SetSelection(const GridRect& rect) {
    GridRect r{std::max(rect.Left, fixedCols_), std::max(rect.Top, 1),
               std::min(rect.Right, ColCount() - 1), std::min(rect.Bottom, RowCount() - 1)};
    if (options_.RowSelect) {
        r.Left = fixedCols_;
        r.Right = ColCount() - 1;
    }
    if (r.Left > r.Right || r.Top > r.Bottom) return;
    // The current cell moves to the block's top-left corner with NoUpdate, so the move itself
    // selects nothing; the old selection is then replaced by the block.
    selectionModel()->setCurrentIndex(model()->index(r.Top - 1, r.Left),
                                      QItemSelectionModel::NoUpdate);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(r.Top - 1, r.Left, r.Bottom - 1, r.Right), true);
}

void StringGrid::SetOptions(const GridOptions& options) {
    options_ = options;
    setEditTriggers(options.Editing
                        ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(options.RowSelect ? QAbstractItemView::SelectRows
                                           : QAbstractItemView::SelectItems);
    // While cells are editable a drag moves the cell being edited instead of growing a block.
    setSelectionMode(options.RangeSelect && !options.Editing
                         ? QAbstractItemView::ContiguousSelection
                         : QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(options.ColSizing ? QHeaderView::Interactive
                                                               : QHeaderView::Fixed);
    setTabKeyNavigation(options.Tabs);
    // Selects the current cell anew so that the selection fits the new options: with RowSelect it
    // widens to the whole row, otherwise an earlier row or block shrinks to the one cell.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                              (options.RowSelect ? QItemSelectionModel::Rows
                                                                 : QItemSelectionModel::NoUpdate));
    }
}

int StringGrid::ColWidth(int col) const {
    return columnWidth(col);
}

void StringGrid::SetColWidth(int col, int width) {
    if (col >= 0 && col < ColCount()) setColumnWidth(col, width);
}

// Only widens: a column already wider than its header keeps its width.
void StringGrid::FitColumnsToHeaders() {
    for (int col = 0; col < ColCount(); ++col)
        setColumnWidth(col, std::max(columnWidth(col), horizontalHeader()->sectionSizeHint(col)));
}

// Wide enough for all columns, the frame on both sides and a vertical scroll bar; the height stays
// Qt's own.
QSize StringGrid::sizeHint() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {horizontalHeader()->length() + 2 * frameWidth() + scrollBar,
            QTableWidget::sizeHint().height()};
}

void StringGrid::SetDefaultRowHeight(int height) {
    // The minimum comes down first where it exceeds the new height, so the default never lies
    // below it; a taller height leaves the minimum alone.
    verticalHeader()->setMinimumSectionSize(
        std::min(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex target = indexAt(event->position().toPoint());
    const bool onDataCell = target.isValid() && target.column() >= fixedCols_;
    const bool growsBlock = (event->modifiers() & Qt::ShiftModifier) &&
                            selectionMode() == QAbstractItemView::ContiguousSelection;
    // A refused press must stop here, because the base class would make the cell current. The cell
    // that is already current is not asked about again, nor is a Shift press that extends a block.
    if (onDataCell && event->button() == Qt::LeftButton && target != currentIndex() &&
        !growsBlock && !CanSelect(target.column(), target.row() + 1)) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
    // Sent after the base class has handled the press, so a listener reads the new Row() and
    // Col(). A press on the current cell sends it too.
    if (onDataCell && event->button() == Qt::LeftButton) emit Clicked();
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    // Without a block to grow, a drag would carry the current cell past OnSelectCell.
    if ((event->buttons() & Qt::LeftButton) &&
        selectionMode() == QAbstractItemView::SingleSelection) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

// OnKeyPress gets the key's first character by reference and swallows the key by setting it to
// null; keys that carry no text bypass it.
void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (OnKeyPress && !event->text().isEmpty()) {
        QChar key = event->text().front();
        OnKeyPress(key);
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(event);
    // A key that moves the current cell is announced just as a click is.
    if (currentIndex() != before) emit Clicked();
}

// Qt asks here where a cursor key leads. Answering the current index keeps the cell in place,
// which is how fixed columns and cells refused by OnSelectCell are barred.
QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid() || next == current) return next;
    if (next.column() < fixedCols_) return current;
    const bool growsBlock = (modifiers & Qt::ShiftModifier) &&
                            selectionMode() == QAbstractItemView::ContiguousSelection;
    if (!growsBlock && !CanSelect(next.column(), next.row() + 1)) return current;
    return next;
}

// The answer starts as true, so a handler writes to it only to refuse; with no handler installed
// every cell is accepted.
bool StringGrid::CanSelect(int col, int row) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(col, row, canSelect);
    return canSelect;
}

// Creates the item on first write and returns null outside the grid. It may lower settingText_ on
// its way out, so a caller must raise the flag after this call, as SetCells does.
QTableWidgetItem* StringGrid::ItemFor(int col, int row) {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return nullptr;
    if (row == 0) {
        if (!horizontalHeaderItem(col)) setHorizontalHeaderItem(col, new QTableWidgetItem);
        return horizontalHeaderItem(col);
    }
    if (!item(row - 1, col)) {
        auto* cell = new QTableWidgetItem;
        if (col < fixedCols_) StyleFixedItem(cell);
        settingText_ = true;
        setItem(row - 1, col, cell);
        settingText_ = false;
    }
    return item(row - 1, col);
}

void StringGrid::StyleFixedItem(QTableWidgetItem* item) const {
    // Not enabled: the mouse and the keys pass over it, as over the header.
    item->setFlags(Qt::NoItemFlags);
    item->setBackground(palette().button());
    item->setForeground(palette().buttonText());
    // The mark lets RefreshFixedColumns tell a styled item from a plain one.
    item->setData(kFixedRole, true);
}

// Brings items in line with fixedCols_, which must be set beforehand. Fixed cells need an item
// even when empty, since only an item can carry the disabled state and the colours.
void StringGrid::RefreshFixedColumns() {
    settingText_ = true;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* cell = item(r, c);
            const bool fixed = c < fixedCols_;
            if (fixed && !cell) {
                cell = new QTableWidgetItem;
                setItem(r, c, cell);
            }
            if (!cell || cell->data(kFixedRole).toBool() == fixed) continue;
            if (fixed) {
                StyleFixedItem(cell);
            } else {
                // A cell that is no longer fixed gets a fresh item with default flags and colours,
                // keeping its text and bytes. Going from two fixed columns to one replaces the
                // items of column 1 and skips column 0. The old item is read first because setItem
                // deletes it.
                auto* plain = new QTableWidgetItem(cell->text());
                plain->setData(kSjisRole, cell->data(kSjisRole));
                setItem(r, c, plain);
            }
        }
    }
    settingText_ = false;
}

// Moves a current cell that is missing or in a fixed column to the first data column, keeping its
// row if it had one. It does so without asking OnSelectCell, and does nothing when there are no
// data cells.
void StringGrid::EnsureCurrentCell() {
    if (rowCount() == 0 || columnCount() <= fixedCols_) return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() >= fixedCols_) return;
    setCurrentCell(current.isValid() ? current.row() : 0, fixedCols_);
}

// Reports changes made in the view, in grid rows; the program's own writes and items without a
// table row are passed over.
void StringGrid::OnItemChanged(QTableWidgetItem* item) {
    if (settingText_ || item->row() < 0) return;
    emit CellEdited(item->column(), item->row() + 1);
}
