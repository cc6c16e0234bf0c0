// The receiver models the control knows, with the record formats each of them uses.
#pragma once

#include <array>
#include <cstdint>

struct ModelEntry {
    int32_t productId;
    int32_t charsetKind;      // 1: plain idents; 2: idents in the receiver's katakana set
    int32_t waypointType;     // record type code, 4000 + Garmin D number
    int32_t routeHeaderType;  // record type code
    char name[20];
    int32_t speedChange;  // 1: the model may be asked to change its serial speed
};

extern const std::array<ModelEntry, 39> ModelTable;

// The first row whose product ID matches (rows later in the table with the same ID are never
// found), or null.
const ModelEntry* FindModel(int32_t productId);
