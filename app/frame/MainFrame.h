// TfrmMain: the MDI main frame. It hosts the control (Zelnik1, the only way the program reaches
// it), owns the settings object, the replay timer and the transfer and NMEA threads' hand-off to
// the UI thread, and builds the merged menu bar of the active map window.
#pragma once

#include <QMainWindow>
#include <atomic>
#include <cstdint>

#include "app/host/ZelnikHost.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TMDIChild;

class TfrmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TZelnik Zelnik1;

    QMdiArea* mdiArea = nullptr;
    QStatusBar* sbMain = nullptr;
    QLabel* sbPanel1 = nullptr;  // status panels 1 and 2: the active window's extent
    QLabel* sbPanel2 = nullptr;
    QTimer* Timer1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QAction* tbOpenZubdata = nullptr;
    QAction* tbSaveAsZubdata = nullptr;
    QAction* tbDownload = nullptr;
    QAction* tbUpload = nullptr;
    QAction* mnuGPSID = nullptr;
    int FTraceIndex = 0;

    // The open map windows in the MDI area's order.
    QList<TMDIChild*> MapWindows() const;
    TMDIChild* ActiveMapWindow() const;

    TMDIChild* CreateMapWindow(const QString& name);
    void FileNew1Execute();
    void mnuOpenMapClick();
    void HelpAbout1Execute();
    void FileExit1Execute();
    void mnuGPSIDClick();
    void mnuPreferenceClick();
    void Timer1Timer();

    // Transfers: one at a time for the whole program. Answers false when one already runs.
    bool StartDownload(int16_t port, TMDIChild* window, bool tracks, bool waypoints, bool routes);
    bool StartUpload(int16_t port, TMDIChild* window, bool tracks, bool waypoints, bool routes);
    bool TransferRunning() const;
    bool SetNMEAReceiving(bool on);
    bool NMEAReceiving() const;
};

// The one main frame of the program.
extern TfrmMain* frmMain;
