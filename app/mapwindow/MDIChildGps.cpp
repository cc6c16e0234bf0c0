// The map window's receiver commands: the transfer dialog, the preparation before the frame's
// thread starts, and the completions, which the frame runs on the UI thread once the thread is
// done. Nothing here runs on another thread, so the window's data is only ever changed here.
#include <QApplication>
#include <QCheckBox>
#include <QStringList>
#include <QTimer>

#include "CommonLib/PlorixFile.h"
#include "app/frame/MainFrame.h"
#include "app/frame/TransferResult.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferCopy.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/Language.h"
#include "app/ui/MessageSink.h"

namespace {

// How long a failed transfer leaves its progress window up.
constexpr int kFailureWaitMs = 500;

// The two forms live with the frame from their first use on.
TfrmTransferControl& TransferControlForm() {
    if (!frmTransferControl)
        frmTransferControl = new TfrmTransferControl(frmMain->Zelnik1, frmMain);
    return *frmTransferControl;
}

TfrmTransferStatus& TransferStatusForm() {
    if (!frmTransferStatus) {
        auto* status = new TfrmTransferStatus(frmMain);
        status->AbortTransfer = [] {
            if (frmMain) frmMain->AbortTransfer();
        };
        QObject::connect(frmMain, &TfrmMain::transferProgress, status,
                         &TfrmTransferStatus::ShowProgress);
        QObject::connect(frmMain, &TfrmMain::transferSpeedChanged, status,
                         &TfrmTransferStatus::ShowSpeed);
        // A window destroyed while its transfer ran has no completion to close the window.
        QObject::connect(frmMain, &TfrmMain::transferCompleted, status, [status](TMDIChild* w) {
            if (!w && !status->FOwner) status->close();
        });
        frmTransferStatus = status;
    }
    return *frmTransferStatus;
}

bool Succeeded(const TransferResult::Kind& kind) {
    return kind.ran && kind.answer == 1;
}

// The kinds the receiver broke off, or left untried once it had stopped answering, for the
// message; none when the user cancelled, who knows why the transfer stopped. A download that
// failed without a line error found nothing of its kind on the receiver (an empty track log
// answers so).
QString BrokenOffKinds(const TransferResult& result, bool download) {
    if (result.aborted) return {};
    const bool japanese = IsJapaneseSystem();
    QStringList kinds;
    auto add = [&](const TransferResult::Kind& kind, const char* ja, const char* en) {
        if (kind.skipped || (kind.ran && kind.answer != 1 && (!download || kind.error != 0)))
            kinds << QString::fromUtf8(japanese ? ja : en);
    };
    add(result.tracks, "トラック", "Track");
    add(result.waypoints, "ウェイポイント", "Waypoint");
    add(result.routes, "ルート", "Route");
    return kinds.join(japanese ? QStringLiteral("、") : QStringLiteral(", "));
}

void SayBrokenOff(QWidget* window, bool download, const QString& kinds) {
    const bool japanese = IsJapaneseSystem();
    Message message;
    message.kind = MessageKind::Warning;
    message.parent = window;
    message.caption = "Plorix2";
    if (japanese)
        message.text = QString::fromUtf8(download ? "GPSからの転送が途中で終わりました: %1"
                                                  : "GPSへの転送が途中で終わりました: %1")
                           .arg(kinds);
    else
        message.text = QString::fromUtf8(download ? "The transfer from the GPS broke off: %1"
                                                  : "The transfer to the GPS broke off: %1")
                           .arg(kinds);
    ShowMessage(message);
}

// The frame's guard allows one transfer at a time; this window's own flag covers the moment
// between its thread's end and its completion's end.
bool MayStartTransfer(const TMDIChild& window) {
    return frmMain && frmMain->ControlStarted() && !window.FBusy && !frmMain->TransferRunning();
}

void EmptyControlStores(TZelnik& zelnik) {
    zelnik.DeleteTrackAll();
    zelnik.DeleteWaypointAll();
    zelnik.DeleteRouteAll();
}

// The dialog, then the preparation, then the frame's thread. An upload's OK has copied the
// ticked kinds into the control.
void RunTransferCommand(TMDIChild& window, bool download) {
    if (!MayStartTransfer(window)) {
        QApplication::beep();
        return;
    }
    TfrmTransferControl& dialog = TransferControlForm();
    dialog.SetTransfer(&window, download);
    dialog.CenterOverChild(&window);
    if (dialog.exec() != TfrmTransferControl::kResultOK) return;

    if (download) window.FData->timeZone = dialog.TimeZoneOffset();
    window.BeginTransfer(download);
    const int16_t port = dialog.ChosenPort();
    const bool tracks = dialog.cbTrack->isChecked();
    const bool waypoints = dialog.cbWaypoint->isChecked();
    const bool routes = dialog.cbRoute->isChecked();
    const bool started = download ? frmMain->StartDownload(port, &window, tracks, waypoints, routes)
                                  : frmMain->StartUpload(port, &window, tracks, waypoints, routes);
    if (started) return;
    EmptyControlStores(frmMain->Zelnik1);
    window.EndTransfer(download, 0, {});
}

}  // namespace

void TMDIChild::mnuGPSDownloadClick() {
    RunTransferCommand(*this, true);
}

void TMDIChild::mnuGPSUploadClick() {
    RunTransferCommand(*this, false);
}

void TMDIChild::BeginTransfer(bool download) {
    if (pOption) frmMain->Zelnik1.SetLimitSpeed(pOption->MaxBaudrate);
    FBusy = true;
    for (QAction* item : {mnuGPSDownload, mnuGPSUpload, mnuGPSNMEANavigation, frmMain->mnuGPSID})
        if (item) item->setEnabled(false);

    TfrmTransferStatus& status = TransferStatusForm();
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
        TfrmTransferStatus* status = frmTransferStatus;
        if (status && status->FOwner == this) {
            status->FOwner = nullptr;
            status->close();
        }
        for (QAction* item : {mnuGPSDownload, mnuGPSUpload, mnuGPSNMEANavigation})
            if (item) item->setEnabled(true);
        if (frmMain) frmMain->UpdateGpsCommands();
        FBusy = false;
        if (!brokenOff.isEmpty()) SayBrokenOff(this, download, brokenOff);
    };
    if (waitMs > 0)
        QTimer::singleShot(waitMs, this, finish);
    else
        finish();
}

void TMDIChild::DownloadFinished(bool success, const TransferResult& result) {
    TZelnik& zelnik = frmMain->Zelnik1;
    bool taken = false;
    // Only a kind that came down whole replaces the window's records of that kind.
    if (success) {
        if (Succeeded(result.tracks)) taken |= TakeDownloadedTracks(zelnik, *FData);
        if (Succeeded(result.waypoints)) taken |= TakeDownloadedWaypoints(zelnik, *FData);
        if (Succeeded(result.routes)) taken |= TakeDownloadedRoutes(zelnik, *FData);
    }
    // Whatever is left (a kind that failed part way) must not reach the next transfer.
    EmptyControlStores(zelnik);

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
    EmptyControlStores(frmMain->Zelnik1);
    const QString broken = success ? BrokenOffKinds(result, false) : QString();
    EndTransfer(false, !success || !broken.isEmpty() ? kFailureWaitMs : 0, broken);
}
