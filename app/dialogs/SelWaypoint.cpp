/*
 * Fills a list with one row per waypoint, so a row number is also a waypoint index, and ends the
 * dialog as accepted on a click or activation. The static entry point builds the dialog, loads the
 * list, runs it and reads the current row.
 */
#include "app/dialogs/SelWaypoint.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "CommonLib/PlorixFile.h"
#include "app/ui/SjisText.h"

TfrmSelWaypoint::TfrmSelWaypoint(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSelWaypoint");
    setWindowTitle("Select Waypoint");
    lbWaypoint = new QListWidget(this);
    lbWaypoint->setObjectName("lbWaypoint");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbWaypoint);
    resize(200, 260);
    connect(lbWaypoint, &QListWidget::itemClicked, this, [this] { lbWaypointClick(); });
    // The keyboard's choice closes the list as a click does.
    connect(lbWaypoint, &QListWidget::itemActivated, this, [this] { lbWaypointClick(); });
}

int TfrmSelWaypoint::Pick(QWidget* owner, const PlorixFile& data) {
    TfrmSelWaypoint picker(owner);
    picker.LoadWaypoints(&data);
    if (picker.exec() != kResultOK) return -1;
    const int chosen = picker.lbWaypoint->currentRow();
    // An accepted result without a current row, or with one past the waypoint count, also gives
    // -1.
    return chosen >= 0 && chosen < data.waypointCount ? chosen : -1;
}

void TfrmSelWaypoint::LoadWaypoints(const PlorixFile* data) {
    FData = data;
    lbWaypoint->clear();
    if (!data) return;
    for (int i = 0; i < data->waypointCount; ++i) {
        char id[128];
        data->GetWaypointID(i, id, sizeof id);
        lbWaypoint->addItem(SjisToQString(id));
    }
}

void TfrmSelWaypoint::lbWaypointClick() {
    done(kResultOK);
}

void TfrmSelWaypoint::reject() {
    // Escape and the close box arrive here; QDialog's own version would end with 0 instead of
    // kResultCancel.
    done(kResultCancel);
}
