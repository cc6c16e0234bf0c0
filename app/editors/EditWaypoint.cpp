/*
 * Builds the waypoint table's window and handles the actions that don't load, check or store rows.
 * The constructor creates the widgets and wires their signals, then FormCreate gives them texts,
 * headers and column widths. Both coordinate styles run through this code, and columns_ decides
 * which cell holds what. The check box switches the grid between selecting whole rows and editing
 * cells, and the symbol picker works only while it is ticked. A row click sends the row's position
 * to window_, and FormClose withdraws it.
 */
#include "app/editors/EditWaypoint.h"

#include <QCheckBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/editors/EditorToolBar.h"
#include "app/editors/SelSmbl.h"
#include "app/resources/Pictures.h"
#include "app/ui/FloatText.h"
#include "app/ui/StringGrid.h"
#include "app/ui/UiText.h"

namespace {

// Ties a button member to its name, picture and tip. The pointer to member lets one constant table
// serve both the constructor, which fills the member, and FormCreate, which sets the text through
// it.
struct Hint {
    QToolButton* TfrmEditWaypoint::*button;
    const char* objectName;
    int image;
    UiText text;
};
// The constructor picks entries by position to place the separators, so reordering rows moves
// buttons between groups. The image number is an index into kImages and follows that list's order,
// not this one's: tbAdd uses 4, tbDelete 3.
constexpr Hint kHints[] = {
    {&TfrmEditWaypoint::tbApply, "tbApply", 1, {"更新", "Apply editing"}},
    {&TfrmEditWaypoint::tbDiscard, "tbDiscard", 2, {"変更を破棄", "Discard editing"}},
    {&TfrmEditWaypoint::tbAdd, "tbAdd", 4, {"ｳｪｲﾎﾟｲﾝﾄの追加", "Add Waypoint"}},
    {&TfrmEditWaypoint::tbDelete, "tbDelete", 3, {"ｳｪｲﾎﾟｲﾝﾄの削除", "Delete Waypoint"}},
    {&TfrmEditWaypoint::tbSelectAll, "tbSelectAll", 7, {"すべて選択", "Select All"}},
    {&TfrmEditWaypoint::tbCopy, "tbCopy", 5, {"クリップボードにコピー", "Copy to Clipboard"}},
    {&TfrmEditWaypoint::tbPaste, "tbPaste", 6, {"貼り付け", "Paste"}},
};
constexpr UiText kEnableEdit = {"編集可能", "Enable Editing"};
// The tool pictures by image index (0 unused).
constexpr const char* kImages[] = {"",           "EDIT_APPLY", "EDIT_DISCARD", "ROW_DELETE",
                                   "ROW_APPEND", "EDIT_COPY",  "EDIT_PASTE",   "EDIT_SELECT_ALL"};

constexpr WaypointColumns kLatLonColumns{};

}  // namespace

TfrmEditWaypoint::TfrmEditWaypoint(const VXTOption& settings, TZelnik* zelnik, QWidget* parent)
    : TfrmEditWaypoint(kLatLonColumns, settings, zelnik, parent) {}

// columns is copied, but settings is kept as a reference and zelnik as a plain pointer, so both
// objects must outlive the form.
TfrmEditWaypoint::TfrmEditWaypoint(const WaypointColumns& columns, const VXTOption& settings,
                                   TZelnik* zelnik, QWidget* parent)
    : EditorDialog(parent, kResultCancel), columns_(columns), settings_(settings), zelnik_(zelnik) {
    setObjectName(columns_.objectName);
    setWindowTitle(columns_.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(719, 288);
    move(38, 55);
    // The unused entry 0 is appended too, so that a list position equals the image number in
    // kHints.
    for (const char* image : kImages) ImageList1 << ToolPicture(image);

    tbCommand = new QToolBar(this);
    tbCommand->setObjectName("tbCommand");
    tbCommand->setFixedHeight(26);
    tbCommand->setIconSize(QSize(16, 16));
    auto addButton = [this](const Hint& hint) {
        auto* button = new QToolButton(tbCommand);
        button->setObjectName(hint.objectName);
        button->setIcon(ImageList1.value(hint.image));
        button->setAutoRaise(true);
        tbCommand->addWidget(button);
        // Sets the member the entry points to, for example tbApply for kHints[0]. The connect
        // calls below and FormCreate rely on every button having been set here.
        this->*hint.button = button;
    };
    auto addSeparator = [this](const char* name) {
        QAction* separator = tbCommand->addSeparator();
        separator->setObjectName(name);
    };
    addButton(kHints[0]);
    addButton(kHints[1]);
    addSeparator("ToolButton3");
    addButton(kHints[2]);
    addButton(kHints[3]);
    addSeparator("ToolButton5");
    addButton(kHints[4]);
    addButton(kHints[5]);
    addButton(kHints[6]);
    cbEnableEdit = new QCheckBox(tbCommand);
    cbEnableEdit->setObjectName("cbEnableEdit");
    cbEnableEdit->setMinimumWidth(97);
    tbCommand->addWidget(cbEnableEdit);

    sgEditWaypoint = new StringGrid(this);
    sgEditWaypoint->setObjectName("sgEditWaypoint");
    sgEditWaypoint->SetDefaultRowHeight(20);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbCommand);
    layout->addWidget(sgEditWaypoint);

    connect(tbApply, &QToolButton::clicked, this, &TfrmEditWaypoint::tbApplyClick);
    connect(tbDiscard, &QToolButton::clicked, this, &TfrmEditWaypoint::tbDiscardClick);
    connect(tbAdd, &QToolButton::clicked, this, &TfrmEditWaypoint::tbAddClick);
    connect(tbDelete, &QToolButton::clicked, this, &TfrmEditWaypoint::tbDeleteClick);
    connect(tbSelectAll, &QToolButton::clicked, this, &TfrmEditWaypoint::tbSelectAllClick);
    connect(tbCopy, &QToolButton::clicked, this, &TfrmEditWaypoint::tbCopyClick);
    connect(tbPaste, &QToolButton::clicked, this, &TfrmEditWaypoint::tbPasteClick);
    // clicked fires for the user's action only; a setChecked call in code would not run
    // cbEnableEditClick and would leave the grid's options unchanged.
    connect(cbEnableEdit, &QCheckBox::clicked, this, &TfrmEditWaypoint::cbEnableEditClick);
    connect(sgEditWaypoint, &StringGrid::Clicked, this, &TfrmEditWaypoint::sgEditWaypointClick);
    sgEditWaypoint->OnKeyPress = [this](QChar& key) { sgEditWaypointKeyPress(key); };
    sgEditWaypoint->OnSelectCell = [this](int col, int row, bool& canSelect) {
        sgEditWaypointSelectCell(col, row, canSelect);
    };
    // Must follow the creation of the buttons, check box and grid, because FormCreate uses them
    // all.
    FormCreate();
    WidenToContents();
}

TfrmEditWaypoint::~TfrmEditWaypoint() = default;

void TfrmEditWaypoint::FormCreate() {
    for (const Hint& hint : kHints) SetHint(this->*hint.button, TextOf(hint.text));
    cbEnableEdit->setText(TextOf(kEnableEdit));

    // Headers are the same in every language.
    static constexpr const char* kLatLonHeaders[] = {
        "",        "ID",     "Latitude",       "Longitude", "Altitude",
        "Comment", "Symbol", "Display Option", "Distance"};
    static constexpr const char* kUtmHeaders[] = {
        "",        "ID",     "Zone",           "Z",       "Easting", "Northing", "Altitude",
        "Comment", "Symbol", "Display Option", "Distance"};
    StringGrid& grid = *sgEditWaypoint;
    grid.SetColCount(columns_.count);
    grid.SetFixedCols(1);
    grid.SetOptions({.Editing = false,
                     .RowSelect = true,
                     .RangeSelect = true,
                     .ColSizing = true,
                     .Tabs = true});
    // columns_.count must not exceed the chosen header list: 9 entries for degrees, 11 for UTM.
    for (int col = 0; col < columns_.count; ++col)
        grid.SetCells(col, 0, columns_.utm ? kUtmHeaders[col] : kLatLonHeaders[col]);
    // Narrow enough that a row fits the form's width where it can.
    grid.SetColWidth(0, 40);
    grid.SetColWidth(1, 72);
    grid.SetColWidth(columns_.wideFirst, columns_.wideWidth);
    grid.SetColWidth(columns_.wideFirst + 1, columns_.wideWidth);
    if (columns_.utm) {
        grid.SetColWidth(2, 44);
        grid.SetColWidth(3, 28);
    }
    grid.SetColWidth(columns_.altitude, 56);
    grid.SetColWidth(columns_.Comment(), 80);
    grid.SetColWidth(columns_.Symbol(), 96);
    grid.SetColWidth(columns_.Dspl(), 96);
    grid.SetColWidth(columns_.Distance(), 56);
    grid.FitColumnsToHeaders();
}

// The grid keeps its edited cells; only the result code tells the caller not to store them.
void TfrmEditWaypoint::tbDiscardClick() {
    done(kResultCancel);
}

void TfrmEditWaypoint::tbSelectAllClick() {
    const StringGrid& grid = *sgEditWaypoint;
    // Starts at column 1, row 1 to leave out the number column and the header row.
    sgEditWaypoint->SetSelection({1, 1, grid.ColCount() - 1, grid.RowCount() - 1});
}

void TfrmEditWaypoint::cbEnableEditClick() {
    GridOptions options = sgEditWaypoint->Options();
    options.Editing = cbEnableEdit->isChecked();
    // Editing and RowSelect are kept opposite. Starting from the current options preserves range
    // selection, column sizing and tabs.
    options.RowSelect = !options.Editing;
    sgEditWaypoint->SetOptions(options);
}

void TfrmEditWaypoint::sgEditWaypointKeyPress(QChar& key) {
    // 27 is Escape. The key is passed by reference, so clearing it keeps the grid from handling it
    // as well.
    if (key.unicode() == 27) {
        key = QChar();
        done(kResultCancel);
    }
}

// Entering a symbol cell opens the picker, in the degrees layout column 4 + 2 = 6. No name or an
// empty one leaves the cell's text as it was.
void TfrmEditWaypoint::sgEditWaypointSelectCell(int col, int row, bool& canSelect) {
    if (!cbEnableEdit->isChecked() || col != columns_.Symbol()) return;
    if (const auto name = PickSymbolName(this, zelnik_); name && !name->empty())
        sgEditWaypoint->SetCells(col, row, *name);
    // The degrees editor keeps the cell from being entered, so the picked name is not typed over.
    if (!columns_.utm) canSelect = false;
}

void TfrmEditWaypoint::sgEditWaypointClick() {
    const int row = sgEditWaypoint->Row();
    if (row < 1) return;
    const std::string altitudeText = sgEditWaypoint->Cells(columns_.altitude, row);
    // A row without altitude text shows nothing, and neither does a UTM row whose cells hold no
    // position.
    if (altitudeText.empty()) return;
    double lat = 0;
    double lon = 0;
    if (!ReadPosition(row, lat, lon)) return;
    window_.ShowPosition(lat, lon, NumberFromText(altitudeText), 0);
}

void TfrmEditWaypoint::FormClose() {
    window_.HidePosition();
}
