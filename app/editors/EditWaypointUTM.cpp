// The UTM twin: its columns; everything else is the degrees editor's.
#include "app/editors/EditWaypoint.h"

namespace {

// Column 0 holds the row number, 1 the ID and 2 to 5 the UTM cells, which the position code
// addresses by fixed number. Altitude therefore sits at 6, and the four cells after it make 11
// columns.
constexpr WaypointColumns kUtmColumns{.utm = true,
                                      .count = 11,
                                      .altitude = 6,
                                      .wideFirst = 4,
                                      .wideWidth = 98,
                                      .caption = "Edit Waypoint UTM",
                                      .objectName = "frmEditWaypointUTM"};

}  // namespace

TfrmEditWaypointUTM::TfrmEditWaypointUTM(const VXTOption& settings, TZelnik* zelnik,
                                         QWidget* parent)
    : TfrmEditWaypoint(kUtmColumns, settings, zelnik, parent) {
    move(56, 109);
}

TfrmEditWaypointUTM::~TfrmEditWaypointUTM() = default;
