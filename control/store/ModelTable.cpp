/*
 * Maps a receiver's product ID to the record formats, ident character set and speed-change flag
 * that ZubData works with. Row order matters where an ID repeats: 96 stands at "GPS12XL(2)" and
 * again at "GPS48", so a look-up of 96 gives the first, whose other values are the same.
 */
#include "control/store/ModelTable.h"

// Read-only: a model's waypoint type changed by one identification is kept per data object.
const std::array<ModelEntry, 39> ModelTable = {{
    {87, 1, 4103, 4201, "GPS12", 0},
    {138, 1, 4103, 4201, "GPS12(2)", 0},
    {77, 1, 4103, 4201, "GPS12XL", 0},
    {96, 1, 4103, 4201, "GPS12XL(2)", 0},
    {105, 2, 4103, 4201, "GPS12XLJ", 0},
    {116, 1, 4103, 4201, "GPS12CX", 0},
    {129, 1, 4104, 4201, "GPS12MAP", 0},
    {41, 1, 4101, 4201, "GPS38", 0},
    {62, 2, 4101, 4201, "GPS38J", 0},
    {31, 1, 4101, 4201, "GPS40", 0},
    {96, 1, 4103, 4201, "GPS48", 0},
    {59, 1, 4101, 4201, "GPS II", 0},
    {73, 1, 4103, 4201, "GPS II Plus", 0},
    {97, 1, 4103, 4201, "GPS II Plus(2)", 0},
    {72, 1, 4104, 4201, "GPS III", 0},
    {119, 1, 4104, 4201, "GPS III Plus", 0},
    {111, 1, 4108, 4202, "eMap", 1},
    {130, 1, 4108, 4202, "eTrex", 1},
    {141, 1, 4108, 4202, "eTrex Summit", 1},
    {153, 2, 4108, 4202, "Pocket Mini", 1},
    {154, 1, 4108, 4202, "eTrex Venture", 1},
    {179, 1, 4108, 4202, "eTrex Legend", 1},
    {169, 1, 4108, 4202, "eTrex Vista", 1},
    {156, 1, 4108, 4202, "eTrex Camo", 1},
    {173, 1, 4109, 4202, "GPS76", 1},
    {177, 1, 4109, 4202, "GPSMAP76", 1},
    {194, 1, 4109, 4202, "GPSMAP76S", 1},
    {155, 1, 4109, 4202, "GPS V", 1},
    {219, 1, 4108, 4202, "eTrex Legend Japan", 1},
    {221, 1, 4108, 4202, "eTrex Vista Japan", 1},
    {227, 1, 4108, 4202, "eTrex Venture Japan", 1},
    {239, 1, 4109, 4202, "GPSMAP76 Japan", 1},
    {247, 1, 4108, 4202, "GPS72", 1},
    {248, 1, 4108, 4202, "Geko201", 1},
    {282, 1, 4108, 4202, "Forerunner201", 1},
    {314, 1, 4108, 4202, "Foretrex101", 1},
    {256, 1, 4108, 4202, "Geko301", 1},
    {292, 1, 4110, 4202, "GPSmap60Cx", 1},
    {299, 1, 4108, 4202, "Geko201 Japan", 1},
}};

// The rows are not sorted by ID, hence the linear scan. The result points into the constant table,
// so it stays valid and nobody frees it.
const ModelEntry* FindModel(int32_t productId) {
    for (const ModelEntry& row : ModelTable)
        if (row.productId == productId) return &row;
    // ZubData's getters turn null into defaults of their own: waypoint type 4101, route header
    // 4201, charset kind 1 and no speed change.
    return nullptr;
}
