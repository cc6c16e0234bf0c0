// The UTM twin: its columns; everything else is the degrees editor's.
#include "app/editors/EditWaypoint.h"

TfrmEditWaypointUTM* frmEditWaypointUTM = nullptr;

namespace {

// Zone, band, easting and northing take columns 2 to 5, which puts the altitude at 6. The four
// columns after it end at 10, so with column 0 the count is 11.
constexpr WaypointColumns kUtmColumns{.utm = true,
                                      .count = 11,
                                      .altitude = 6,
                                      .wideFirst = 4,
                                      .wideWidth = 98,
                                      .caption = "Edit Waypoint UTM",
                                      .objectName = "frmEditWaypointUTM"};

}  // namespace

TfrmEditWaypointUTM::TfrmEditWaypointUTM(QWidget* parent, TZelnik* zelnik)
    : TfrmEditWaypoint(kUtmColumns, parent, zelnik) {
    move(56, 109);
}

TfrmEditWaypointUTM::~TfrmEditWaypointUTM() {
    // Cleared only while it points at this form, so destroying one instance leaves a pointer to
    // another alone.
    if (frmEditWaypointUTM == this) frmEditWaypointUTM = nullptr;
}
