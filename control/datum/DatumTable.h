// The built-in map datums: name, ellipsoid name and the five Molodensky parameters that shift a
// position from the local datum to WGS 84. The entry index is the row's position in the table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct MapDatumEntry {
    std::string_view name;
    std::string_view ellipsoid;
    double dA;  // WGS 84 semi-major axis minus the local one, metres
    double dF;  // WGS 84 flattening minus the local one
    double dX;  // translation from the local datum to WGS 84, metres
    double dY;
    double dZ;
};

// All 124 entries, immutable for the life of the process.
std::span<const MapDatumEntry> DatumTable();

// "Tokyo": the default, and what every selection falls back to.
inline constexpr int32_t kDatumFallbackIndex = 116;
