#include "control/store/ZubData.h"

#include <new>

#include "control/datum/MapDatum.h"
#include "control/nmea/NmeaReceiver.h"
#include "control/store/ModelTable.h"
#include "platform/MessageBox.h"

ZubData::ZubData(ZubEvents* control) : control(control) {
    // Without memory for the datum the object still works: positions then pass unconverted.
    try {
        datum = std::make_unique<MapDatum>("Tokyo");
    } catch (const std::bad_alloc&) {
        msgbox::Show("Can't create MapDatum object", "ERROR", msgbox::Icon::Stop);
    }
}

ZubData::~ZubData() {
    // A running NMEA receiver is stopped first, so that its thread never fires through a
    // destroyed control. The stores and the datum go with the members.
    StopNMEAReceiving();
}

void ZubData::AbortTransfer() {
    abortFlag.Set();
}

int32_t ZubData::GetWaypointType() const {
    if (productId == 0) return capWaypointType;
    const ModelEntry* row = FindModel(productId);
    if (!row) return 4101;
    if (modelOverrideProductId == productId) return modelOverrideWaypointType;
    return row->waypointType;
}

int32_t ZubData::GetRouteHeaderType() const {
    if (productId == 0) return capRouteHeaderType;
    const ModelEntry* row = FindModel(productId);
    return row ? row->routeHeaderType : 4201;
}

int32_t ZubData::GetCharsetKind() const {
    if (productId == 0) return 1;
    const ModelEntry* row = FindModel(productId);
    return row ? row->charsetKind : 1;
}

int32_t ZubData::CanChangeSpeed() const {
    if (productId == 0) return 1;
    const ModelEntry* row = FindModel(productId);
    return row ? row->speedChange : 0;
}

bool ZubData::UsesTrackHeaders() const {
    int32_t type = GetWaypointType();
    return type == 4108 || type == 4109 || type == 4110;
}

bool ZubData::SetModelWaypointType(int32_t type) {
    if (productId == 0) return capWaypointType == type;
    if (!FindModel(productId)) return false;
    modelOverrideProductId = productId;
    modelOverrideWaypointType = type;
    return true;
}

bool ZubData::SetProductID(int32_t id) {
    if (FindModel(id)) {
        productId = id;
        return true;
    }
    return productId == 0;
}
