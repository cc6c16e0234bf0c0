// Transfers, NMEA reception and the control's events. The events run on the control's threads
// and only hand their values over; everything that touches a window runs on the UI thread.
#include <QPointer>

#include "app/frame/MainFrame.h"
#include "app/frame/NmeaFanOut.h"
#include "app/frame/TimeZoneRefresh.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/SelPID.h"
#include "app/ui/ErrorMessage.h"

bool TfrmMain::StartDownload(int16_t port, TMDIChild* window, bool tracks, bool waypoints,
                             bool routes) {
    return RunTransfer(TransferKind::Download, port, window, tracks, waypoints, routes);
}

bool TfrmMain::StartUpload(int16_t port, TMDIChild* window, bool tracks, bool waypoints,
                           bool routes) {
    return RunTransfer(TransferKind::Upload, port, window, tracks, waypoints, routes);
}

bool TfrmMain::StartTransfer(bool download, int16_t port, TMDIChild& window, bool tracks,
                             bool waypoints, bool routes) {
    return download ? StartDownload(port, &window, tracks, waypoints, routes)
                    : StartUpload(port, &window, tracks, waypoints, routes);
}

void TfrmMain::DisableGpsId() {
    mnuGPSID->setEnabled(false);
}

bool TfrmMain::RunTransfer(TransferKind kind, int16_t port, TMDIChild* window, bool tracks,
                           bool waypoints, bool routes) {
    if (!ControlStarted() || shutDown_ || TransferRunning()) return false;
    if (kind == TransferKind::Download) RefreshTimeZone();
    TransferParams params;
    params.port = port;
    // NMEA reception has set the control to 4800 baud; the receiver's link starts at 9600.
    if (nmeaOn_) params.baudRate = 9600;
    params.tracks = tracks;
    params.waypoints = waypoints;
    params.routes = routes;
    if (!transfer_->Start(kind, params, window)) return false;
    UpdateGpsCommands();
    return true;
}

bool TfrmMain::TransferRunning() const {
    return transfer_->Running();
}

void TfrmMain::AbortTransfer() {
    transfer_->RequestAbort();
}

void TfrmMain::TransferFinished(TransferKind kind, TMDIChild* window,
                                const TransferResult& result) {
    // The link is free again for every window; the window's own completion comes last.
    UpdateGpsCommands();
    const bool upload = kind == TransferKind::Upload;
    if (window) {
        if (upload) {
            window->UploadFinished(result.success, result);
        } else {
            window->DownloadFinished(result.success, result);
            // A download ends with a redraw of the window once its completion is over.
            QPointer<TMDIChild> target(window);
            QMetaObject::invokeMethod(
                this,
                [target] {
                    if (target) target->FormResize();
                },
                Qt::QueuedConnection);
        }
    }
    emit transferCompleted(window, upload, result);
}

int32_t TfrmMain::AskProductModel() {
    if (shutDown_) return -1;
    // Without owner: the program may end inside the dialog's loop, taking the frame along.
    TfrmSelPID dialog;
    if (dialog.exec() != TfrmSelPID::kResultOK) return -1;
    return dialog.SelectedProductID();
}

bool TfrmMain::SetNMEAReceiving(bool on) {
    if (!ControlStarted() || !pOption) return true;
    if (!on) {
        StopNMEA();
        return true;
    }
    if (shutDown_ || nmeaOn_) return true;
    nmea_->Reopen();
    Zelnik1.SetCommPort(static_cast<int16_t>(pOption->GetCommPort()));
    Zelnik1.SetBaudRate(4800);
    // The control keeps a receiver whose port did not open; its error code tells.
    if (!Zelnik1.StartNMEAReceiving() || Zelnik1.GetErrorCode() != 0) {
        StopNMEA();
        ShowErrorMessage(ERR_CANT_OPEN_PORT);
        return false;
    }
    nmeaOn_ = true;
    UpdateGpsCommands();
    return true;
}

void TfrmMain::StopNMEA() {
    Zelnik1.SetBaudRate(9600);
    Zelnik1.StopNMEAReceiving();
    nmea_->Close();
    nmeaOn_ = false;
    // A checked item the user just clicked shows the state again before anything is said.
    UpdateGpsCommands();
}

void TfrmMain::ShowFix(const NmeaFix& fix) {
    // The receiver sends WGS 84; the windows' data is in the selected datum.
    double lat = 0, lon = 0, alt = 0;
    if (!Zelnik1.TransformDatumWGS84IntoLocal(fix.latitude, fix.longitude, fix.altitude, lat, lon,
                                              alt))
        return;
    for (TMDIChild* window : MapWindows()) window->ShowPosition(lat, lon, alt, fix.heading);
    emit positionShown(lat, lon, alt, fix.heading);
}

void TfrmMain::Zelnik1Receiving(int32_t nReceived, int32_t nTotal) {
    transfer_->PostProgress(nReceived, nTotal);
}

void TfrmMain::Zelnik1ChangeTransferSpeed(int32_t newSpeed) {
    transfer_->PostSpeed(newSpeed);
}

void TfrmMain::Zelnik1NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t,
                                   double, int16_t dir) {
    nmea_->Post(valid, NmeaFix{lat, lon, alt, dir});
}
