// The frame's own commands: new map window, open map, about, exit, GPS ID, preferences,
// the data tool buttons and the replay clock.
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/dialogs/AboutBox.h"
#include "app/dialogs/PreferenceGlue.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Replay.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/ModelID.h"
#include "app/ui/ErrorMessage.h"
#include "app/ui/FileDialog.h"
#include "app/ui/FloatText.h"
#include "app/ui/SjisText.h"

namespace {

constexpr int kAccessDenied = 5;

// A cancelled dialog gives an empty string, which the caller takes as "do nothing".
QString ChooseFile(QWidget* parent, const OpenFileRequest& request) {
    FileDialog dialog(FileDialogMode::Open);
    dialog.Title = request.title;
    dialog.InitialDir = FolderForDialog(request.folder);
    dialog.FileName = request.fileName;
    dialog.Filter = ParseFileFilters(request.filter);
    return dialog.Execute(parent) ? dialog.FileName : QString();
}

}  // namespace

// The name counts the open map windows: with two open, the new one is NONAME3.
void TfrmMain::FileNew1Execute() {
    CreateMapWindow(QStringLiteral("NONAME%1").arg(MapWindows().size() + 1));
    tbOpenZubdata->setEnabled(true);
    tbSaveAsZubdata->setEnabled(true);
    UpdateGpsCommands();
}

// Answers the new window, or null when its picture could not be read. The window belongs to its
// sub-window, so deleting the sub-window deletes both, and closing it does the same through
// WA_DeleteOnClose.
TMDIChild* TfrmMain::CreateMapWindow(const QString& name) {
    auto* window = new TMDIChild(*this);
    // The window may have put itself into the frame already.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub) sub = mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    window->setWindowTitle(name);
    // A window that was given no size of its own gets three quarters of the area, but at least 200
    // by 150: an area of 1000 by 800 gives 750 by 600.
    if (!window->testAttribute(Qt::WA_Resized)) {
        const QSize area = mdiArea->viewport()->size();
        sub->resize(std::max(200, area.width() * 3 / 4), std::max(150, area.height() * 3 / 4));
    }
    // Closed or deleted: the list has changed once the event that did it is over.
    sub->installEventFilter(this);
    connect(sub, &QObject::destroyed, this, [this] { PostWindowListChanged(); });
    connect(window, &QWidget::windowTitleChanged, this, [this] { RebuildWindowMenu(); });
    sub->show();
    const bool opened = window->OpenMapView(name);
    // Copied now because the window and its FMap are gone after the delete below, while the
    // message still needs the text.
    const QString reason = window->FMap->LastError();
    if (!opened && window->FMap->BasePicture().isNull()) {
        // A map whose picture cannot be read gets no window; it goes before it is ever drawn.
        delete sub;
        // The update posted by the deletion waits for the event loop; this one puts the bar right
        // before the message appears.
        RebuildMenuBar();
        TMDIChild::ShowMapNotOpened(this, reason);
        return nullptr;
    }
    mdiArea->setActiveSubWindow(sub);
    RebuildMenuBar();
    // The picture stands, but its calibration was not read.
    if (!opened) TMDIChild::ShowMapNotOpened(window, reason);
    return window;
}

// Queued, because the sub-window is still in the area's list while its close event runs. Several
// posts for one window do no harm, since the list is rebuilt from scratch, and a post still
// waiting when the frame is destroyed is dropped.
void TfrmMain::PostWindowListChanged() {
    QMetaObject::invokeMethod(
        this, [this] { WindowListChanged(); }, Qt::QueuedConnection);
}

// Only watches: the close event goes on to its sub-window. If the close is refused, the rebuild
// simply finds the same list.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && qobject_cast<QMdiSubWindow*>(watched))
        PostWindowListChanged();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::mnuOpenMapClick() {
    if (!pOption) return;
    OpenFileRequest request;
    request.folder = SjisToQString(pOption->MapPath);
    request.title = "Open Map";
    request.fileName = "*.dat";
    request.filter = "MAP file|*.bmp|All files|*.*";
    // OpenDialog1, when set, takes the place of the built-in dialog; from either one an empty path
    // means cancelled.
    const QString path = OpenDialog1 ? OpenDialog1(this, request) : ChooseFile(this, request);
    if (path.isEmpty()) return;
    // Keeps the folder with its final slash: "/maps/a.dat" gives "/maps/". It is stored before the
    // map is opened, so a map that fails to open still changes the folder offered next time.
    pOption->SetMapPath(QStringToSjis(path.left(path.lastIndexOf('/') + 1)));
    if (!CreateMapWindow(path)) return;
    tbOpenZubdata->setEnabled(true);
    tbSaveAsZubdata->setEnabled(true);
}

void TfrmMain::HelpAbout1Execute() {
    if (AboutBox) AboutBox->exec();
}

void TfrmMain::FileExit1Execute() {
    close();
}

void TfrmMain::mnuGPSIDClick() {
    // The link serves one operation at a time.
    if (!pOption || !frmModelID || TransferRunning()) return;
    TfrmModelID& dialog = *frmModelID;
    Zelnik1.SetCommPort(static_cast<int16_t>(pOption->GetCommPort()));
    // -1 marks "no answer": an id still at -1 after the call is reported as an error, and the
    // stored GPSModelID keeps its old value.
    int32_t id = -1;
    int32_t version = -1;
    const std::u16string description = Zelnik1.ReadProductID(id, version);
    if (id == -1) {
        ShowErrorMessage(Zelnik1.GetErrorCode() == kAccessDenied ? ERR_CANT_OPEN_PORT
                                                                 : ERR_NO_RESPONSE);
        return;
    }
    pOption->GPSModelID = id;
    dialog.stModelID->setText(QString::number(id));
    // The version comes in hundredths, so 250 stands for 2.5.
    dialog.stVersion->setText(QString::fromStdString(FloatToStr(version * 0.01)));
    dialog.stDescription->setText(QString::fromStdU16String(description));
    dialog.exec();
}

void TfrmMain::mnuPreferenceClick() {
    const PreferenceDialogRunner& run = CurrentPreferenceDialogRunner();
    if (!pOption || !run) return;
    const PreferenceAnswer answer = run(this, *pOption);
    // The dialog ran a loop of its own: the settings may be gone if the program ended meanwhile.
    if (!pOption || !ApplyPreferenceAnswer(answer, *pOption)) return;
    // Reached only when the answer was applied; every open map then remakes its position mark
    // before it is redrawn.
    for (TMDIChild* window : MapWindows()) {
        window->RecreatePositionMark();
        window->RedrawMap();
    }
}

// Like the three handlers after it, passes the click to the active map window and does nothing
// when there is none.
void TfrmMain::tbOpenZubdataClick() {
    if (TMDIChild* window = ActiveMapWindow()) window->mnuOpenClick();
}

void TfrmMain::tbSaveAsZubdataClick() {
    if (TMDIChild* window = ActiveMapWindow()) window->mnuSaveAsClick();
}

void TfrmMain::tbDownloadClick() {
    if (TMDIChild* window = ActiveMapWindow()) window->mnuGPSDownloadClick();
}

void TfrmMain::tbUploadClick() {
    if (TMDIChild* window = ActiveMapWindow()) window->mnuGPSUploadClick();
}

// Answers the new state: true when the replay now runs. The index goes back to 0 on stopping as
// well as on starting, so a replay begins at the first point and does not resume.
bool TfrmMain::ToggleReplay() {
    const bool running = Timer1->isActive();
    FTraceIndex = 0;
    if (running)
        Timer1->stop();
    else
        Timer1->start();
    return !running;
}

void TfrmMain::Timer1Timer() {
    // The list is taken once per tick so that the index i means the same window throughout the
    // tick.
    const QList<TMDIChild*> windows = MapWindows();
    const bool anyLeft = ReplayTick(int(windows.size()), FTraceIndex, [&](int i, int point) {
        TMDIChild* window = windows[i];
        // A window whose TraceStep answers false has its trace item unchecked; when ReplayTick
        // finds no window left, the timer stops itself.
        if (window->TraceStep(point)) return true;
        if (window->mnuViewTrace) window->mnuViewTrace->setChecked(false);
        return false;
    });
    if (!anyLeft) Timer1->stop();
}
