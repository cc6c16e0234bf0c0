// The frame's menus, tool bar and status bar, their captions, and the merged menu bar.
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/frame/FrameCaptions.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ToolIcons.h"
#include "app/mapwindow/MDIChild.h"
#include "app/ui/Hint.h"

namespace {

// The caption of `name` in the system's language.
QString CaptionOf(const char* name) {
    // A name missing from the table gives an empty caption rather than an error, so a mistyped
    // name shows up as a blank item.
    const FrameCaption* c = FindFrameCaption(name);
    return c ? TextOf(c->text) : QString();
}

// A menu item shows the shortcut of the action it runs; the shortcut itself belongs to the
// action alone, so that it works whichever File menu the bar shows.
void SetItemText(QAction* item, const QString& text, const QAction* action) {
    // Qt draws what follows a tab in the menu's shortcut column. FileNew1 in English becomes
    // "&New", a tab and "Ctrl+N"; an action without a shortcut leaves the text as it is.
    QString shown = text;
    if (action && !action->shortcut().isEmpty())
        shown += '\t' + action->shortcut().toString(QKeySequence::NativeText);
    item->setText(shown);
}

}  // namespace

// Must run before BuildMenus, which copies the icons, the shortcut texts and the action pointers
// made here.
void TfrmMain::BuildActions() {
    auto action = [this](const char* name, auto handler) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);  // its shortcut works while any window of the frame is active
        return a;
    };
    FileNew1 = action("FileNew1", [this] { FileNew1Execute(); });
    FileNew1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FileNew1->setIcon(ToolIcon(ToolImage::FileNew));
    FileExit1 = action("FileExit1", [this] { FileExit1Execute(); });
    HelpAbout1 = action("HelpAbout1", [this] { HelpAbout1Execute(); });
    WindowCascade1 = action("WindowCascade1", [this] { mdiArea->cascadeSubWindows(); });
    WindowCascade1->setIcon(ToolIcon(ToolImage::Cascade));
    // True lays the windows out as full-width rows, false as full-height columns.
    WindowTileHorizontal1 = action("WindowTileHorizontal1", [this] { TileWindows(true); });
    WindowTileHorizontal1->setIcon(ToolIcon(ToolImage::TileHorizontal));
    WindowTileVertical1 = action("WindowTileVertical1", [this] { TileWindows(false); });
    WindowTileVertical1->setIcon(ToolIcon(ToolImage::TileVertical));
    WindowMinimizeAll1 = action("WindowMinimizeAll1", [this] {
        for (QMdiSubWindow* sub : mdiArea->subWindowList()) sub->showMinimized();
    });
    WindowArrangeAll1 = action("WindowArrangeAll1", [this] { ArrangeIcons(); });
}

// Makes the frame's own menus but does not put them on the bar; RebuildMenuBar does that, and may
// show a map window's File menu in place of this one.
void TfrmMain::BuildMenus() {
    auto menu = [this](const char* name) {
        auto* m = new QMenu(CaptionOf(name), this);
        m->setObjectName(name);
        return m;
    };
    // Makes an action of its own for the menu, separate from the shared action `runs`. Icon and
    // shortcut text are copied once, so a later change to the shared action does not reach the
    // item. A null `runs` is allowed for commands that have no shared action.
    auto item = [this](QMenu* in, const char* name, QAction* runs, auto handler) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        if (runs) a->setIcon(runs->icon());
        SetItemText(a, CaptionOf(name), runs);
        connect(a, &QAction::triggered, this, handler);
        in->addAction(a);
        return a;
    };
    // Copies the action pointer when the menu is built, so the action must already exist by then.
    auto runs = [](QAction* action) { return [action] { action->trigger(); }; };

    mnuFile = menu("mnuFile");
    mnuFileNewItem = item(mnuFile, "mnuFileNewItem", FileNew1, runs(FileNew1));
    mnuOpenMap = item(mnuFile, "mnuOpenMap", nullptr, [this] { mnuOpenMapClick(); });
    mnuOpenMap->setIcon(ToolIcon(ToolImage::OpenMap));
    N1 = mnuFile->addSeparator();
    N1->setObjectName("N1");
    mnuFileExitItem = item(mnuFile, "mnuFileExitItem", FileExit1, runs(FileExit1));

    mnuOption = menu("mnuOption");
    mnuPreference = item(mnuOption, "mnuPreference", nullptr, [this] { mnuPreferenceClick(); });

    // These fixed items stay; RebuildWindowMenu appends the list of open windows below them.
    mnuWindow = menu("mnuWindow");
    WindowCascadeItem = item(mnuWindow, "WindowCascadeItem", WindowCascade1, runs(WindowCascade1));
    WindowTileItem =
        item(mnuWindow, "WindowTileItem", WindowTileHorizontal1, runs(WindowTileHorizontal1));
    WindowTileItem2 =
        item(mnuWindow, "WindowTileItem2", WindowTileVertical1, runs(WindowTileVertical1));
    WindowMinimizeItem =
        item(mnuWindow, "WindowMinimizeItem", WindowMinimizeAll1, runs(WindowMinimizeAll1));
    WindowArrangeItem =
        item(mnuWindow, "WindowArrangeItem", WindowArrangeAll1, runs(WindowArrangeAll1));

    mnuHelp = menu("mnuHelp");
    mnuGPSID = item(mnuHelp, "mnuGPSID", nullptr, [this] { mnuGPSIDClick(); });
    mnuHelpAboutItem = item(mnuHelp, "mnuHelpAboutItem", HelpAbout1, runs(HelpAbout1));
}

void TfrmMain::BuildToolBar() {
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName("ToolBar2");
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize(QSize(22, 22));
    ToolBar2->setFixedHeight(30);
    ToolBar2->setContentsMargins(5, 0, 0, 0);
    // Keeps the bar out of the frame's context menu, where it could otherwise be hidden.
    ToolBar2->toggleViewAction()->setVisible(false);
    addToolBar(ToolBar2);

    // The name and the hint go on both the action and the widget the bar makes for it. That widget
    // exists only after addAction, so the order matters.
    auto button = [this](const char* name, ToolImage image, auto handler) {
        auto* a = new QAction(ToolIcon(image), QString(), this);
        a->setObjectName(name);
        SetHint(a, CaptionOf(name));
        connect(a, &QAction::triggered, this, handler);
        ToolBar2->addAction(a);
        if (QWidget* w = ToolBar2->widgetForAction(a)) {
            w->setObjectName(name);
            SetHint(w, CaptionOf(name));
        }
        return a;
    };
    // A gap is an empty widget 8 pixels wide, not a Qt separator, so no line is drawn.
    auto separator = [this](const char* name) {
        auto* gap = new QWidget(ToolBar2);
        gap->setObjectName(name);
        gap->setFixedWidth(8);
        ToolBar2->addWidget(gap);
    };
    // The lambdas look up the shared action at the click, unlike the menu items, which hold a copy
    // of the pointer.
    tbFileNew = button("tbFileNew", ToolImage::FileNew, [this] { FileNew1->trigger(); });
    tbOpenMap = button("tbOpenMap", ToolImage::OpenMap, [this] { mnuOpenMapClick(); });
    separator("ToolButton3");
    tbOpenZubdata = button("tbOpenZubdata", ToolImage::OpenData, [this] { tbOpenZubdataClick(); });
    tbSaveAsZubdata =
        button("tbSaveAsZubdata", ToolImage::SaveData, [this] { tbSaveAsZubdataClick(); });
    separator("ToolButton7");
    tbDownload = button("tbDownload", ToolImage::Download, [this] { tbDownloadClick(); });
    tbUpload = button("tbUpload", ToolImage::Upload, [this] { tbUploadClick(); });
    separator("ToolButton2");
    tbCascade = button("tbCascade", ToolImage::Cascade, [this] { WindowCascade1->trigger(); });
    tbArrangeH = button("tbArrangeH", ToolImage::TileHorizontal,
                        [this] { WindowTileHorizontal1->trigger(); });
    tbArrangeV =
        button("tbArrangeV", ToolImage::TileVertical, [this] { WindowTileVertical1->trigger(); });
    // No map window is open yet, so the four data buttons start disabled.
    for (QAction* a : {tbOpenZubdata, tbSaveAsZubdata, tbDownload, tbUpload}) a->setEnabled(false);
}

void TfrmMain::BuildStatusBar() {
    sbMain = new QStatusBar(this);
    sbMain->setObjectName("sbMain");
    setStatusBar(sbMain);
    // Permanent labels stay visible at the right end, while a temporary message covers those added
    // with addWidget.
    auto panel = [this](const char* name, int width, bool permanent) {
        auto* label = new QLabel(sbMain);
        label->setObjectName(name);
        // At least the panel's width, wider when an extent needs it ("V=20035.18km").
        label->setMinimumWidth(width);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (permanent)
            sbMain->addPermanentWidget(label);
        else
            sbMain->addWidget(label);
        return label;
    };
    // Panel 0 is where hints show (status tips of the menus and tool buttons).
    sbPanel0 = panel("sbPanel0", 300, false);
    sbPanel1 = panel("sbPanel1", 80, true);
    sbPanel2 = panel("sbPanel2", 80, true);
}

// Builds the bar anew for the active map window: File, Edit, View, GPS, Option, Window, Help, or
// without a window just File, Option, Window, Help. Clearing the bar does not delete the menus,
// which belong to the frame or to their map window.
void TfrmMain::RebuildMenuBar() {
    if (shutDown_) return;  // the windows are hidden and go with the frame
    QMenuBar* bar = menuBar();
    bar->clear();
    TMDIChild* window = ActiveMapWindow();
    // The window's File menu replaces the frame's, so the bar never shows two.
    bar->addMenu(window && window->mnuFile ? window->mnuFile : mnuFile);
    if (window)
        for (QMenu* m : {window->mnuEdit, window->mnuView, window->mnuGPS})
            if (m) bar->addMenu(m);
    bar->addMenu(mnuOption);
    bar->addMenu(mnuWindow);
    bar->addMenu(mnuHelp);
    RebuildWindowMenu();
    // Comes with each rebuild because the transfer buttons follow the active window, which may
    // have changed.
    UpdateGpsCommands();
}

// The list's actions have no parent: the list changes while Qt walks the frame's children
// (hiding them), which must not see children come and go.
void TfrmMain::RebuildWindowMenu() {
    // Destroying the actions also takes them out of mnuWindow; nothing else removes the old
    // entries, so they must go before new ones are added.
    windowListActions_.clear();
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList();
    // Without windows there is no separator either, and the menu ends with its fixed items.
    if (subs.isEmpty()) return;
    auto separator = std::make_unique<QAction>();
    separator->setSeparator(true);
    mnuWindow->addAction(separator.get());
    windowListActions_.push_back(std::move(separator));
    QMdiSubWindow* current = mdiArea->currentSubWindow();
    for (qsizetype i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        // The first window shows as "&1 NONAME1". The title is filled in last, so a percent sign
        // in a file name is not taken for a placeholder.
        auto a =
            std::make_unique<QAction>(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == current);
        // The entry holds a plain pointer to its sub-window and must not outlive it; closing or
        // destroying a sub-window posts a rebuild.
        connect(a.get(), &QAction::triggered, this,
                [this, sub] { mdiArea->setActiveSubWindow(sub); });
        mnuWindow->addAction(a.get());
        windowListActions_.push_back(std::move(a));
    }
}

void TfrmMain::WindowListChanged() {
    if (MapWindows().isEmpty()) {
        // The last map window has closed: nothing is left for the data buttons to act on.
        for (QAction* a : {tbOpenZubdata, tbSaveAsZubdata}) a->setEnabled(false);
    }
    // Also settles the download and upload buttons, through UpdateGpsCommands.
    RebuildMenuBar();
}

// Works everything out from the present state and toggles nothing, so it can be called at any time
// and as often as needed. It has to follow each change of that state: a transfer starting or
// ending, live positions going on or off, another active window.
void TfrmMain::UpdateGpsCommands() {
    const bool free = !TransferRunning();
    // Live positions keep the receiver busy: no identification and no transfer meanwhile.
    mnuGPSID->setEnabled(free && !nmeaOn_);
    for (TMDIChild* window : MapWindows()) {
        const bool transfers = window->TransfersAllowed();
        for (QAction* a : {window->mnuGPSDownload, window->mnuGPSUpload})
            if (a) a->setEnabled(transfers);
        if (QAction* nmea = window->mnuGPSNMEANavigation) {
            // The link serves a transfer or live positions, never both at once.
            nmea->setEnabled(free && !window->FBusy);
            // There is one receiver: every window shows whether it reports positions.
            nmea->setChecked(nmeaOn_);
        }
    }
    // A tool button runs the active window's command: enabled exactly when its menu item is.
    TMDIChild* active = ActiveMapWindow();
    auto itemEnabled = [](const QAction* item) { return item && item->isEnabled(); };
    // Must come after the loop, because it reads the enabled state the loop has just given the
    // menu items.
    tbDownload->setEnabled(active && itemEnabled(active->mnuGPSDownload));
    tbUpload->setEnabled(active && itemEnabled(active->mnuGPSUpload));
}

// Shares the area evenly among the windows that are not minimized; minimized ones stay where they
// are, and with none to place nothing happens.
void TfrmMain::TileWindows(bool horizontal) {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (!sub->isMinimized()) subs.push_back(sub);
    if (subs.isEmpty()) return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // A maximized window has to return to its normal state before a geometry of its own can
        // take effect.
        subs[i]->showNormal();
        if (horizontal) {
            // Multiplying before dividing lets each strip start where the last one ended and the
            // final one reach the edge. A height of 100 for three windows gives tops 0, 33 and 66
            // and heights 33, 33 and 34.
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            subs[i]->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            subs[i]->setGeometry(left, 0, right - left, area.height());
        }
    }
}

// Lines the minimized windows up from the bottom left corner, row by row upwards; the others are
// skipped.
void TfrmMain::ArrangeIcons() {
    const QRect area = mdiArea->viewport()->rect();
    int x = 0;
    // y is the bottom edge of the current row, so each window is placed its own height above it.
    int y = area.height();
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        // The test for x > 0 lets a window wider than the area keep a row to itself instead of
        // leaving an empty row below it. In an area of 500 by 400, windows of 200 by 30 go to (0,
        // 370) and (200, 370); the third would end at 600, so it starts a new row at (0, 340).
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}
