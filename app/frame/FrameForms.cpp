// The forms made with the frame, and what the frame shows its map windows of itself.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/altitude/AltView.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/CalMap.h"
#include "app/dialogs/Message.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditWaypoint.h"
#include "app/frame/MainFrame.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/ModelID.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/ErrorMessage.h"

// In the program's order of its auto-created forms; each map window that uses one reloads it.
void TfrmMain::CreateForms() {
    // The settings must exist before this runs, as the pointer is dereferenced at once.
    VXTOption& settings = *pOption;
    AboutBox = new TAboutBox(&Zelnik1, this);
    forms_.editWaypoint = new TfrmEditWaypoint(settings, &Zelnik1, this);
    forms_.editRoute = new TfrmEditRoute(settings, &Zelnik1, this);
    forms_.transferControl = new TfrmTransferControl(Zelnik1, settings, this);
    auto* status = new TfrmTransferStatus(this);
    // The form knows nothing of the frame's transfer code; it asks for an abort through this
    // function and hears of progress and speed through the signals connected below.
    status->AbortTransfer = [this] { AbortTransfer(); };
    connect(this, &TfrmMain::transferProgress, status, &TfrmTransferStatus::ShowProgress);
    connect(this, &TfrmMain::transferSpeedChanged, status, &TfrmTransferStatus::ShowSpeed);
    // A window destroyed while its transfer ran has no completion to close the window.
    connect(this, &TfrmMain::transferCompleted, status, [status](TMDIChild* window) {
        if (!window && !status->FOwner) status->close();
    });
    forms_.transferStatus = status;
    forms_.editTrack = new TfrmEditTrack(settings, this);
    frmModelID = new TfrmModelID(this);
    forms_.altView = new TfrmAltView(settings, this);
    frmMessage = new TfrmMessage(this);
    // The handler keeps its own copy of the form pointer, so resetting frmMessage alone would not
    // stop it from using a deleted form. DestroyForms therefore takes the handler out first.
    SetErrorWindow([form = frmMessage](const QString& text) { form->ShowText(text); });
    forms_.editWaypointUTM = new TfrmEditWaypointUTM(settings, &Zelnik1, this);
    forms_.calMap = new TfrmCalMap(this);
}

// May run again or before CreateForms: deleting null does nothing, and the error handler is
// cleared only while frmMessage exists. The forms go in the order in which they were made.
void TfrmMain::DestroyForms() {
    if (frmMessage) SetErrorWindow({});
    // Takes the pointer by reference so that the member itself becomes null; commands that test
    // AboutBox or frmModelID then do nothing.
    auto drop = [](auto*& form) {
        delete form;
        form = nullptr;
    };
    drop(AboutBox);
    drop(forms_.editWaypoint);
    drop(forms_.editRoute);
    drop(forms_.transferControl);
    drop(forms_.transferStatus);
    drop(forms_.editTrack);
    drop(frmModelID);
    drop(forms_.altView);
    drop(frmMessage);
    drop(forms_.editWaypointUTM);
    drop(forms_.calMap);
}

// Must not be called without settings; callers that may run that late test pOption themselves.
VXTOption& TfrmMain::Settings() {
    return *pOption;
}

// Null until the control has started, so a caller has to test the answer.
TZelnik* TfrmMain::Control() {
    return ControlStarted() ? &Zelnik1 : nullptr;
}

// Without a started control the difference is 0.
double TfrmMain::MapDatumDeltaA() {
    return ControlStarted() ? Zelnik1.GetMapDatumDeltaA() : 0;
}

bool TfrmMain::IsCurrent(const TMDIChild& window) {
    // The current one stays current while a dialog or another program has the focus.
    const QMdiSubWindow* sub = mdiArea->currentSubWindow();
    return sub && sub->widget() == &window;
}

// True only when the area holds exactly one sub-window and it shows this window; with two open it
// is false for both.
bool TfrmMain::IsLast(const TMDIChild& window) {
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList();
    return subs.size() == 1 && subs.front()->widget() == &window;
}

void TfrmMain::ShowExtent(const QString& horizontal, const QString& vertical) {
    sbPanel1->setText(horizontal);
    sbPanel2->setText(vertical);
}

// Only switches off. Opening a map or a new window enables the open and save buttons again, and
// the next UpdateGpsCommands sets the transfer buttons from the active window's menu items.
void TfrmMain::DisableDataButtons() {
    for (QAction* button : {tbOpenZubdata, tbSaveAsZubdata, tbDownload, tbUpload})
        button->setEnabled(false);
}
