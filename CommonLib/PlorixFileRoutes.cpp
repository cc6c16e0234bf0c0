// Routes and their waypoints.
#include <climits>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "CommonLib/PlorixFileText.h"

namespace {

// Must follow each change in the size of the vector, which is what the methods here go by; the
// field only mirrors it.
void SyncRouteWaypointCount(RouteHeader& h) {
    h.waypointCount = static_cast<int32_t>(h.pWaypointData.size());
}

}  // namespace

// Swapping with an empty vector also gives the memory back, which clear() would not do.
void PlorixFile::DeleteRouteAll() {
    std::vector<RouteHeader>().swap(pRouteHeader);
    SyncRouteCount();
    routePositions_.Clear();
}

// Replaces the existing routes, names and waypoints included, with n new ones; it does not resize.
// A count of 0 or less, or a failed allocation, leaves the old routes in place.
int PlorixFile::SetRouteCount(int n) {
    if (n <= 0) return 0;
    std::vector<RouteHeader> fresh;
    if (!PLORIX_ALLOCATES("pRouteHeader", fresh.resize(static_cast<size_t>(n)))) return 0;
    pRouteHeader.swap(fresh);
    SyncRouteCount();
    routePositions_.Clear();
    return 1;
}

// Returns the new number of routes, so the added route has the index one below the result. It has
// no waypoints yet, so the route positions need no update.
int PlorixFile::AddRoute() {
    if (!PLORIX_CHECK(pRouteHeader.size() < static_cast<size_t>(INT32_MAX))) return 0;
    if (!PLORIX_ALLOCATES("pTmpRH", pRouteHeader.emplace_back())) return 0;
    SyncRouteCount();
    return routeCount;
}

// Later routes move down by one: after deleting route 1, the former route 2 is route 1.
int PlorixFile::DeleteRoute(int r) {
    if (!Route(r)) return 0;
    pRouteHeader.erase(pRouteHeader.begin() + r);
    SyncRouteCount();
    routePositions_.Outdated();
    return 1;
}

// A result of 0 does not mean that nothing changed: an empty source empties this object too, while
// a null source or a failed allocation leaves it as it was.
int PlorixFile::CopyRoutes(const PlorixFile* src) {
    if (!src) return 0;
    if (src == this) return pRouteHeader.empty() ? 0 : 1;
    if (src->pRouteHeader.empty()) {
        DeleteRouteAll();
        return 0;
    }
    // The copy includes the waypoints and is complete before the swap, so the old routes survive a
    // failure.
    std::vector<RouteHeader> copy;
    if (!PLORIX_ALLOCATES("pRouteHeader", copy = src->pRouteHeader)) return 0;
    pRouteHeader.swap(copy);
    SyncRouteCount();
    // The routes are now equal to the source's, so its positions hold here as well.
    routePositions_ = src->routePositions_;
    return 1;
}

int PlorixFile::SetRouteName(int r, const char* name) {
    RouteHeader* h = Route(r);
    if (!h || !name) return 0;
    plorix_text::SetField(h->name, name);
    return 1;
}

const char* PlorixFile::GetRouteName(int r, char* buf, int len) const {
    const RouteHeader* h = Route(r);
    return plorix_text::Deliver(h ? &h->name : nullptr, buf, len);
}

// An unknown route and one without waypoints both give 0.
int PlorixFile::GetRouteWaypointCount(int r) const {
    const RouteHeader* h = Route(r);
    return h ? static_cast<int>(h->pWaypointData.size()) : 0;
}

// Existing waypoints are dropped, even when n is larger than before; TruncateRouteWaypointCount is
// the one that keeps the leading ones. Here n may be 0, which empties the route.
int PlorixFile::SetRouteWaypointCount(int r, int n) {
    RouteHeader* h = Route(r);
    if (!h || n < 0) return 0;
    std::vector<WaypointData> fresh;
    if (!PLORIX_ALLOCATES("pRouteHeader[rno].pWaypointData", fresh.resize(static_cast<size_t>(n))))
        return 0;
    h->pWaypointData.swap(fresh);
    SyncRouteWaypointCount(*h);
    routePositions_.Outdated();
    return 1;
}

// Only shrinks: with five waypoints, n = 3 drops indices 3 and 4, while n = 5 changes nothing and
// returns 0.
int PlorixFile::TruncateRouteWaypointCount(int r, int n) {
    RouteHeader* h = Route(r);
    if (!h || n < 0 || static_cast<size_t>(n) >= h->pWaypointData.size()) return 0;
    h->pWaypointData.resize(static_cast<size_t>(n));
    SyncRouteWaypointCount(*h);
    routePositions_.Outdated();
    return 1;
}

int PlorixFile::SetRouteWaypoint(int r, int i, const char* ID, const char* comment, double lat,
                                 double lon, double alt, float dst, short smbl, short dspl) {
    // Checks both indices, so Route(r) below cannot be null.
    if (!RouteWaypoint(r, i)) return 0;
    WaypointData& w = Route(r)->pWaypointData[static_cast<size_t>(i)];
    plorix_text::FillWaypoint(w, ID, comment, lat, lon, alt, dst, smbl, dspl);
    routePositions_.Outdated();
    return 1;
}

// A position past the end appends: 10 in a route of three waypoints stores at index 3. A negative
// one is refused.
int PlorixFile::InsertRouteWaypoint(int r, int pos, const char* ID, const char* comment, double lat,
                                    double lon, double alt, float dst, short smbl, short dspl) {
    RouteHeader* h = Route(r);
    if (!h || pos < 0) return 0;
    auto& points = h->pWaypointData;
    if (!PLORIX_CHECK(points.size() < static_cast<size_t>(INT32_MAX))) return 0;
    const size_t at =
        static_cast<size_t>(pos) < points.size() ? static_cast<size_t>(pos) : points.size();
    // Filled before the insertion, because ID or comment may point into this route's own
    // waypoints, which the insertion moves.
    WaypointData w;
    plorix_text::FillWaypoint(w, ID, comment, lat, lon, alt, dst, smbl, dspl);
    if (!PLORIX_ALLOCATES("pTmpWpt", points.insert(points.begin() + at, w))) return 0;
    SyncRouteWaypointCount(*h);
    routePositions_.Outdated();
    return 1;
}

int PlorixFile::DeleteRouteWaypoint(int r, int i) {
    if (!RouteWaypoint(r, i)) return 0;
    RouteHeader* h = Route(r);
    h->pWaypointData.erase(h->pWaypointData.begin() + i);
    SyncRouteWaypointCount(*h);
    routePositions_.Outdated();
    return 1;
}

const char* PlorixFile::GetRouteWaypointID(int r, int i, char* buf, int len) const {
    const WaypointData* w = RouteWaypoint(r, i);
    return plorix_text::Deliver(w ? &w->ID : nullptr, buf, len);
}

const char* PlorixFile::GetRouteWaypointComment(int r, int i, char* buf, int len) const {
    const WaypointData* w = RouteWaypoint(r, i);
    return plorix_text::Deliver(w ? &w->comment : nullptr, buf, len);
}

int PlorixFile::GetRouteWaypointPosition(int r, int i, double* lat, double* lon,
                                         double* alt) const {
    return plorix_text::DeliverPosition(RouteWaypoint(r, i), lat, lon, alt);
}

// The 0 for a missing waypoint looks the same as a stored 0; the two getters below share this.
double PlorixFile::GetRouteWaypointDst(int r, int i) const {
    const WaypointData* w = RouteWaypoint(r, i);
    return w ? w->dst : 0;
}

short PlorixFile::GetRouteWaypointSmbl(int r, int i) const {
    const WaypointData* w = RouteWaypoint(r, i);
    return w ? w->smbl : 0;
}

short PlorixFile::GetRouteWaypointDspl(int r, int i) const {
    const WaypointData* w = RouteWaypoint(r, i);
    return w ? w->dspl : 0;
}

// Adds up the steps from waypoint i to waypoint j: i = 1 and j = 3 give 1 to 2 plus 2 to 3. Bad
// indices give -1, and so does i equal to j, so a sum of 0 means coinciding points or steps whose
// distance could not be computed.
double PlorixFile::CalcRouteDistance(int r, int i, int j) const {
    const RouteHeader* h = Route(r);
    if (!h || i < 0 || j >= static_cast<int>(h->pWaypointData.size()) || i >= j) return -1;
    double sum = 0;
    for (int k = i; k < j; ++k) {
        const WaypointData& a = h->pWaypointData[static_cast<size_t>(k)];
        const WaypointData& b = h->pWaypointData[static_cast<size_t>(k) + 1];
        // The last argument is subtracted from the earth's radius; 0 measures on the full
        // semi-major axis, whatever the altitudes of the waypoints.
        sum += CalcGreatCircleDistance(a.lat, a.lon, b.lat, b.lon, 0);
    }
    return sum;
}
