// The route editor's form and commands; the rows of the grid are in EditRouteRows.cpp.
#include "app/editors/EditRoute.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/SelWaypoint.h"
#include "app/editors/EditorCells.h"
#include "app/editors/EditorToolBar.h"
#include "app/editors/SelSmbl.h"
#include "app/settings/VXTOption.h"
#include "app/ui/SjisText.h"
#include "app/ui/StringGrid.h"

namespace {

// Each key repeats the object name that the constructor gives a control, so the two have to be
// changed together.
constexpr EditorHint kHints[] = {
    {"tbUpdate", {"更新", "Apply editing"}},
    {"tbDiscard", {"変更を破棄", "Discard editing"}},
    {"cbSelRoute", {"ルート選択", "Choose Route"}},
    {"tbInsWaypoint", {"ｳｪｲﾎﾟｲﾝﾄの挿入", "Insert Waypoint"}},
    {"tbAddWaypoint", {"ｳｪｲﾎﾟｲﾝﾄの追加", "Append Waypoint"}},
    {"tbDelWaypoint", {"ｳｪｲﾎﾟｲﾝﾄの削除", "Delete Waypoint"}},
    {"tbAddRoute", {"ルートの追加", "Add Route"}},
    {"tbDelRoute", {"ルートの削除", "Delete Route"}},
    {"tbCopyClipboard", {"クリップボードにコピー", "Copy to Clipboard"}},
};

// Headers of columns 1 to 9, the same in every language.
constexpr const char* kHeaders[] = {"Sum[km]", "ID",     "Latitude",       "Longitude", "Altitude",
                                    "Comment", "Symbol", "Display Option", "Distance"};

// The byte text of a route's list item, kept beside the text shown so that a name whose bytes
// have no character survives the editor unchanged.
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

// Creates the controls, connects them and only then calls FormCreate(), which needs the named
// controls and the grid. WidenToContents() comes last because the column widths are set by then.
// The settings are held by reference and the symbol picker's lambda keeps the zelnik pointer, so
// both objects must outlive the editor's use of them.
TfrmEditRoute::TfrmEditRoute(const VXTOption& settings, TZelnik* zelnik, QWidget* owner)
    : EditorDialog(owner, kResultDiscard),
      PickSymbol([zelnik](QWidget* parent, int current) {
          return RunSymbolPicker(parent, current, zelnik);
      }),
      settings_(settings) {
    setObjectName("frmEditRoute");
    setWindowTitle("Edit Route");

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    tbUpdate = AddToolButton(ToolBar1, "tbUpdate", "EDIT_APPLY");
    tbDiscard = AddToolButton(ToolBar1, "tbDiscard", "EDIT_DISCARD");
    ToolBar1->addSeparator();
    cbSelRoute = new QComboBox(ToolBar1);
    cbSelRoute->setObjectName("cbSelRoute");
    cbSelRoute->setEditable(true);
    // Enter renames the current route; it never adds an item of its own.
    cbSelRoute->setInsertPolicy(QComboBox::NoInsert);
    cbSelRoute->setMinimumContentsLength(20);
    // A new name that starts like another route's must not be completed into that one.
    cbSelRoute->setCompleter(nullptr);
    // Lets eventFilter() see Enter in the name field before the combo box handles it.
    cbSelRoute->lineEdit()->installEventFilter(this);
    ToolBar1->addWidget(cbSelRoute);
    ToolBar1->addSeparator();
    tbInsWaypoint = AddToolButton(ToolBar1, "tbInsWaypoint", "ROW_INSERT");
    tbAddWaypoint = AddToolButton(ToolBar1, "tbAddWaypoint", "ROW_APPEND");
    tbDelWaypoint = AddToolButton(ToolBar1, "tbDelWaypoint", "ROW_DELETE");
    ToolBar1->addSeparator();
    tbAddRoute = AddToolButton(ToolBar1, "tbAddRoute", "ROUTE_ADD");
    tbDelRoute = AddToolButton(ToolBar1, "tbDelRoute", "ROUTE_DELETE");
    ToolBar1->addSeparator();
    tbCopyClipboard = AddToolButton(ToolBar1, "tbCopyClipboard", "EDIT_COPY");

    StatusBar1 = new QStatusBar(this);
    statusBar_ = StatusBar1;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    sgEditRoute = new StringGrid(this);
    sgEditRoute->setObjectName("sgEditRoute");
    sgEditRoute->installEventFilter(this);
    // Mouse presses are delivered to the viewport and key presses to the grid itself, so both need
    // the filter.
    sgEditRoute->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(sgEditRoute, 1);
    layout->addWidget(StatusBar1);
    resize(1000, 360);

    connect(tbUpdate, &QToolButton::clicked, this, [this] { tbUpdateClick(); });
    connect(tbDiscard, &QToolButton::clicked, this, [this] { tbDiscardClick(); });
    // The activated signal comes from a user's choice only. The setCurrentIndex() calls in this
    // class therefore do not run cbSelRouteChange() and do not store a route by accident.
    connect(cbSelRoute, &QComboBox::activated, this,
            [this](int index) { cbSelRouteChange(index); });
    connect(tbInsWaypoint, &QToolButton::clicked, this, [this] { tbInsWaypointClick(); });
    connect(tbAddWaypoint, &QToolButton::clicked, this, [this] { tbAddWaypointClick(); });
    connect(tbDelWaypoint, &QToolButton::clicked, this, [this] { tbDelWaypointClick(); });
    connect(tbAddRoute, &QToolButton::clicked, this, [this] { tbAddRouteClick(); });
    connect(tbDelRoute, &QToolButton::clicked, this, [this] { tbDelRouteClick(); });
    connect(tbCopyClipboard, &QToolButton::clicked, this, [this] { tbCopyClipboardClick(); });
    // The handler gets its Ctrl state from ctrlPressed_, which eventFilter() recorded at the press
    // or key that led to this click.
    connect(sgEditRoute, &StringGrid::Clicked, this, [this] { sgEditRouteClick(ctrlPressed_); });
    sgEditRoute->OnSelectCell = [this](int col, int row, bool& canSelect) {
        sgEditRouteSelectCell(col, row, canSelect);
    };
    FormCreate();
    WidenToContents();
}

TfrmEditRoute::~TfrmEditRoute() = default;

void TfrmEditRoute::FormCreate() {
    SetHints(this, kHints);
    sgEditRoute->SetColCount(kColumnCount);
    // The row number and the running sum are derived from the route, so these two columns are
    // fixed and cannot be typed into.
    sgEditRoute->SetFixedCols(2);
    sgEditRoute->SetDefaultRowHeight(20);
    GridOptions options;
    options.Editing = true;
    options.ColSizing = true;
    options.RangeSelect = true;
    sgEditRoute->SetOptions(options);
    sgEditRoute->SetCells(colNo, 0, "");
    // Column 0 has no title. Columns 1 to 9 take headers 0 to 8, so a new column needs an entry in
    // both the enum and kHeaders at the same place.
    for (int col = colSum; col < kColumnCount; ++col)
        sgEditRoute->SetCells(col, 0, kHeaders[col - colSum]);
    // The other columns as narrow as the waypoint editor's, so that a route fits a screen.
    sgEditRoute->SetColWidth(colNo, 32);
    sgEditRoute->SetColWidth(colSum, 64);
    sgEditRoute->SetColWidth(colID, 96);  // an ident of ten characters
    sgEditRoute->SetColWidth(colLatitude, 128);
    sgEditRoute->SetColWidth(colLongitude, 128);
    sgEditRoute->SetColWidth(colAltitude, 56);
    sgEditRoute->SetColWidth(colComment, 80);
    sgEditRoute->SetColWidth(colSymbol, 56);
    sgEditRoute->SetColWidth(colDisplay, 96);
    sgEditRoute->SetColWidth(colDistance, 56);
    sgEditRoute->FitColumnsToHeaders();
    // One header row and one blank row is the smallest grid used here. StoreRoute() takes exactly
    // this shape, with an empty ID, as the sign of an empty route.
    sgEditRoute->SetRowCount(2);
    EmptyFirstRow();
}

void TfrmEditRoute::LoadRoutes(PositionDisplay window, PlorixFile* data) {
    FWindow = std::move(window);
    FData = data;
    // Without data an empty object stands in, so the commands still have a copy to work on; FData
    // stays null and Update then has no target to write to.
    FWorkData = data ? std::make_unique<PlorixFile>(*data) : std::make_unique<PlorixFile>();
    // The list is rebuilt in route order, because every later step uses one index for both the
    // list item and the route.
    cbSelRoute->clear();
    for (int r = 0; r < FWorkData->routeCount; ++r) {
        // The whole name: the field holds up to 62 bytes.
        char name[128];
        FWorkData->GetRouteName(r, name, sizeof name);
        SetRouteItem(-1, name);
    }
    FCurrentRoute = FWorkData->routeCount > 0 ? 0 : -1;
    cbSelRoute->setCurrentIndex(FCurrentRoute);
    // An editable combo box can hold typed text while no item is current, so the field is emptied
    // explicitly.
    if (FCurrentRoute < 0) cbSelRoute->clearEditText();
    ShowRoute(FCurrentRoute);
}

// A negative index appends a new item; any other index renames that item. Text and bytes are set
// together, since RouteItemName() compares them.
void TfrmEditRoute::SetRouteItem(int index, const std::string& name) {
    const QString text = SjisToQString(name);
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    if (index < 0) {
        cbSelRoute->addItem(text);
        index = cbSelRoute->count() - 1;
    } else {
        cbSelRoute->setItemText(index, text);
    }
    cbSelRoute->setItemData(index, bytes, kNameRole);
}

// If the kept bytes still decode to the text shown, they are returned unchanged, even where a byte
// has no character of its own. If not, the text is encoded afresh. An item with text but no kept
// bytes takes the second way.
std::string TfrmEditRoute::RouteItemName(int index) const {
    const QString text = cbSelRoute->itemText(index);
    const QByteArray bytes = cbSelRoute->itemData(index, kNameRole).toByteArray();
    const std::string sjis(bytes.constData(), static_cast<size_t>(bytes.size()));
    return SjisToQString(sjis) == text ? sjis : QStringToSjis(text);
}

void TfrmEditRoute::FormClose() {
    // Handlers that test FWorkData do nothing from here until LoadRoutes() makes a new copy.
    FWorkData.reset();
    FWindow.HidePosition();
}

// The route being left is written back before the chosen one is shown, and storing may delete it.
// With routes 0, 1 and 2, leaving a blank route 0 for route 2 deletes route 0, so the index drops
// to 1 and still means the chosen route. Choosing the current route again stores it and redraws
// it.
void TfrmEditRoute::cbSelRouteChange(int index) {
    if (!FWorkData || index < 0) return;
    const int previous = FCurrentRoute;
    if (previous >= 0 && StoreRoute(previous)) {
        // The stored route was empty and is gone: the chosen one moved up, or its place is
        // taken by the route after it.
        if (index > previous) --index;
    }
    // If the deleted route was chosen again and was also the last, the index is one too high and
    // falls back to the new last route, or to -1 when no route is left.
    FCurrentRoute = index < FWorkData->routeCount ? index : FWorkData->routeCount - 1;
    cbSelRoute->setCurrentIndex(FCurrentRoute);
    ShowRoute(FCurrentRoute);
}

// Besides Enter in the name field, tbUpdateClick() calls this so that a name typed without Enter
// is taken too. Other keys, and a current route without a list item, are ignored.
void TfrmEditRoute::cbSelRouteKeyPress(QChar key) {
    if (key != QChar('\r') || !FWorkData || FCurrentRoute < 0 ||
        FCurrentRoute >= cbSelRoute->count())
        return;
    const QString typed = cbSelRoute->currentText();
    // An unchanged name is not encoded again, because that could replace the original bytes kept
    // with the item.
    if (typed != cbSelRoute->itemText(FCurrentRoute))
        SetRouteItem(FCurrentRoute, QStringToSjis(typed));
}

short TfrmEditRoute::DefaultSymbol() const {
    return static_cast<short>(settings_.defaultWaypointSymbol);
}

short TfrmEditRoute::DefaultDisplay() const {
    return static_cast<short>(settings_.defaultWaypointDspl);
}

// Callers have already checked the working copy and the current route. The position counts from 0,
// and the grid is rebuilt because the following rows move.
void TfrmEditRoute::InsertNewWaypoint(int pos) {
    FWorkData->InsertRouteWaypoint(FCurrentRoute, pos, "RWID", "COMMENT", 0, 0, 0, 0,
                                   DefaultSymbol(), DefaultDisplay());
    ShowRoute(FCurrentRoute);
}

void TfrmEditRoute::tbInsWaypointClick() {
    if (!FWorkData || FCurrentRoute < 0) return;
    // Grid row 1 is waypoint 0, so with row 3 selected the new waypoint goes in at position 2, the
    // place of the selected one. The header row is clamped to position 0.
    InsertNewWaypoint(std::max(sgEditRoute->Row() - 1, 0));
}

void TfrmEditRoute::tbAddWaypointClick() {
    if (!FWorkData || FCurrentRoute < 0) return;
    InsertNewWaypoint(FWorkData->GetRouteWaypointCount(FCurrentRoute));
}

void TfrmEditRoute::tbAddRouteClick() {
    if (!FWorkData) return;
    // The result is used as the new number of routes, so the added route is the last one; zero or
    // less means that none was added.
    const int count = FWorkData->AddRoute();
    if (count <= 0) return;
    const int r = count - 1;
    FWorkData->SetRouteName(r, "ROUTE");
    // The first waypoint gives the route a filled ID cell. Without it StoreRoute() would take the
    // route for an empty one and delete it.
    FWorkData->InsertRouteWaypoint(r, 0, "ID0", "COMMENT0", 0, 0, 0, 0, DefaultSymbol(),
                                   DefaultDisplay());
    // Appending puts the name at index r, the same as the route, as long as the list and the
    // routes matched before.
    SetRouteItem(-1, "ROUTE");
    cbSelRoute->setCurrentIndex(r);
    FCurrentRoute = r;
    ShowRoute(r);
}

void TfrmEditRoute::tbDelWaypointClick() {
    if (!FWorkData || FCurrentRoute < 0) return;
    const int i = sgEditRoute->Row() - 1;
    // Every row that holds a waypoint, the last one too.
    if (i < 0 || i >= FWorkData->GetRouteWaypointCount(FCurrentRoute)) return;
    FWorkData->DeleteRouteWaypoint(FCurrentRoute, i);
    ShowRoute(FCurrentRoute);
}

void TfrmEditRoute::tbDelRouteClick() {
    if (!FWorkData || FCurrentRoute < 0) return;
    // The grid is not stored first, since its rows belong to the route being deleted. The route
    // and its list item go together to keep the indexes matched, and the first remaining route is
    // shown.
    FWorkData->DeleteRoute(FCurrentRoute);
    cbSelRoute->removeItem(FCurrentRoute);
    FCurrentRoute = FWorkData->routeCount > 0 ? 0 : -1;
    cbSelRoute->setCurrentIndex(FCurrentRoute);
    if (FCurrentRoute < 0) cbSelRoute->clearEditText();
    ShowRoute(FCurrentRoute);
}

void TfrmEditRoute::tbUpdateClick() {
    if (!FWorkData || !FData) {
        done(kResultUpdate);
        return;
    }
    // The order matters: the typed name is taken while FCurrentRoute still points at its item.
    // StoreRoute() may then remove an empty route together with that item, and only afterwards are
    // the names written by position and the routes copied to the window's data.
    cbSelRouteKeyPress(QChar('\r'));
    StoreRoute(FCurrentRoute);
    // The smaller count keeps the loop inside both the routes and the list.
    const int named = std::min(FWorkData->routeCount, cbSelRoute->count());
    for (int r = 0; r < named; ++r) FWorkData->SetRouteName(r, RouteItemName(r).c_str());
    FData->CopyRoutes(FWorkData.get());
    done(kResultUpdate);
}

void TfrmEditRoute::tbDiscardClick() {
    done(kResultDiscard);
}

void TfrmEditRoute::sgEditRouteClick(bool ctrl) {
    if (!FWorkData || FCurrentRoute < 0) return;
    const int row = sgEditRoute->Row();
    if (!ctrl) {
        double lat = 0, lon = 0, alt = 0;
        // The position comes from the working copy, not from the cells. The blank row of an empty
        // route has no waypoint, so the call fails and nothing is shown.
        if (FWorkData->GetRouteWaypointPosition(FCurrentRoute, row - 1, &lat, &lon, &alt))
            FWindow.ShowPosition(lat, lon, alt, 0);
        return;
    }
    // A Ctrl click acts on the ID column only, where the picked waypoint replaces the whole row
    // and not just its ID.
    if (sgEditRoute->Col() != colID) return;
    const int w = TfrmSelWaypoint::Pick(this, *FWorkData);
    double lat = 0, lon = 0, alt = 0;
    if (w >= 0 && FWorkData->GetWaypointPosition(w, &lat, &lon, &alt)) {
        char id[128], comment[128];
        FWorkData->GetWaypointID(w, id, sizeof id);
        FWorkData->GetWaypointComment(w, comment, sizeof comment);
        const auto dst = static_cast<float>(FWorkData->GetWaypointDst(w));
        const short smbl = FWorkData->GetWaypointSmbl(w);
        const short dspl = FWorkData->GetWaypointDspl(w);
        // The blank row of an empty route has no waypoint to overwrite, so the first one must be
        // inserted; in other cases the waypoint at row - 1 is replaced.
        if (row == 1 && FWorkData->GetRouteWaypointCount(FCurrentRoute) == 0)
            FWorkData->InsertRouteWaypoint(FCurrentRoute, 0, id, comment, lat, lon, alt, dst, smbl,
                                           dspl);
        else
            FWorkData->SetRouteWaypoint(FCurrentRoute, row - 1, id, comment, lat, lon, alt, dst,
                                        smbl, dspl);
    }
    ShowRoute(FCurrentRoute);
}

// Ctrl is only noted here and the event goes on to its widget. Paste and Enter return true, which
// stops the widget from handling them as well.
bool TfrmEditRoute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgEditRoute->viewport() && event->type() == QEvent::MouseButtonPress) {
        ctrlPressed_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
    } else if (watched == sgEditRoute && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            sgEditRoutePaste();
            return true;
        }
        // A move by the keys is a click of its own, with the keys' Ctrl.
        ctrlPressed_ = key->modifiers() & Qt::ControlModifier;
    } else if (watched == cbSelRoute->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Swallowed, so the combo does not jump to an item of the same text.
            cbSelRouteKeyPress(QChar('\r'));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
