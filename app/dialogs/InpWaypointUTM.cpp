#include "app/dialogs/InpWaypointUTM.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every row from the latitude on sits this much lower, under the zone row.
constexpr int kZoneRowShift = 32;

}  // namespace

TfrmInpWaypointUTM::TfrmInpWaypointUTM(QWidget* owner) : TfrmInpWaypoint(owner, kZoneRowShift) {
    // The same in every language.
    lblLatitude->setText("Easting");
    lblLongitude->setText("Northing");
    Label1 = new QLabel(QString::fromUtf8("ゾーン"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 72, 84, 26);
    edtZone1 = new QLineEdit(this);
    edtZone1->setObjectName("edtZone1");
    edtZone1->setGeometry(96, 72, 65, 26);
    edtZone2 = new QLineEdit(this);
    edtZone2->setObjectName("edtZone2");
    edtZone2->setGeometry(176, 72, 41, 26);
    setTabOrder(btnCancel, edtZone1);
    setTabOrder(edtZone1, edtZone2);
    setTabOrder(edtZone2, edtLatitude);
}
