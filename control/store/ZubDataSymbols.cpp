// The control's symbol look-ups: the table functions with the current model's waypoint type.
#include "control/store/WaypointSymbols.h"
#include "control/store/ZubData.h"

int32_t ZubData::GetWaypointSymbolCount() const {
    return GetSymbolCount(GetWaypointType());
}

const char* ZubData::GetWaypointSymbolName(int32_t no) const {
    return GetSymbolName(GetWaypointType(), no);
}

const char* ZubData::toWaypointSymbolName(int32_t code) const {
    return SymbolCodeToName(GetWaypointType(), code);
}

int32_t ZubData::toWaypointSymbolNo(const char* name) const {
    return SymbolNameToCode(GetWaypointType(), name);
}
