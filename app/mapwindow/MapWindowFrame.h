// What a map window reaches of the frame that holds it: the program's settings and control, the
// forms every window reuses, the frame's status panels and tool buttons, the frame's commands a
// window's menus run, and the program's one receiver link. The program's main frame is one;
// tests make their own. A window is given its frame when it is made.
#pragma once

#include <QString>
#include <cstdint>

class TMDIChild;
class TZelnik;
class VXTOption;
class TfrmAltView;
class TfrmCalMap;
class TfrmEditRoute;
class TfrmEditTrack;
class TfrmEditWaypoint;
class TfrmEditWaypointUTM;
class TfrmTransferControl;
class TfrmTransferStatus;

// The forms the frame makes once and every map window reuses; each use loads them from the
// window. The progress window hands its Cancel on to the frame and shows the frame's progress.
struct MapWindowForms {
    TfrmEditWaypoint* editWaypoint = nullptr;
    TfrmEditWaypointUTM* editWaypointUTM = nullptr;
    TfrmEditRoute* editRoute = nullptr;
    TfrmEditTrack* editTrack = nullptr;
    TfrmAltView* altView = nullptr;
    TfrmCalMap* calMap = nullptr;
    TfrmTransferControl* transferControl = nullptr;
    TfrmTransferStatus* transferStatus = nullptr;
};

class MapWindowFrame {
  public:
    virtual ~MapWindowFrame() = default;

    // ---- What the frame holds for every window ----
    // The program's one settings object.
    virtual VXTOption& Settings() = 0;
    // The hosted control; null when the frame hosts none.
    virtual TZelnik* Control() = 0;
    virtual const MapWindowForms& Forms() = 0;
    // The selected datum's semi-major axis difference; 0 without a control.
    virtual double MapDatumDeltaA() = 0;

    // ---- The frame's view of its windows ----
    // The frame's current map window (the one its menus and status bar belong to).
    virtual bool IsCurrent(const TMDIChild& window) = 0;
    // The frame holds this window and no other.
    virtual bool IsLast(const TMDIChild& window) = 0;
    // Status panels 1 and 2.
    virtual void ShowExtent(const QString& horizontal, const QString& vertical) = 0;
    // tbOpenZubdata, tbSaveAsZubdata, tbDownload, tbUpload.
    virtual void DisableDataButtons() = 0;

    // ---- The frame's commands in a window's menus ----
    virtual void NewWindow() = 0;
    virtual void OpenMap() = 0;
    // Closes the program (the frame asks every window).
    virtual void Exit() = 0;
    // Starts the replay of every window's tracks from their first points, or stops it; answers
    // whether it runs now.
    virtual bool ToggleReplay() = 0;

    // ---- The receiver: one transfer or live reception for the whole program ----
    // A transfer may start now: the control is hosted and no transfer runs.
    virtual bool MayStartTransfer() = 0;
    // Starts the download or upload thread for `window`; false when it could not start.
    virtual bool StartTransfer(bool download, int16_t port, TMDIChild& window, bool tracks,
                               bool waypoints, bool routes) = 0;
    // The frame's GPS ID command waits while a window prepares its transfer.
    virtual void DisableGpsId() = 0;
    // Brings every window's GPS commands (and the frame's) up to date.
    virtual void UpdateGpsCommands() = 0;
    virtual bool NMEAReceiving() const = 0;
    // Turns the program's live positions on or off.
    virtual bool SetNMEAReceiving(bool on) = 0;
};
