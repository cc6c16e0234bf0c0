// TfrmMain: the MDI main frame. It hosts the control (Zelnik1, the only way the program reaches
// it), owns the settings object, the replay timer and the transfer and NMEA threads' hand-off to
// the UI thread, and builds the merged menu bar of the active map window.
//
// One class in several files by role:
//   MainFrame.cpp      creation, start-up with the control, showing, closing, the windows
//   FrameMenus.cpp     menus, tool bar, status bar, captions, menu merging, command states
//   FrameCommands.cpp  new window, open map, about, exit, GPS ID, preferences, replay
//   FrameGps.cpp       transfers, NMEA reception and the control's events
// Everything here runs on the UI thread unless it says otherwise.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/frame/TransferThreads.h"
#include "app/host/ZelnikHost.h"
#include "app/mapwindow/MapWindowFrame.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class NmeaFanOut;
struct NmeaFix;
class TAboutBox;
class TMDIChild;
class TfrmMessage;
class TfrmModelID;

// What the open-map command asks the file dialog; the answer is the chosen path, empty for
// Cancel. Tests answer without a window.
struct OpenFileRequest {
    QString folder;
    QString title;
    QString fileName;
    QString filter;
};
using OpenFileChooser = std::function<QString(QWidget* parent, const OpenFileRequest& request)>;

class TfrmMain : public QMainWindow, public MapWindowFrame {
    Q_OBJECT

  public:
    // The version of the control the program needs at least.
    static constexpr int32_t kRequiredControlVersion = 0x20001;

    // Creates the control by class id through the registry. When it is not registered the
    // frame stays without control: ControlStarted() is false and nothing else is set up.
    explicit TfrmMain(QWidget* parent = nullptr);
    // Hosts a control made elsewhere (tests make theirs directly).
    explicit TfrmMain(com::IDispatch* control, QWidget* parent = nullptr);
    // Shutdown(), then the windows, then the settings (written back) and the control.
    ~TfrmMain() override;

    TZelnik Zelnik1;
    bool ControlStarted() const { return controlResult_ == com::S_OK; }
    com::HRESULT ControlResult() const { return controlResult_; }

    QMdiArea* mdiArea = nullptr;
    QStatusBar* sbMain = nullptr;
    QLabel* sbPanel0 = nullptr;  // status panel 0 (hints show over it)
    QLabel* sbPanel1 = nullptr;  // status panels 1 and 2: the active window's extent
    QLabel* sbPanel2 = nullptr;
    QTimer* Timer1 = nullptr;
    QToolBar* ToolBar2 = nullptr;

    // Menus of the frame: File is group 0 (a map window's File replaces it), Option, Window
    // and Help are group 9 (they stay).
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNewItem = nullptr;
    QAction* mnuOpenMap = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuFileExitItem = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuPreference = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowTileItem2 = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuGPSID = nullptr;
    QAction* mnuHelpAboutItem = nullptr;

    // Actions (ActionList1); the menu items and tool buttons trigger them.
    QAction* FileNew1 = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* HelpAbout1 = nullptr;
    QAction* WindowCascade1 = nullptr;
    QAction* WindowTileHorizontal1 = nullptr;
    QAction* WindowTileVertical1 = nullptr;
    QAction* WindowMinimizeAll1 = nullptr;
    QAction* WindowArrangeAll1 = nullptr;

    // Tool buttons, in order; the QToolButton widgets carry the same object names.
    QAction* tbFileNew = nullptr;
    QAction* tbOpenMap = nullptr;
    QAction* tbOpenZubdata = nullptr;
    QAction* tbSaveAsZubdata = nullptr;
    QAction* tbDownload = nullptr;
    QAction* tbUpload = nullptr;
    QAction* tbCascade = nullptr;
    QAction* tbArrangeH = nullptr;
    QAction* tbArrangeV = nullptr;

    // The open-map command's file dialog; when empty, the program's own (app/ui/FileDialog.h).
    OpenFileChooser OpenDialog1;

    // The forms made with the frame (once its control runs), in the program's order; the map
    // windows reuse theirs. All go with the frame.
    TAboutBox* AboutBox = nullptr;
    TfrmModelID* frmModelID = nullptr;
    TfrmMessage* frmMessage = nullptr;

    int FTraceIndex = 0;

    // The open map windows in the MDI area's order.
    QList<TMDIChild*> MapWindows() const;
    TMDIChild* ActiveMapWindow() const;

    // A new map window named `name` (a map file, or "NONAME..." for none). A map whose picture
    // cannot be read gets no window (null) and an error message; one whose calibration cannot
    // be read opens with the message.
    TMDIChild* CreateMapWindow(const QString& name);
    void FileNew1Execute();
    void mnuOpenMapClick();
    void HelpAbout1Execute();
    void FileExit1Execute();
    void mnuGPSIDClick();
    void mnuPreferenceClick();
    void tbOpenZubdataClick();
    void tbSaveAsZubdataClick();
    void tbDownloadClick();
    void tbUploadClick();
    void Timer1Timer();

    // Transfers: one at a time for the whole program. Answers false when one already runs.
    bool StartDownload(int16_t port, TMDIChild* window, bool tracks, bool waypoints, bool routes);
    bool StartUpload(int16_t port, TMDIChild* window, bool tracks, bool waypoints, bool routes);
    bool TransferRunning() const;
    // The status window's Cancel: the running transfer ends, the kinds still to come are
    // skipped, and its completion runs as usual.
    void AbortTransfer();
    // Turns live positions on or off. A start whose port does not open says so and answers
    // false, with live positions off.
    bool SetNMEAReceiving(bool on) override;
    bool NMEAReceiving() const override { return nmeaOn_; }

    // The control's events; they run on the control's threads and only post to this one.
    void Zelnik1Receiving(int32_t nReceived, int32_t nTotal);
    void Zelnik1ChangeTransferSpeed(int32_t newSpeed);
    void Zelnik1NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t t,
                             double vel, int16_t dir);

    // Stops NMEA reception and ends a running transfer (joining its thread); afterwards no
    // event of the control reaches a window. Runs when the frame closes and before it is
    // destroyed; a second call does nothing.
    void Shutdown();

    // Brings the menu bar, the Window menu and the GPS commands up to date with the windows.
    void RebuildMenuBar();
    void UpdateGpsCommands() override;

    // ---- What the map windows reach of the frame ----
    VXTOption& Settings() override;
    TZelnik* Control() override;
    const MapWindowForms& Forms() override { return forms_; }
    double MapDatumDeltaA() override;
    bool IsCurrent(const TMDIChild& window) override;
    bool IsLast(const TMDIChild& window) override;
    void ShowExtent(const QString& horizontal, const QString& vertical) override;
    void DisableDataButtons() override;
    void NewWindow() override { FileNew1Execute(); }
    void OpenMap() override { mnuOpenMapClick(); }
    void Exit() override { FileExit1Execute(); }
    bool ToggleReplay() override;
    bool MayStartTransfer() override { return ControlStarted() && !TransferRunning(); }
    bool StartTransfer(bool download, int16_t port, TMDIChild& window, bool tracks, bool waypoints,
                       bool routes) override;
    void DisableGpsId() override;

  signals:
    // Progress of the running transfer, on the UI thread (the status window shows them).
    void transferProgress(int received, int total);
    void transferSpeedChanged(int speed);
    // A live position as it was handed to every window, in the selected datum.
    void positionShown(double latitude, double longitude, double altitude, int heading);
    // A transfer's completion has run (after the window's DownloadFinished / UploadFinished).
    void transferCompleted(TMDIChild* window, bool upload, const TransferResult& result);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Host(com::HRESULT created);
    void FormCreate();
    void CreateForms();
    void DestroyForms();
    void FormShow();
    void FormDestroy();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RebuildWindowMenu();
    void WindowListChanged();
    void PostWindowListChanged();
    void TileWindows(bool horizontal);
    void ArrangeIcons();
    void ShowFix(const NmeaFix& fix);
    void StopNMEA();
    int32_t AskProductModel();
    void TransferFinished(TransferKind kind, TMDIChild* window, const TransferResult& result);
    bool RunTransfer(TransferKind kind, int16_t port, TMDIChild* window, bool tracks,
                     bool waypoints, bool routes);

    com::HRESULT controlResult_ = com::E_FAIL;
    bool shown_ = false;
    bool shutDown_ = false;
    bool nmeaOn_ = false;
    std::vector<std::unique_ptr<QAction>> windowListActions_;
    NmeaFanOut* nmea_ = nullptr;
    TransferWorker* transfer_ = nullptr;
    MapWindowForms forms_;
};

// The one main frame of the program.
extern TfrmMain* frmMain;
// The program's one settings object, from the main frame's creation to its destruction.
extern VXTOption* pOption;
