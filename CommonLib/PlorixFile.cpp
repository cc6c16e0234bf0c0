/*
 * Covers the process-wide default time zone, the index-checked access to stored records and the
 * bounding box of all data. The private look-ups return null for a bad index, and the nested ones
 * build on the outer ones, so a bad track or route number is caught before its points are touched.
 * The bounding box is gathered from tracks first, then from routes and waypoints where extent is
 * still lacking, and finally gets margins or fixed defaults.
 */
#include "CommonLib/PlorixFile.h"

#include <utility>

#include "CommonLib/InternalCheck.h"

// Relaxed access is enough because the offset stands alone: no other data is published through it.
std::atomic<int32_t> PlorixFile::defaultTimeZone_{0};

PlorixFile::PlorixFile() : timeZone(defaultTimeZone_.load(std::memory_order_relaxed)) {}

void PlorixFile::SetDefaultTimeZone(int32_t secondsWest) {
    defaultTimeZone_.store(secondsWest, std::memory_order_relaxed);
}

int32_t PlorixFile::DefaultTimeZone() {
    return defaultTimeZone_.load(std::memory_order_relaxed);
}

// ---- Index checks: always against the stored records ----

TrackHeader* PlorixFile::Track(int t) {
    // as_const selects the const overload, without which this would call itself forever; casting
    // const away is sound because this object is not const here.
    return const_cast<TrackHeader*>(std::as_const(*this).Track(t));
}

const TrackHeader* PlorixFile::Track(int t) const {
    if (t < 0 || static_cast<size_t>(t) >= pTrackHeader.size()) return nullptr;
    return &pTrackHeader[static_cast<size_t>(t)];
}

TrackData* PlorixFile::Point(int t, int i) {
    return const_cast<TrackData*>(std::as_const(*this).Point(t, i));
}

const TrackData* PlorixFile::Point(int t, int i) const {
    const TrackHeader* h = Track(t);
    if (!h || i < 0 || static_cast<size_t>(i) >= h->pTrackData.size()) return nullptr;
    return &h->pTrackData[static_cast<size_t>(i)];
}

const WaypointData* PlorixFile::Waypoint(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= pWaypointData.size()) return nullptr;
    return &pWaypointData[static_cast<size_t>(i)];
}

RouteHeader* PlorixFile::Route(int r) {
    return const_cast<RouteHeader*>(std::as_const(*this).Route(r));
}

const RouteHeader* PlorixFile::Route(int r) const {
    if (r < 0 || static_cast<size_t>(r) >= pRouteHeader.size()) return nullptr;
    return &pRouteHeader[static_cast<size_t>(r)];
}

const WaypointData* PlorixFile::RouteWaypoint(int r, int i) const {
    const RouteHeader* h = Route(r);
    if (!h || i < 0 || static_cast<size_t>(i) >= h->pWaypointData.size()) return nullptr;
    return &h->pWaypointData[static_cast<size_t>(i)];
}

// ---- Bounding box ----

namespace {

struct Box {
    // The limits start inverted, so the first ordinary coordinate becomes both minimum and
    // maximum.
    double west = 99999, north = -99999, east = -99999, south = 99999;
    double maxAlt = -99999, minAlt = 99999;

    // Equal limits count as no extent too: a single point, or points all on one latitude, still
    // lacks it.
    bool LacksExtent() const { return south >= north || west >= east; }
    bool LacksHeight() const { return minAlt >= maxAlt; }
    // Written as comparisons so that a NaN coordinate widens nothing.
    void WidenPosition(double lat, double lon) {
        if (lat > north) north = lat;
        if (lat < south) south = lat;
        if (lon > east) east = lon;
        if (lon < west) west = lon;
    }
    void WidenHeight(double alt) {
        if (alt > maxAlt) maxAlt = alt;
        if (alt < minAlt) minAlt = alt;
    }
    // Route waypoints, then waypoints, only fill in what the tracks left without extent;
    // `visit` hands every record of the kind to its argument.
    template <typename Visit>
    void FillFrom(Visit visit) {
        // Position and height are judged separately, so tracks with good positions but one
        // constant altitude take only heights from the other records. Limits found so far are kept
        // and widened, not reset.
        if (LacksExtent()) visit([this](const WaypointData& w) { WidenPosition(w.lat, w.lon); });
        if (LacksHeight()) visit([this](const WaypointData& w) { WidenHeight(w.alt); });
    }
};

}  // namespace

void PlorixFile::GetDataRange(double* west, double* north, double* east, double* south,
                              double* maxAlt, double* minAlt) const {
    if (!PLORIX_CHECK(west && north && east && south && maxAlt && minAlt)) return;
    Box box;
    for (const TrackHeader& h : pTrackHeader)
        for (const TrackData& p : h.pTrackData) {
            box.WidenPosition(p.lat, p.lon);
            box.WidenHeight(p.alt);
        }
    // Order matters: waypoints are consulted only for what tracks and routes together leave
    // without extent.
    box.FillFrom([this](auto widen) {
        for (const RouteHeader& r : pRouteHeader)
            for (const WaypointData& w : r.pWaypointData) widen(w);
    });
    box.FillFrom([this](auto widen) {
        for (const WaypointData& w : pWaypointData) widen(w);
    });

    // A lone point ends here as well, and its position gives way to the whole world.
    if (box.LacksExtent()) {
        box.west = -180;
        box.north = 90;
        box.east = 180;
        box.south = -90;
    } else {
        // Each lower bound moves by a tenth of the span already grown at its upper end.
        box.north += (box.north - box.south) / 10;
        // With south 35 and north 36, north first becomes 36.1, then south becomes 35 - 0.11 =
        // 34.89; swapping the two steps would change both results.
        box.south -= (box.north - box.south) / 10;
        box.east += (box.east - box.west) / 10;
        box.west -= (box.east - box.west) / 10;
    }
    if (box.LacksHeight()) {
        box.maxAlt = 9999;
        box.minAlt = 0;
    } else {
        box.maxAlt += (box.maxAlt - box.minAlt) / 10;
        box.minAlt -= (box.maxAlt - box.minAlt) / 10;
    }
    *west = box.west;
    *north = box.north;
    *east = box.east;
    *south = box.south;
    *maxAlt = box.maxAlt;
    *minAlt = box.minAlt;
}
