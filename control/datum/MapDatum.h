// The selected map datum and the conversions between it and WGS 84.
//
// The receiver and the control's stores speak WGS 84; the control's client speaks the selected
// local datum. Transfer threads read the selection while the user interface may change it, so
// the selection is one atomic index into the immutable table.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "control/datum/DatumTable.h"

// The Molodensky step for one position: what to add to latitude, longitude (degrees) and height
// (metres). With an entry's parameters it leads from WGS 84 into that local datum; with all
// five negated it leads back. Always evaluated on the WGS 84 ellipsoid.
struct DatumShift {
    double dLat;
    double dLon;
    double dAlt;
};
DatumShift MolodenskyShift(double lat, double lon, double alt, double dA, double dF, double dX,
                           double dY, double dZ);

class MapDatum {
  public:
    // Selects `name`, or the fallback entry when no entry has that name.
    explicit MapDatum(std::string_view name);

    int32_t GetEntryCount() const;

    // Exact, case-sensitive match of the whole name; no match selects the fallback entry.
    // Answers the selected index.
    int32_t SelectByName(std::string_view name);
    // An index outside the table selects the fallback entry.
    void SelectByIndex(int32_t n);
    int32_t GetSelectedIndex() const { return selected_.load(std::memory_order_relaxed); }
    const MapDatumEntry& Current() const;

    // Text getters (the copy-out rule of TextField.h). An index outside the table answers 0
    // and leaves an empty text in a given buffer.
    int32_t GetName(char* buffer, int32_t size) const;
    int32_t GetEntryName(int32_t n, char* buffer, int32_t size) const;
    int32_t GetEntryEllipsoidName(int32_t n, char* buffer, int32_t size) const;

    // The datum shift, evaluated at the input position. Latitude comes out within [-90, 90],
    // longitude within (-180, 180]. False (outputs untouched) when the result is not finite.
    bool WGS84ToLocal(double lat, double lon, double alt, double& outLat, double& outLon,
                      double& outAlt) const;
    bool LocalToWGS84(double lat, double lon, double alt, double& outLat, double& outLon,
                      double& outAlt) const;

    // Great-circle distance in metres on a sphere of the selected datum's semi-major axis.
    // Points within a thousandth of an arc-second in both coordinates are 0 apart; a
    // non-finite coordinate answers 0.
    double CalcDistance(double lat1, double lon1, double lat2, double lon2) const;

  private:
    std::atomic<int32_t> selected_{kDatumFallbackIndex};
};
