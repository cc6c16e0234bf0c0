/*
 * Hands out checked pointers into the stored tracks, waypoints and routes, and works out the box
 * that encloses them. The look-ups build on one another: a point is reached through its track and
 * a route waypoint through its route, and a bad index at either level ends as a null pointer.
 * GetDataRange joins the kept summaries of the tracks, lets routes and then waypoints supply what
 * is still missing, and adds the margins last. Those summaries are mutable, so even a const call
 * may recompute and store one.
 */
#include "CommonLib/PlorixFile.h"

#include <utility>

#include "CommonLib/InternalCheck.h"

std::atomic<int32_t> PlorixFile::defaultTimeZone_{0};

// Copies the default once: a later SetDefaultTimeZone leaves existing objects as they are, and a
// copied object keeps the timeZone of its source.
PlorixFile::PlorixFile() : timeZone(defaultTimeZone_.load(std::memory_order_relaxed)) {}

void PlorixFile::SetDefaultTimeZone(int32_t secondsWest) {
    // Relaxed order is enough for a lone number; it does not publish any other data to the reading
    // thread.
    defaultTimeZone_.store(secondsWest, std::memory_order_relaxed);
}

int32_t PlorixFile::DefaultTimeZone() {
    return defaultTimeZone_.load(std::memory_order_relaxed);
}

// ---- Index checks: always against the stored records ----

TrackHeader* PlorixFile::Track(int t) {
    // as_const selects the const overload, without which this would call itself forever. Casting
    // const away is valid because the object here is not const.
    return const_cast<TrackHeader*>(std::as_const(*this).Track(t));
}

const TrackHeader* PlorixFile::Track(int t) const {
    if (t < 0 || static_cast<size_t>(t) >= pTrackHeader.size()) return nullptr;
    // Points into the vector, so it must not be kept across a call that adds or removes tracks.
    return &pTrackHeader[static_cast<size_t>(t)];
}

TrackData* PlorixFile::Point(int t, int i) {
    return const_cast<TrackData*>(std::as_const(*this).Point(t, i));
}

const TrackData* PlorixFile::Point(int t, int i) const {
    const TrackHeader* h = Track(t);
    // The null test comes first because the size is read through h.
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

// Each condition is tested once, before its bounds take the others'.
void FillFrom(PositionBox& box, const PositionBox& more) {
    if (box.LacksExtent()) box.WidenPositionBy(more);
    if (box.LacksHeight()) box.WidenHeightBy(more);
}

}  // namespace

const PositionSummary& PlorixFile::TrackPositions(const TrackHeader& h) {
    if (!h.positions.Current())
        h.positions.Retake([&h](auto take) {
            for (const TrackData& p : h.pTrackData) take(p);
        });
    return h.positions;
}

const PositionSummary& PlorixFile::WaypointPositions() const {
    if (!waypointPositions_.Current())
        waypointPositions_.Retake([this](auto take) {
            for (const WaypointData& w : pWaypointData) take(w);
        });
    return waypointPositions_;
}

const PositionSummary& PlorixFile::RoutePositions() const {
    if (!routePositions_.Current())
        routePositions_.Retake([this](auto take) {
            for (const RouteHeader& r : pRouteHeader)
                for (const WaypointData& w : r.pWaypointData) take(w);
        });
    return routePositions_;
}

void PlorixFile::GetDataRange(double* west, double* north, double* east, double* south,
                              double* maxAlt, double* minAlt) const {
    // One null pointer is enough to leave all six outputs unwritten.
    if (!PLORIX_CHECK(west && north && east && south && maxAlt && minAlt)) return;
    PositionBox box;
    for (const TrackHeader& h : pTrackHeader) {
        const PositionBox& track = TrackPositions(h).Box();
        box.WidenPositionBy(track);
        box.WidenHeightBy(track);
    }
    // Route waypoints, then waypoints, only fill in what the tracks left without extent; a kind
    // is not even looked at when nothing is left to fill.
    if (box.LacksExtent() || box.LacksHeight()) FillFrom(box, RoutePositions().Box());
    // Tested again because the routes may have filled the gap by now.
    if (box.LacksExtent() || box.LacksHeight()) FillFrom(box, WaypointPositions().Box());

    // The fallback gets no margin, and extent and height fall back separately: positions without
    // usable heights keep their own box but get 0 to 9999.
    if (box.LacksExtent()) {
        box.west = -180;
        box.north = 90;
        box.east = 180;
        box.south = -90;
    } else {
        // Each lower bound moves by a tenth of the span already grown at its upper end.
        box.north += (box.north - box.south) / 10;
        // With north 36 and south 35, north is already 36.1 here, so south drops by 0.11 to 34.89.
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
