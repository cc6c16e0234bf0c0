/*
 * Makes the forms that map windows share, deletes them with the frame, and notes windows' requests
 * in public fields for a test to read.
 */
#include "tests/support/form/TestMapWindowFrame.h"

#include "app/altitude/AltView.h"
#include "app/dialogs/CalMap.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditWaypoint.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"

TestMapWindowFrame::TestMapWindowFrame(VXTOption& settings, TZelnik* control)
    : settings_(settings), control_(control) {
    // The transfer form takes a reference, so without a control it gets the frame's own idle
    // object, while the editors get the null pointer itself.
    TZelnik& zelnik = control ? *control : noControl_;
    forms_.editWaypoint = new TfrmEditWaypoint(settings, control);
    forms_.editWaypointUTM = new TfrmEditWaypointUTM(settings, control);
    forms_.editRoute = new TfrmEditRoute(settings, control);
    forms_.editTrack = new TfrmEditTrack(settings);
    forms_.altView = new TfrmAltView(settings);
    forms_.calMap = new TfrmCalMap;
    forms_.transferControl = new TfrmTransferControl(zelnik, settings);
    forms_.transferStatus = new TfrmTransferStatus;
}

TestMapWindowFrame::~TestMapWindowFrame() {
    // The forms go before the members are destroyed, so noControl_ outlives the transfer form that
    // was given it.
    delete forms_.editWaypoint;
    delete forms_.editWaypointUTM;
    delete forms_.editRoute;
    delete forms_.editTrack;
    delete forms_.altView;
    delete forms_.calMap;
    delete forms_.transferControl;
    delete forms_.transferStatus;
}

void TestMapWindowFrame::ShowExtent(const QString& horizontal, const QString& vertical) {
    panel1 = horizontal;
    panel2 = vertical;
    ++extentsShown;
}

bool TestMapWindowFrame::SetNMEAReceiving(bool on) {
    // The answer is true for switching off as well; nmeaOn holds the state.
    nmeaOn = on;
    return true;
}
