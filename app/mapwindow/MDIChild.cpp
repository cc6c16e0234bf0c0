// The map window's life: creation with its components and menus, closing, resize, paint and
// activation.
#include "app/mapwindow/MDIChild.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <iterator>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/CalMap.h"
#include "app/editors/PositionDisplay.h"
#include "app/editors/SelRoute.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/mark/VXTPositionMark.h"
#include "app/settings/VXTOption.h"
#include "app/ui/MessageSink.h"
#include "app/ui/UiText.h"

namespace {

using Click = void (*)(TMDIChild&, QAction*);

// One row of the window's menu: a menu (level 0 under the menu bar, 1 a submenu), an item or a
// separator ("-"). Items of level 1 go into the last menu of level 0, those of level 2 into the
// last submenu. The captions: the form's and the one shown when the system is not Japanese.
struct MenuRow {
    int level;
    const char* name;
    UiText text;
    QMenu* TMDIChild::*menu = nullptr;
    QAction* TMDIChild::*item = nullptr;
    Click click = nullptr;
    bool checkable = false;
};

#define MENU(level, name, ja, en) \
    { level, #name, {ja, en}, &TMDIChild::name }
#define ITEM(level, name, ja, en, handler, ...)                                          \
    {                                                                                    \
        level, #name, {ja, en}, nullptr, &TMDIChild::name,                               \
            [](TMDIChild& window, [[maybe_unused]] QAction* sender) { window.handler; }, \
            __VA_ARGS__                                                                  \
    }
#define SEPARATOR(level, name) \
    {                          \
        level, #name, {        \
            "-", "-"           \
        }                      \
    }

const MenuRow kMenuRows[] = {
    MENU(0, mnuFile, "ファイル(&F)", "&File"),
    ITEM(1, mnuFileNewItem, "新規作成(&N)", "&New", mnuFileNewItemClick()),
    ITEM(1, mnuOpenMap, "地図を開く(&M)", "Open &Map", mnuOpenMapClick()),
    ITEM(1, mnuReopenMap, "地図を開き直す(&R)", "&Reopen Map", mnuReopenMapClick()),
    SEPARATOR(1, N4),
    ITEM(1, mnuOpen, "開く(&O)...", "&Open", mnuOpenClick()),
    ITEM(1, mnuSaveAs, "名前を付けて保存(&A)...", "Save &As", mnuSaveAsClick()),
    SEPARATOR(1, N3),
    MENU(1, mnuImport, "インポート(&I)", "&Import"),
    ITEM(2, mnuImportTrack, "トラック(&T)", "&Track", mnuImportTrackClick(sender)),
    ITEM(2, mnuImportWaypoint, "ウェイポイント(&W)", "&Waypoint", mnuImportTrackClick(sender)),
    ITEM(2, mnuImportRoute, "ルート(&R)", "&Route", mnuImportTrackClick(sender)),
    MENU(1, mnuExport, "エクスポート(&E)", "&Export"),
    ITEM(2, mnuExportTrack, "トラック(&T)", "&Track", mnuExportTrackClick(sender)),
    ITEM(2, mnuExportWaypoint, "ウェイポイント(&W)", "&Waypoint", mnuExportTrackClick(sender)),
    ITEM(2, mnuExportRoute, "ルート(&R)", "&Route", mnuExportTrackClick(sender)),
    SEPARATOR(1, N1),
    ITEM(1, mnuSaveMap, "地図を保存(&S)...", "&Save Map", mnuSaveMapClick()),
    ITEM(1, mnuFilePrint, "印刷(&P)", "&Print", mnuFilePrintClick()),
    SEPARATOR(1, N2),
    ITEM(1, mnuFileExitItem, "終了(&E)", "E&xit", mnuFileExitItemClick()),

    MENU(0, mnuEdit, "編集(&E)", "&Edit"),
    ITEM(1, mnuEditTrack, "トラック(&T)", "&Track", mnuEditTrackClick()),
    ITEM(1, mnuEditWaypoint, "ウェイポイント(&W)", "&Waypoint", mnuEditWaypointClick()),
    ITEM(1, mnuEditRoute, "ルート(&R)", "&Route", mnuEditRouteClick()),
    SEPARATOR(1, N5),
    ITEM(1, mnuCreateRoute, "ルートの作成(&C)", "&Create Route", mnuCreateRouteClick(), true),
    SEPARATOR(1, N7),
    ITEM(1, mnuCalMap, "地図の校正(&M)", "Calib &Map", mnuCalMapClick()),

    MENU(0, mnuView, "表示(&V)", "&View"),
    ITEM(1, mnuViewAltitude, "高度(&A)", "&Altitude", mnuViewAltitudeClick()),
    ITEM(1, mnuViewTrace, "軌跡トレース(&T)", "&Trace", mnuViewTraceClick(), true),
    ITEM(1, mnuViewAltBar, "高度バー(&L)", "A&lt Bar", mnuViewAltBarClick(), true),
    ITEM(1, mnuViewAltOverlap, "高度オーバーラップ(&V)", "Alt O&verlap", mnuViewAltOverlapClick(),
         true),
    SEPARATOR(1, N6),
    ITEM(1, mnuVIewZoomIn, "Zoom &In", "Zoom &In", mnuVIewZoomInClick()),
    ITEM(1, mnuViewZoomOut, "Zoom &Out", "Zoom &Out", mnuViewZoomOutClick()),
    ITEM(1, mnuViewRefresh, "再描画(&R)", "&Refresh", mnuViewRefreshClick()),

    MENU(0, mnuGPS, "ＧＰＳ(&G)", "&GPS"),
    ITEM(1, mnuGPSDownload, "ダウンロード(&D)", "&Download", mnuGPSDownloadClick()),
    ITEM(1, mnuGPSUpload, "アップロード(&U)", "&Upload", mnuGPSUploadClick()),
    ITEM(1, mnuGPSNMEANavigation, "NMEA 現在位置(&N)", "&NMEA Position",
         mnuGPSNMEANavigationClick(), true),
};

#undef MENU
#undef ITEM
#undef SEPARATOR

// The File menu takes the frame's File; the others stand before the frame's Option, Window and
// Help (group 9).
constexpr int kFileGroup = 0;
constexpr int kDataGroup = 1;

constexpr UiText kDiscardQuestion = {"変更を破棄しますか？", "Discard changing?"};
constexpr UiText kDiscardCaption = {"確認", "confirmation"};

QLabel* MakeAltitudeText(QWidget* parent, const char* name, const QString& text, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(208, top, 50, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->hide();
    return label;
}

}  // namespace

TMDIChild::TMDIChild(MapWindowFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), PickRoute(TfrmSelRoute::Pick) {
    setObjectName(QStringLiteral("MDIChild"));
    setWindowTitle(QStringLiteral("MDI Child"));
    setAttribute(Qt::WA_DeleteOnClose);  // a closed window is destroyed
    // No size of its own: the frame chooses where and how large a new window opens.

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(false);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setGeometry(rect());
    MapImage = new MapImageView(this);
    scrollArea->setWidget(MapImage);

    // The altitude bar lies over the visible part of the map, at its right edge.
    QWidget* client = scrollArea->viewport();
    pbAltitude = new QProgressBar(client);
    pbAltitude->setObjectName(QStringLiteral("pbAltitude"));
    pbAltitude->setOrientation(Qt::Vertical);
    pbAltitude->setTextVisible(false);
    pbAltitude->setRange(0, 100);
    pbAltitude->setGeometry(282, 0, 15, 161);
    pbAltitude->hide();
    stAltMax = MakeAltitudeText(client, "stAltMax", QStringLiteral("10000"), 0);
    stAltMin = MakeAltitudeText(client, "stAltMin", QStringLiteral("0"), 136);
    stAltitude = MakeAltitudeText(client, "stAltitude", QStringLiteral("5000"), 72);

    BuildMenus();

    const QSize picture = MapImage->Picture().Size();
    FMap = std::make_unique<Map>(picture.width(), picture.height());
    // The view draws on the picture from the start; a map file comes later, if ever.
    FMap->Open(MapImage->GetCanvas(), QString());
    FPositionMark = std::make_unique<VXTPositionMark>(MapImage->Picture().Painted(),
                                                      frame_.Settings().TraceMark);
    FData = std::make_unique<PlorixFile>();
    stAltitude->setText(QString());
    FormResize();
}

TMDIChild::~TMDIChild() {
    // The mark and the view hold the picture, which the image owns: they go first.
    FPositionMark.reset();
    FData.reset();
    FMap.reset();
}

void TMDIChild::BuildMenus() {
    QMenu* top = nullptr;
    QMenu* sub = nullptr;
    for (const MenuRow& row : kMenuRows) {
        QMenu* into = row.level == 2 ? sub : top;
        const QString caption = TextOf(row.text);
        if (row.menu) {
            auto* menu = new QMenu(caption, row.level == 0 ? static_cast<QWidget*>(this) : into);
            menu->setObjectName(QString::fromLatin1(row.name));
            menu->menuAction()->setObjectName(QString::fromLatin1(row.name));
            if (row.level == 0) {
                menu->setProperty("GroupIndex", top ? kDataGroup : kFileGroup);
                top = menu;
            } else {
                into->addMenu(menu);
                sub = menu;
            }
            this->*row.menu = menu;
            continue;
        }
        QAction* action = row.item ? into->addAction(caption) : into->addSeparator();
        action->setObjectName(QString::fromLatin1(row.name));
        if (!row.item) continue;
        action->setCheckable(row.checkable);
        this->*row.item = action;
        const Click click = row.click;
        connect(action, &QAction::triggered, this, [this, action, click] {
            // Qt has toggled the mark already; the handler decides, so put it back first.
            if (action->isCheckable()) {
                const QSignalBlocker quiet(action);
                action->setChecked(!action->isChecked());
            }
            click(*this, action);
        });
    }
    // The Edit menu shows whether a map can be calibrated.
    connect(mnuEdit, &QMenu::aboutToShow, this, &TMDIChild::MainMenu1Change);
}

PositionDisplay TMDIChild::PositionOnMap() {
    QPointer<TMDIChild> window(this);
    return PositionDisplay(
        [window](double latitude, double longitude, double altitude, int16_t heading) {
            if (window) window->ShowPosition(latitude, longitude, altitude, heading);
        },
        [window] {
            if (window) window->HidePosition();
        });
}

CalibrationTarget TMDIChild::AsCalibrationTarget() {
    return {this, FMap.get(), FData.get(), [this] { RedrawMap(); }};
}

bool TMDIChild::FormCloseQuery() {
    if (FBusy) return false;
    if (!FModified) return true;
    Message question;
    question.text = TextOf(kDiscardQuestion);
    question.caption = TextOf(kDiscardCaption);
    question.kind = MessageKind::Question;
    question.buttons = MessageButtons::YesNo;
    question.parent = this;
    return ShowMessage(question) != MessageAnswer::No;
}

void TMDIChild::FormClose() {
    if (frame_.IsLast(*this)) frame_.DisableDataButtons();
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMDIChild::FormResize() {
    if (!FMap) return;
    scrollArea->setGeometry(rect());
    if (!FMap->HasMap() && FMap->ZoomLevel() == 0) {
        // The whole client area, without scroll bars: the picture fits it.
        const QSize client = scrollArea->maximumViewportSize();
        MapImage->SetPictureSize(client.width(), client.height());
        MapImage->FitToPicture();
        const QSize picture = MapImage->Picture().Size();
        FMap->SetSize(picture.width(), picture.height());
    }
    RedrawMap();
    if (mnuViewAltBar->isChecked()) LayoutAltitudeBar();
}

void TMDIChild::resizeEvent(QResizeEvent*) {
    FormResize();
}

void TMDIChild::FormPaint() {
    if (mnuViewAltBar->isChecked()) LayoutAltitudeBar();
}

void TMDIChild::paintEvent(QPaintEvent*) {
    FormPaint();
}

void TMDIChild::FormActivate() {
    ShowMapExtent();
    // This window is the current one now, whatever the frame answered while it changed.
    frame_.ShowExtent(ExtentTextH, ExtentTextV);
}

bool TMDIChild::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // Inside the frame the window is wrapped by a sub-window, which says when it is activated.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    &TMDIChild::SubWindowStateChanged, Qt::UniqueConnection);
    }
    return QWidget::event(event);
}

void TMDIChild::SubWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now) {
    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) FormActivate();
}

bool TMDIChild::OpenMapView(const QString& name) {
    bool opened;
    if (name.left(6).compare(QStringLiteral("NONAME"), Qt::CaseInsensitive) == 0) {
        const QSize client = scrollArea->maximumViewportSize();
        MapImage->SetPictureSize(client.width(), client.height());
        opened = FMap->Open(MapImage->GetCanvas(), QString());
    } else {
        opened = FMap->Open(MapImage->GetCanvas(), name);
    }
    // The picture, the extent and the Calib Map item follow the view that was opened.
    RedrawMap();
    return opened;
}

void TMDIChild::MainMenu1Change() {
    if (FMap) mnuCalMap->setEnabled(FMap->HasMap());
}

void TMDIChild::RecreatePositionMark() {
    // Taken off the picture first, so that no stale copy of the old mark stays on it.
    if (FPositionMark) FPositionMark->Erase();
    MapImage->Picture().Pin(QRect());
    FPositionMark = std::make_unique<VXTPositionMark>(MapImage->Picture().Painted(),
                                                      frame_.Settings().TraceMark);
}

void TMDIChild::LayoutAltitudeBar() {
    const QSize client = scrollArea->viewport()->size();
    const int left = client.width() - pbAltitude->width();
    pbAltitude->setGeometry(left, 0, pbAltitude->width(), client.height());
    auto place = [&](QLabel* text, int top) {
        text->move(left - text->width(), top);
        text->raise();
    };
    place(stAltMax, stAltMin->height());
    place(stAltMin, client.height() - stAltMin->height());
    place(stAltitude, client.height() / 2);
    pbAltitude->raise();
}
