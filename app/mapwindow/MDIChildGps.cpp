// The map window's receiver commands: the transfer dialog, the preparation before the frame's
// thread starts, and the completions, which the frame runs on the UI thread once the thread is
// done. Nothing here runs on another thread, so the window's data is only ever changed here.
#include <QApplication>
#include <QCheckBox>
#include <QStringList>
#include <QTimer>

#include "CommonLib/PlorixFile.h"
#include "app/host/ZelnikHost.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferCopy.h"
#include "app/transfer/TransferResult.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/MessageSink.h"
#include "app/ui/UiText.h"

namespace {

// How long a failed transfer leaves its progress window up.
constexpr int kFailureWaitMs = 500;

bool Succeeded(const TransferResult::Kind& kind) {
    return kind.ran && kind.answer == 1;
}

// The kinds the receiver broke off, or left untried once it had stopped answering, for the
// message; none when the user cancelled, who knows why the transfer stopped. A download that
// failed without a line error found nothing of its kind on the receiver (an empty track log
// answers so).
QString BrokenOffKinds(const TransferResult& result, bool download) {
    if (result.aborted) return {};
    static constexpr UiText kTrack = {"トラック", "Track"};
    static constexpr UiText kWaypoint = {"ウェイポイント", "Waypoint"};
    static constexpr UiText kRoute = {"ルート", "Route"};
    static constexpr UiText kSeparator = {"、", ", "};
    QStringList kinds;
    auto add = [&](const TransferResult::Kind& kind, const UiText& name) {
        if (kind.skipped || (kind.ran && kind.answer != 1 && (!download || kind.error != 0)))
            kinds << TextOf(name);
    };
    add(result.tracks, kTrack);
    add(result.waypoints, kWaypoint);
    add(result.routes, kRoute);
    return kinds.join(TextOf(kSeparator));
}

void SayBrokenOff(QWidget* window, bool download, const QString& kinds) {
    static constexpr UiText kFromGps = {"GPSからの転送が途中で終わりました: %1",
                                        "The transfer from the GPS broke off: %1"};
    static constexpr UiText kToGps = {"GPSへの転送が途中で終わりました: %1",
                                      "The transfer to the GPS broke off: %1"};
    Message message;
    message.kind = MessageKind::Warning;
    message.parent = window;
    message.caption = "Plorix2";
    message.text = TextOf(download ? kFromGps : kToGps).arg(kinds);
    ShowMessage(message);
}

void EmptyControlStores(TZelnik& zelnik) {
    zelnik.DeleteTrackAll();
    zelnik.DeleteWaypointAll();
    zelnik.DeleteRouteAll();
}

// The dialog, then the preparation, then the frame's thread. An upload's OK has copied the
// ticked kinds into the control.
void RunTransferCommand(TMDIChild& window, bool download) {
    if (!window.TransfersAllowed()) {
        QApplication::beep();
        return;
    }
    MapWindowFrame& frame = window.Frame();
    TfrmTransferControl& dialog = *frame.Forms().transferControl;
    dialog.SetTransfer(&window, window.FData.get(), download);
    dialog.CenterOverChild(&window);
    if (dialog.exec() != TfrmTransferControl::kResultOK) return;

    if (download) window.FData->timeZone = dialog.TimeZoneOffset();
    window.BeginTransfer(download);
    const int16_t port = dialog.ChosenPort();
    const bool tracks = dialog.cbTrack->isChecked();
    const bool waypoints = dialog.cbWaypoint->isChecked();
    const bool routes = dialog.cbRoute->isChecked();
    if (frame.StartTransfer(download, port, window, tracks, waypoints, routes)) return;
    if (TZelnik* control = frame.Control()) EmptyControlStores(*control);
    window.EndTransfer(download, 0, {});
}

}  // namespace

// The frame's guard allows one transfer at a time, and live positions hold the receiver as a
// transfer does; this window's own flag covers the moment between its thread's end and its
// completion's end.
bool TMDIChild::TransfersAllowed() {
    return !FBusy && frame_.MayStartTransfer() && !frame_.NMEAReceiving();
}

void TMDIChild::mnuGPSDownloadClick() {
    RunTransferCommand(*this, true);
}

void TMDIChild::mnuGPSUploadClick() {
    RunTransferCommand(*this, false);
}

void TMDIChild::BeginTransfer(bool download) {
    if (TZelnik* control = frame_.Control()) control->SetLimitSpeed(frame_.Settings().MaxBaudrate);
    FBusy = true;
    for (QAction* item : {mnuGPSDownload, mnuGPSUpload, mnuGPSNMEANavigation})
        if (item) item->setEnabled(false);
    frame_.DisableGpsId();

    TfrmTransferStatus& status = *frame_.Forms().transferStatus;
    // Another window's progress window may still be up for its last moments: this showing
    // starts afresh.
    status.hide();
    status.FOwner = this;
    status.setWindowTitle(download ? "Downloading" : "Uploading");
    status.show();
    status.CenterOverChild(this);
    status.raise();
}

void TMDIChild::EndTransfer(bool download, int waitMs, const QString& brokenOff) {
    auto finish = [this, brokenOff, download] {
        TfrmTransferStatus* status = frame_.Forms().transferStatus;
        if (status->FOwner == this) {
            status->FOwner = nullptr;
            status->close();
        }
        FBusy = false;
        for (QAction* item : {mnuGPSDownload, mnuGPSUpload, mnuGPSNMEANavigation})
            if (item) item->setEnabled(true);
        frame_.UpdateGpsCommands();
        if (!brokenOff.isEmpty()) SayBrokenOff(this, download, brokenOff);
    };
    if (waitMs > 0)
        QTimer::singleShot(waitMs, this, finish);
    else
        finish();
}

void TMDIChild::DownloadFinished(bool success, const TransferResult& result) {
    bool taken = false;
    if (TZelnik* control = frame_.Control()) {
        // Only a kind that came down whole replaces the window's records of that kind.
        if (success) {
            if (Succeeded(result.tracks)) taken |= TakeDownloadedTracks(*control, *FData);
            if (Succeeded(result.waypoints)) taken |= TakeDownloadedWaypoints(*control, *FData);
            if (Succeeded(result.routes)) taken |= TakeDownloadedRoutes(*control, *FData);
        }
        // Whatever is left (a kind that failed part way) must not reach the next transfer.
        EmptyControlStores(*control);
    }

    if (taken) {
        FModified = true;
        if (!FMap->HasMap()) {
            double west = 0, north = 0, east = 0, south = 0, maxAlt = 0, minAlt = 0;
            FData->GetDataRange(&west, &north, &east, &south, &maxAlt, &minAlt);
            FMap->SetBounds(west, north, east, south, true);
            FMap->Clear();
        }
        RedrawMap();
    }
    const QString broken = success ? BrokenOffKinds(result, true) : QString();
    EndTransfer(true, !success || !broken.isEmpty() ? kFailureWaitMs : 0, broken);
}

void TMDIChild::UploadFinished(bool success, const TransferResult& result) {
    if (TZelnik* control = frame_.Control()) EmptyControlStores(*control);
    const QString broken = success ? BrokenOffKinds(result, false) : QString();
    EndTransfer(false, !success || !broken.isEmpty() ? kFailureWaitMs : 0, broken);
}
