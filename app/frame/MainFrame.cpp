#include "app/frame/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/frame/NmeaFanOut.h"
#include "app/frame/TimeZoneRefresh.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/ui/MessageSink.h"
#include "formats/Utm.h"
#include "platform/CodePage.h"

TfrmMain* frmMain = nullptr;
VXTOption* pOption = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    Build();
    Host(Zelnik1.Create());
}

TfrmMain::TfrmMain(com::IDispatch* control, QWidget* parent) : QMainWindow(parent) {
    Build();
    Host(Zelnik1.Attach(control));
}

TfrmMain::~TfrmMain() {
    // Windows destroyed with the frame must not call back into the part of it that is gone.
    for (QObject* child : mdiArea->findChildren<QObject*>()) child->disconnect(this);
    // Ends the NMEA and transfer threads before the windows and settings they report to are
    // deleted.
    Shutdown();
    // The windows go first, while the settings and the control they may use are still there;
    // closed ones that wait for their deletion too.
    const QList<QMdiSubWindow*> subs = mdiArea->findChildren<QMdiSubWindow*>();
    for (QMdiSubWindow* sub : subs) {
        sub->removeEventFilter(this);
        disconnect(sub, nullptr, this, nullptr);
    }
    qDeleteAll(subs);
    windowListActions_.clear();
    // Comes after the windows because it leaves pOption null.
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::Build() {
    setObjectName("frmMain");
    setWindowTitle("Plorix2");
    setGeometry(236, 186, 544, 409);
    setWindowIcon(QIcon(":/resources/PLORIX_ICON.bmp"));

    // The control's events come on its threads; these only post to the UI thread.
    Zelnik1.OnReceiving = [this](int32_t n, int32_t total) { Zelnik1Receiving(n, total); };
    Zelnik1.OnChangeTransferSpeed = [this](int32_t speed) { Zelnik1ChangeTransferSpeed(speed); };
    Zelnik1.OnNMEAReceived = [this](int16_t valid, double lat, double lon, double alt, int32_t t,
                                    double vel, int16_t dir) {
        Zelnik1NMEAReceived(valid, lat, lon, alt, t, vel, dir);
    };

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { RebuildMenuBar(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    nmea_ = new NmeaFanOut([this](const NmeaFix& fix) { ShowFix(fix); }, this);
    TransferHooks hooks;
    hooks.storeModelID = [](int32_t id) {
        if (pOption) pOption->GPSModelID = id;
    };
    hooks.askProductModel = [this] { return AskProductModel(); };
    hooks.finished = [this](TransferKind kind, TMDIChild* window, const TransferResult& result) {
        TransferFinished(kind, window, result);
    };
    hooks.progress = [this](int32_t n, int32_t total) { emit transferProgress(n, total); };
    hooks.speedChanged = [this](int32_t speed) { emit transferSpeedChanged(speed); };
    transfer_ = new TransferWorker(Zelnik1, std::move(hooks), this);

    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    RebuildMenuBar();
}

void TfrmMain::Host(com::HRESULT created) {
    controlResult_ = created;
    if (!ControlStarted()) return;
    FormCreate();
}

void TfrmMain::FormCreate() {
    if (Zelnik1.GetVersion() < kRequiredControlVersion) {
        Message warning;
        warning.text = "Zelnik.ocx is too old.";
        warning.caption = "Warning";
        warning.kind = MessageKind::Warning;
        warning.parent = this;
        ShowMessage(warning);
    }
    FTraceIndex = 0;
    RefreshTimeZone();
    if (!pOption) pOption = new VXTOption;
    Zelnik1.SetProductID(pOption->GPSModelID);
    Zelnik1.SelectDatumByName(codepage::Cp932ToUtf16(pOption->DatumName));
    SetUTMEllipsoid(Zelnik1.GetMapDatumDeltaA(), Zelnik1.GetMapDatumDeltaF());
    // After the datum: the transfer dialog shows the stored one from its creation on.
    CreateForms();
}

void TfrmMain::FormShow() {
    // The transfer dialog shows the stored datum by itself when it is created.
    FileNew1Execute();
}

void TfrmMain::FormDestroy() {
    // The forms go before the settings and the control they were made with.
    DestroyForms();
    if (!pOption) return;
    delete pOption;  // writes every setting back
    pOption = nullptr;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event at each showing, so shown_ keeps a frame that was hidden and shown
    // again from running FormShow twice.
    if (shown_ || !ControlStarted()) return;
    shown_ = true;
    FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A running transfer keeps the program open, whichever window started it.
    bool refuse = TransferRunning();
    // No window is asked during a transfer, and the questions stop at the first refusal: with
    // three windows and a no from the second, the third is not asked.
    for (TMDIChild* window : MapWindows())
        if (!refuse && !window->FormCloseQuery()) refuse = true;
    if (refuse) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

void TfrmMain::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Timer1->stop();
    // Closed before the reception stops, since fixes can still come in until the control's thread
    // is joined.
    nmea_->Close();
    if (nmeaOn_) {
        Zelnik1.StopNMEAReceiving();  // joins the control's NMEA thread
        Zelnik1.SetBaudRate(9600);
        nmeaOn_ = false;
    }
    // Waits for the thread of a running transfer, whose finished hook is then not called.
    transfer_->Stop();
}

QList<TMDIChild*> TfrmMain::MapWindows() const {
    QList<TMDIChild*> windows;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (auto* window = qobject_cast<TMDIChild*>(sub->widget())) windows.push_back(window);
    return windows;
}

TMDIChild* TfrmMain::ActiveMapWindow() const {
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    // Qt has no active sub window while a window outside the MDI area is active; the current one
    // still tells which map is meant.
    if (!sub) sub = mdiArea->currentSubWindow();
    return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}
