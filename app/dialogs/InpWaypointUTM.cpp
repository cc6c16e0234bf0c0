#include "app/dialogs/InpWaypointUTM.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/AutoSize.h"
#include "app/ui/UiText.h"

namespace {

// Every row from the latitude on sits this much lower, under the zone row.
constexpr int kZoneRowShift = 32;
constexpr UiText kZone = {"ゾーン", "Zone"};
// The zone label names the number's edit; the band letter's edit beside it is named apart.
constexpr UiText kBand = {"緯度帯", "Latitude band"};

}  // namespace

TfrmInpWaypointUTM::TfrmInpWaypointUTM(QWidget* owner) : TfrmInpWaypoint(owner, kZoneRowShift) {
    // The same in every language.
    lblLatitude->setText("Easting");
    lblLongitude->setText("Northing");
    Label1 = new QLabel(TextOf(kZone), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 72, 84, 26);
    GrowToText(Label1);
    edtZone1 = new QLineEdit(this);
    edtZone1->setObjectName("edtZone1");
    edtZone1->setGeometry(96, 72, 65, 26);
    Label1->setBuddy(edtZone1);
    edtZone2 = new QLineEdit(this);
    edtZone2->setObjectName("edtZone2");
    edtZone2->setGeometry(176, 72, 41, 26);
    edtZone2->setAccessibleName(TextOf(kBand));
    setTabOrder(btnCancel, edtZone1);
    setTabOrder(edtZone1, edtZone2);
    setTabOrder(edtZone2, edtLatitude);
}
