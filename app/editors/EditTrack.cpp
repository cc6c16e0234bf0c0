// The track editor's form and commands; the pages' rows are in EditTrackPages.cpp.
#include "app/editors/EditTrack.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "app/editors/EditorCells.h"
#include "app/editors/EditorToolBar.h"
#include "app/editors/GridClipboard.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ClipboardText.h"
#include "app/ui/StringGrid.h"
#include "app/ui/UiText.h"

namespace {

constexpr EditorHint kHints[] = {
    {"tbUpdate", {"更新", "Apply editing"}},
    {"tbDiscard", {"変更を破棄", "Discard editing"}},
    {"cbSelTrack", {"トラックの選択", "Choose Track"}},
    {"edtSegmentNo", {"レグの選択", "Choose Leg"}},
    {"tbDeleteTrack", {"トラックの削除", "Delete Track"}},
    {"tbDeleteTrackSegment", {"レグの削除", "Delete Leg"}},
    {"tbMerge", {"レグのマージ", "Merge Leg"}},
    {"tbCopyClipblard", {"クリップボードにコピー", "Copy to Clipboard"}},
};
// Captions of the pages, in the same form.
constexpr EditorHint kPages[] = {
    {"tsTrack", {"トラック", "Track"}},
    {"tsTrackSegment", {"レグ", "Segment"}},
    {"tsTrackDetail", {"トラック詳細", "Track Detail"}},
};

// Headers of each grid from column 1.
constexpr UiText kTrackHeaders[] = {
    {"名称", "Name"}, {"距離", "Distance"}, {"データ数", "Num Data"}};
// A grid's columns follow the order of its header list, and FormCreate() sets widths by those
// numbers, so a change of order has to be made in both places.
constexpr UiText kSegmentHeaders[] = {{"データ数", "Num Data"},
                                      {"区間距離", "Distance"},
                                      {"飛行時間", "Air Time"},
                                      {"平均速度", "Speed"}};
constexpr UiText kDetailHeaders[] = {
    {"緯度", "Latitude"},  {"経度", "Longitude"}, {"高度", "Altitude"}, {"距離", "Distance"},
    {"方向", "Direction"}, {"速度", "Speed"},     {"時刻", "Time/Date"}};

// N comes from the array, so the column count follows the list: three headers make four columns,
// with column 0 left untitled for the row numbers.
template <size_t N>
void SetHeaders(StringGrid* grid, const UiText (&headers)[N]) {
    grid->SetColCount(static_cast<int>(N) + 1);
    grid->SetCells(0, 0, "");
    for (size_t i = 0; i < N; ++i)
        grid->SetCellText(static_cast<int>(i) + 1, 0, TextOf(headers[i]));
}

// Hands the page back through the reference and returns its grid. The tab gets an empty title
// because FormCreate() sets the captions by object name.
StringGrid* MakePage(QTabWidget* pages, QWidget*& page, const char* pageName,
                     const char* gridName) {
    page = new QWidget(pages);
    page->setObjectName(pageName);
    auto* grid = new StringGrid(page);
    grid->setObjectName(gridName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    pages->addTab(page, QString());
    return grid;
}

}  // namespace

// The controls must exist before FormCreate(), which finds the tabs by name and sizes the grids.
// The settings are held by reference and have to outlive the editor.
TfrmEditTrack::TfrmEditTrack(const VXTOption& settings, QWidget* owner)
    : EditorDialog(owner, kResultDiscard), settings_(settings) {
    setObjectName("frmEditTrack");
    setWindowTitle("Edit Track");

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    tbUpdate = AddToolButton(ToolBar1, "tbUpdate", "EDIT_APPLY");
    tbDiscard = AddToolButton(ToolBar1, "tbDiscard", "EDIT_DISCARD");
    ToolBar1->addSeparator();
    cbSelTrack = new QComboBox(ToolBar1);
    cbSelTrack->setObjectName("cbSelTrack");
    cbSelTrack->setMinimumContentsLength(16);
    // The first page lists the tracks themselves, so the choice of a track starts disabled;
    // pcTrackChange() enables it on the other pages.
    cbSelTrack->setEnabled(false);
    ToolBar1->addWidget(cbSelTrack);
    udSegmentNo = new QSpinBox(ToolBar1);
    udSegmentNo->setObjectName("udSegmentNo");
    udSegmentNo->setRange(1, 1);
    udSegmentNo->setValue(1);
    udSegmentNo->setWrapping(false);
    udSegmentNo->setMinimumWidth(56);
    // The field is the spin box's own line edit, given a name so that it can have a hint. Being
    // read-only, it lets a leg be chosen by stepping but not by typing.
    edtSegmentNo = udSegmentNo->findChild<QLineEdit*>();
    edtSegmentNo->setObjectName("edtSegmentNo");
    edtSegmentNo->setReadOnly(true);
    ToolBar1->addWidget(udSegmentNo);
    ToolBar1->addSeparator();
    tbDeleteTrack = AddToolButton(ToolBar1, "tbDeleteTrack", "TRACK_DELETE");
    tbDeleteTrackSegment = AddToolButton(ToolBar1, "tbDeleteTrackSegment", "LEG_DELETE");
    tbDeleteTrackSegment->setEnabled(false);
    tbMerge = AddToolButton(ToolBar1, "tbMerge", "LEG_MERGE");
    tbMerge->setEnabled(false);
    ToolBar1->addSeparator();
    tbCopyClipblard = AddToolButton(ToolBar1, "tbCopyClipblard", "EDIT_COPY");

    pcTrack = new QTabWidget(this);
    pcTrack->setObjectName("pcTrack");
    sgTrack = MakePage(pcTrack, tsTrack, "tsTrack", "sgTrack");
    sgTrackSegment = MakePage(pcTrack, tsTrackSegment, "tsTrackSegment", "sgTrackSegment");
    sgTrackDetail = MakePage(pcTrack, tsTrackDetail, "tsTrackDetail", "sgTrackDetail");
    // The filter catches the grid losing focus, when eventFilter() takes over the typed names.
    sgTrack->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    statusBar_ = StatusBar1;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(pcTrack, 1);
    layout->addWidget(StatusBar1);
    resize(880, 420);

    connect(tbUpdate, &QToolButton::clicked, this, [this] { tbUpdateClick(); });
    connect(tbDiscard, &QToolButton::clicked, this, [this] { tbDiscardClick(); });
    connect(cbSelTrack, &QComboBox::activated, this,
            [this](int index) { cbSelTrackChange(index); });
    // Unlike the combo box's activated signal, valueChanged also fires when code sets the value,
    // so ResetSegmentUpDown() has to block it.
    connect(udSegmentNo, &QSpinBox::valueChanged, this, [this] { edtSegmentNoChange(); });
    connect(tbDeleteTrack, &QToolButton::clicked, this, [this] { tbDeleteTrackClick(); });
    connect(tbDeleteTrackSegment, &QToolButton::clicked, this,
            [this] { tbDeleteTrackSegmentClick(); });
    connect(tbMerge, &QToolButton::clicked, this, [this] { tbMergeClick(); });
    connect(tbCopyClipblard, &QToolButton::clicked, this, [this] { tbCopyClipblardClick(); });
    // Connected after the pages were added, because adding the first tab already changes the
    // current page and would run pcTrackChange() during construction.
    connect(pcTrack, &QTabWidget::currentChanged, this, [this] { pcTrackChange(); });
    connect(sgTrack, &StringGrid::Clicked, this, [this] { sgTrackClick(); });
    connect(sgTrackDetail, &StringGrid::Clicked, this, [this] { sgTrackDetailClick(); });
    // A name is taken as soon as the user leaves its cell.
    connect(sgTrack, &StringGrid::CellEdited, this, [this](int col, int) {
        // Column 1 holds the name, the only column that sgTrackExit() takes back into the tracks.
        if (col == 1) sgTrackExit();
    });
    FormCreate();
    WidenToContents();
}

TfrmEditTrack::~TfrmEditTrack() = default;

void TfrmEditTrack::FormCreate() {
    SetHints(this, kHints);
    // The hint is listed under the edit field's name, so SetHints() has to run first; the copy
    // makes it appear over the whole spin box.
    SetHint(udSegmentNo, edtSegmentNo->toolTip());
    for (const EditorHint& page : kPages) {
        auto* tab = findChild<QWidget*>(page.objectName);
        pcTrack->setTabText(pcTrack->indexOf(tab), TextOf(page.text));
    }
    // The headers set the column counts, so they come before the column widths.
    SetHeaders(sgTrack, kTrackHeaders);
    SetHeaders(sgTrackSegment, kSegmentHeaders);
    SetHeaders(sgTrackDetail, kDetailHeaders);
    GridOptions editable;
    editable.Editing = true;
    sgTrack->SetOptions(editable);
    GridOptions rows;
    // The leg commands use only the selected row, so the whole row is marked.
    rows.RowSelect = true;
    sgTrackSegment->SetOptions(rows);
    sgTrackDetail->SetOptions(GridOptions{});
    for (StringGrid* grid : {sgTrack, sgTrackSegment, sgTrackDetail}) {
        grid->SetRowCount(2);
        grid->SetDefaultRowHeight(20);
        grid->SetColWidth(0, 40);
    }
    udSegmentNo->setEnabled(false);
    pcTrack->setCurrentWidget(tsTrack);
    sgTrack->SetColWidth(1, 100);
    sgTrack->SetColWidth(2, 80);
    sgTrack->SetColWidth(3, 80);
    sgTrackDetail->SetColWidth(1, 128);
    sgTrackDetail->SetColWidth(2, 128);
    sgTrackDetail->SetColWidth(7, 150);
    // Altitude, step, direction and speed: as wide as their numbers.
    for (int col = 3; col <= 6; ++col) sgTrackDetail->SetColWidth(col, 72);
    for (StringGrid* grid : {sgTrack, sgTrackSegment, sgTrackDetail}) grid->FitColumnsToHeaders();
}

// Starts a fresh working copy and fills the three pages from it. The old rows are cleared first so
// that a file without tracks does not show the previous contents.
void TfrmEditTrack::LoadTracks(PositionDisplay window, PlorixFile* data) {
    FWindow = std::move(window);
    for (StringGrid* grid : {sgTrack, sgTrackSegment, sgTrackDetail}) {
        grid->SetRowCount(2);
        for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 1, "");
    }
    FData = data;
    // Without data an empty object is used; FData is then null and tbUpdateClick() copies nothing
    // back.
    FWorkData = data ? std::make_unique<PlorixFile>(*data) : std::make_unique<PlorixFile>();
    ShowTracks();
    ShowLegs(FCurrentTrack);
    // SegmentNo() counts legs from 1 and ShowLegDetail() from 0, hence the minus one.
    ShowLegDetail(FCurrentTrack, SegmentNo() - 1);
    // Called directly because the tab widget sends no signal when its page stays the same, and the
    // buttons must still fit the page.
    pcTrackChange();
}

int TfrmEditTrack::SegmentNo() const {
    return WholeNumberFromText(edtSegmentNo->text().toStdString());
}

void TfrmEditTrack::ResetSegmentUpDown(int legs) {
    // Without the blocker, a new range or value would run edtSegmentNoChange() and load the
    // details in the middle of the reset.
    const QSignalBlocker quiet(udSegmentNo);
    // A track without legs still gets the range 1 to 1, which keeps SegmentNo() - 1 at 0;
    // RefreshSegmentUpDown() then disables the box.
    udSegmentNo->setRange(1, std::max(legs, 1));
    udSegmentNo->setValue(1);
    RefreshSegmentUpDown();
}

// Depends on both the page shown and the number of legs, so it is called after either of them
// changes.
void TfrmEditTrack::RefreshSegmentUpDown() {
    // A track without legs has no leg to choose.
    const bool hasLegs =
        FWorkData && FCurrentTrack >= 0 && FWorkData->GetTrackSegmentCount(FCurrentTrack) > 0;
    udSegmentNo->setEnabled(pcTrack->currentWidget() == tsTrackDetail && hasLegs);
}

void TfrmEditTrack::FormClose() {
    // Handlers that test FWorkData do nothing until LoadTracks() makes a new copy.
    FWorkData.reset();
    FWindow.HidePosition();
}

// A newly chosen track starts at its first leg, whatever leg was shown before.
void TfrmEditTrack::cbSelTrackChange(int index) {
    if (!FWorkData || index < 0 || index >= FWorkData->trackCount) return;
    FCurrentTrack = index;
    ShowLegs(FCurrentTrack);
    ShowLegDetail(FCurrentTrack, 0);
}

void TfrmEditTrack::edtSegmentNoChange() {
    if (!FWorkData || FCurrentTrack < 0) return;
    // The early return stands before this line, so each override of the cursor is matched by the
    // restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowLegDetail(FCurrentTrack, SegmentNo() - 1);
    QApplication::restoreOverrideCursor();
}

void TfrmEditTrack::tbMergeClick() {
    if (!FWorkData || FCurrentTrack < 0) return;
    const int row = sgTrackSegment->Row();
    if (row < 1) return;
    // The grid row is passed as it is, counted from 1, whereas tbDeleteTrackClick() passes row
    // minus 1. A merge changes the leg numbers, so the details go back to the first leg.
    FWorkData->JoinTrackSegment(FCurrentTrack, row);
    ShowLegs(FCurrentTrack);
    ShowLegDetail(FCurrentTrack, 0);
}

void TfrmEditTrack::tbUpdateClick() {
    // The order matters: the open cell editor is committed to the grid, sgTrackExit() moves the
    // names into the working copy, and only then are the tracks copied to the window's data.
    CommitCellEdit(*sgTrack);
    sgTrackExit();
    if (FWorkData && FData) FData->CopyTracks(FWorkData.get());
    done(kResultUpdate);
}

// Enables the controls that act on the visible page. On the leg page these are the track choice,
// merge and leg deletion; on the track page it is track deletion.
void TfrmEditTrack::pcTrackChange() {
    QWidget* page = pcTrack->currentWidget();
    cbSelTrack->setEnabled(page != tsTrack);
    tbMerge->setEnabled(page == tsTrackSegment);
    tbDeleteTrack->setEnabled(page == tsTrack);
    tbDeleteTrackSegment->setEnabled(page == tsTrackSegment);
    RefreshSegmentUpDown();
}

void TfrmEditTrack::tbDeleteTrackClick() {
    if (!FWorkData) return;
    const int t = sgTrack->Row() - 1;
    // With no tracks the grid still has a blank row 1, which gives t = 0 and stops here because
    // the count is 0 as well.
    if (t < 0 || t >= FWorkData->trackCount) return;
    FWorkData->DeleteTrack(t);
    // Deleting moves the later tracks up by one, so all three pages are filled again.
    ShowTracks();
    ShowLegs(FCurrentTrack);
    ShowLegDetail(FCurrentTrack, SegmentNo() - 1);
}

void TfrmEditTrack::sgTrackClick() {
    if (!FWorkData) return;
    const int t = sgTrack->Row() - 1;
    if (t < 0 || t >= FWorkData->trackCount) return;
    FCurrentTrack = t;
    // Setting the index from code does not send activated, so the leg and detail pages are
    // refreshed by the calls below.
    cbSelTrack->setCurrentIndex(t);
    ShowLegs(t);
    ShowLegDetail(t, SegmentNo() - 1);
}

void TfrmEditTrack::tbDiscardClick() {
    done(kResultDiscard);
}

void TfrmEditTrack::tbDeleteTrackSegmentClick() {
    if (!FWorkData || FCurrentTrack < 0) return;
    const int row = sgTrackSegment->Row();
    if (row < 1) return;
    // Like the merge, this passes the grid row counted from 1.
    FWorkData->DeleteTrackSegment(FCurrentTrack, row);
    ShowLegs(FCurrentTrack);
    ShowLegDetail(FCurrentTrack, SegmentNo() - 1);
}

void TfrmEditTrack::sgTrackDetailClick() {
    if (!FWorkData || FCurrentTrack < 0) return;
    // The point's index is read from the number in column 0, not taken from the row, because the
    // position call counts points over the whole track and the page shows a single leg. A number
    // below 1 gives a negative index and nothing is shown.
    const int i = WholeNumberFromText(sgTrackDetail->Cells(0, sgTrackDetail->Row())) - 1;
    double lat = 0, lon = 0, alt = 0;
    if (i < 0 || !FWorkData->GetTrackPosition(FCurrentTrack, i, &lat, &lon, &alt)) return;
    FWindow.ShowPosition(lat, lon, alt, FWorkData->GetTrackDirection(FCurrentTrack, i));
}

void TfrmEditTrack::tbCopyClipblardClick() {
    StringGrid* grid = VisibleGrid();
    if (!PLORIX_CHECK(grid != nullptr)) return;
    // Starts at row 1 and column 1, leaving out the headers and the row numbers.
    SetClipboardText(GridRowsText(*grid, 1, grid->RowCount() - 1, 1));
}

// Null means that none of the three pages is current, which the copy command checks before using
// the grid.
StringGrid* TfrmEditTrack::VisibleGrid() const {
    QWidget* page = pcTrack->currentWidget();
    if (page == tsTrack) return sgTrack;
    if (page == tsTrackSegment) return sgTrackSegment;
    if (page == tsTrackDetail) return sgTrackDetail;
    return nullptr;
}

// Writes the names into the working copy and rebuilds the track list from them. It runs when a
// name was edited, when the grid loses focus and before an update, so repeating it must do no
// harm.
void TfrmEditTrack::sgTrackExit() {
    if (!FWorkData) return;
    cbSelTrack->clear();
    // A file without tracks still shows one blank row; the smaller count keeps that row from being
    // stored as a track.
    const int rows = std::min(sgTrack->RowCount() - 1, FWorkData->trackCount);
    for (int t = 0; t < rows; ++t) {
        FWorkData->SetTrackName(t, sgTrack->Cells(1, t + 1).c_str());
        char name[128];
        // The name is read back because the track may keep something other than what was typed.
        // The list item is added afterwards, so it shows the kept name too.
        FWorkData->GetTrackName(t, name, sizeof name);
        // The cell shows what the track keeps.
        if (sgTrack->Cells(1, t + 1) != name) sgTrack->SetCells(1, t + 1, name);
        cbSelTrack->addItem(sgTrack->CellText(1, t + 1));
    }
    // Clearing the list lost its selection. Restoring it from code sends no activated signal, so
    // the legs are not loaded again.
    cbSelTrack->setCurrentIndex(FCurrentTrack);
}

bool TfrmEditTrack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgTrack && event->type() == QEvent::FocusOut) {
        // Not when the focus only moved into the grid's own cell editor.
        QWidget* now = QApplication::focusWidget();
        // The cell editor is a child of the grid, so focus moving there is not an exit. No focus
        // widget at all, as when another application becomes active, counts as one.
        if (!now || !sgTrack->isAncestorOf(now)) sgTrackExit();
    }
    return QDialog::eventFilter(watched, event);
}
