// The control's track, waypoint and route stores. Positions are kept in WGS 84, the receiver's
// datum, and converted from and into the selected datum at this interface.
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "control/base/TextField.h"
#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"
#include "platform/MessageBox.h"

namespace {

// Put into all three outputs when a waypoint is missing. It lies outside every latitude and
// longitude, so it cannot be mistaken for a real place, as 0 could.
constexpr double kNoPosition = -9999.9;

// The bounds check behind every index taken from a caller: null for a negative index or one past
// the end. The pointer is good only until the vector grows or is emptied, so use it at once and do
// not keep it.
template <class T>
T* At(std::vector<T>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

// The same check for the const getters.
template <class T>
const T* At(const std::vector<T>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

// Appends with the vector's strong guarantee: when memory runs out the store stays exactly as it
// was, the user is told, and the caller answers false.
template <class T>
bool Append(std::vector<T>& v, T&& value, const char* operation) {
    // Memory can run out as bad_alloc, or the vector can exceed its largest size as length_error.
    // Both handlers are empty on purpose: they fall through to the message below, which a
    // successful append never reaches.
    try {
        v.push_back(std::move(value));
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    msgbox::Show("Memory allocation", operation, msgbox::Icon::Stop);
    return false;
}

// A double beyond float's range has no float value (converting it is undefined); it becomes
// the infinity of its sign, as the processor would give.
float NarrowToFloat(double value) {
    // Float's maximum is exact as a double, so the comparisons are exact too: 1e39 becomes
    // infinity. NaN fails both comparisons and stays NaN through the cast.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Builds the stored form for both AddWaypoint and AddRouteWaypoint, so the two stores follow the
// same rules. The conversion's answer is ignored because a failed one has already copied the given
// latitude and longitude into w.
GpsWaypoint MakeWaypoint(const ZubData& data, const char* ident, const char* comment, double lat,
                         double lon, double alt, uint16_t smbl, int32_t dspl, double dst) {
    GpsWaypoint w;
    // The conversion needs somewhere to put its shifted altitude; that result is thrown away.
    double ignoredAlt = alt;
    data.TransformDatumLocalIntoWGS84(lat, lon, alt, w.latitude, w.longitude, ignoredAlt);
    w.altitude = alt;  // a waypoint's altitude is never shifted
    textfield::Fill(w.ident, ident);
    textfield::Fill(w.comment, comment);
    w.dst = NarrowToFloat(dst);
    w.smbl = smbl;
    // Only the low byte is kept: 0x101 is stored as 1 and -1 as 255.
    w.dspl = static_cast<uint16_t>(dspl & 0xFF);
    return w;
}

// The way back from MakeWaypoint: latitude and longitude go into the selected datum, and the
// altitude is returned as stored. The answer tells whether the waypoint exists, not whether a
// shift was applied.
bool WaypointPosition(const ZubData& data, const GpsWaypoint* w, double& lat, double& lon,
                      double& alt) {
    // Set before the null check, so the outputs are defined on the failing path too.
    lat = lon = alt = kNoPosition;
    if (!w) return false;
    double ignoredAlt = 0;
    data.TransformDatumWGS84IntoLocal(w->latitude, w->longitude, w->altitude, lat, lon, ignoredAlt);
    alt = w->altitude;
    return true;
}

}  // namespace

// ---- Tracks ----

bool ZubData::AddTrack(const char* name) {
    // A new track goes to the end and has no segments, so AddTrackSegment must run before
    // AddTrackData can succeed.
    GpsTrack track;
    textfield::Fill(track.name, name);
    return Append(tracks, std::move(track), "ZubData::AddTrack");
}

// An unknown track answers false silently; only a failed allocation also shows the message box.
bool ZubData::AddTrackSegment(int32_t tno) {
    GpsTrack* track = At(tracks, tno);
    return track && Append(track->segments, GpsTrackSegment{}, "ZubData::AddTrackSegment");
}

// The segment must already exist, as none is created here. The datum selected at the time of the
// call decides the conversion, so selecting another one later leaves the stored position alone.
bool ZubData::AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt,
                           uint32_t time) {
    GpsTrack* track = At(tracks, tno);
    GpsTrackSegment* segment = track ? At(track->segments, sno) : nullptr;
    if (!segment) return false;
    GpsTrackPoint point;
    // Without a datum, or without a finite shift, the point is kept as given.
    TransformDatumLocalIntoWGS84(lat, lon, alt, point.latitude, point.longitude, point.altitude);
    point.time = time;
    return Append(segment->points, std::move(point), "ZubData::AddTrackData");
}

void ZubData::DeleteTrackAll() {
    // Swapping with an empty temporary frees the memory as well; clear() would keep the capacity.
    // Pointers from GetTrackName are dead afterwards.
    std::vector<GpsTrack>().swap(tracks);
}

int32_t ZubData::GetTrackSegmentCount(int32_t tno) const {
    const GpsTrack* track = At(tracks, tno);
    return track ? static_cast<int32_t>(track->segments.size()) : 0;
}

// Adds up all segments: with 10, 0 and 5 points the answer is 15. An unknown track gives 0, like
// an empty one.
int32_t ZubData::GetTrackDataCount(int32_t tno) const {
    const GpsTrack* track = At(tracks, tno);
    if (!track) return 0;
    size_t sum = 0;
    for (const GpsTrackSegment& s : track->segments) sum += s.points.size();
    return static_cast<int32_t>(sum);
}

int32_t ZubData::GetTrackSegmentDataCount(int32_t tno, int32_t sno) const {
    const GpsTrack* track = At(tracks, tno);
    const GpsTrackSegment* segment = track ? At(track->segments, sno) : nullptr;
    return segment ? static_cast<int32_t>(segment->points.size()) : 0;
}

// Points into the store and is not a copy. Adding a track can move the elements, so the text must
// be used or copied before the store changes.
const char* ZubData::GetTrackName(int32_t tno) const {
    const GpsTrack* track = At(tracks, tno);
    return track ? track->name : nullptr;
}

namespace {

// Goes from track to segment to point and answers null at the first index that misses.
const GpsTrackPoint* FindPoint(const std::vector<GpsTrack>& tracks, int32_t tno, int32_t sno,
                               int32_t dno) {
    const GpsTrack* track = At(tracks, tno);
    const GpsTrackSegment* segment = track ? At(track->segments, sno) : nullptr;
    return segment ? At(segment->points, dno) : nullptr;
}

}  // namespace

bool ZubData::GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double& lat, double& lon,
                               double& alt) const {
    // A missing point leaves zeros here, not kNoPosition, so only the answer tells it from a real
    // point at 0, 0.
    lat = lon = alt = 0.0;
    const GpsTrackPoint* p = FindPoint(tracks, tno, sno, dno);
    if (!p) return false;
    // Unlike a waypoint's, a track point's altitude is converted together with its position, as it
    // was in AddTrackData.
    TransformDatumWGS84IntoLocal(p->latitude, p->longitude, p->altitude, lat, lon, alt);
    return true;
}

// The time comes back exactly as AddTrackData received it. 0 stands for a missing point, but a
// stored point may hold 0 too.
uint32_t ZubData::GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno) const {
    const GpsTrackPoint* p = FindPoint(tracks, tno, sno, dno);
    return p ? p->time : 0;
}

// ---- Waypoints ----

bool ZubData::AddWaypoint(const char* ident, const char* comment, double lat, double lon,
                          double alt, uint16_t smbl, int32_t dspl, double dst) {
    return Append(waypoints, MakeWaypoint(*this, ident, comment, lat, lon, alt, smbl, dspl, dst),
                  "ZubData::AddWaypoint");
}

void ZubData::DeleteWaypointAll() {
    // Frees the memory too, as in DeleteTrackAll, and ends the life of every ident and comment
    // pointer handed out.
    std::vector<GpsWaypoint>().swap(waypoints);
}

// Null for an unknown number. Like a track name, the text lives in the store and may move with the
// next AddWaypoint.
const char* ZubData::GetWaypointID(int32_t no) const {
    const GpsWaypoint* w = At(waypoints, no);
    return w ? w->ident : nullptr;
}

const char* ZubData::GetWaypointComment(int32_t no) const {
    const GpsWaypoint* w = At(waypoints, no);
    return w ? w->comment : nullptr;
}

bool ZubData::GetWaypointPosition(int32_t no, double& lat, double& lon, double& alt) const {
    return WaypointPosition(*this, At(waypoints, no), lat, lon, alt);
}

// -1 marks a missing waypoint.
float ZubData::GetWaypointDst(int32_t no) const {
    const GpsWaypoint* w = At(waypoints, no);
    return w ? w->dst : -1.0f;
}

uint16_t ZubData::GetWaypointSmbl(int32_t no) const {
    const GpsWaypoint* w = At(waypoints, no);
    return w ? w->smbl : 0;
}

// Stored values are 0 to 255 after MakeWaypoint's mask, so -1 can only mean a missing waypoint.
int16_t ZubData::GetWaypointDspl(int32_t no) const {
    const GpsWaypoint* w = At(waypoints, no);
    return w ? static_cast<int16_t>(w->dspl) : -1;
}

// ---- Routes ----

bool ZubData::AddRoute(const char* name) {
    // A new route starts empty at the end of the store; its index is the number of routes there
    // were before.
    GpsRoute route;
    textfield::Fill(route.name, name);
    return Append(routes, std::move(route), "ZubData::AddRoute");
}

// The route gets its own waypoint, not a reference into the waypoint store, so DeleteWaypointAll
// leaves routes untouched.
bool ZubData::AddRouteWaypoint(int32_t rno, const char* ident, const char* comment, double lat,
                               double lon, double alt, uint16_t smbl, int32_t dspl, double dst) {
    GpsRoute* route = At(routes, rno);
    return route && Append(route->waypoints,
                           MakeWaypoint(*this, ident, comment, lat, lon, alt, smbl, dspl, dst),
                           "ZubData::AddRouteWaypoint");
}

void ZubData::DeleteRouteAll() {
    // Takes the routes' own waypoints with it.
    std::vector<GpsRoute>().swap(routes);
}

int32_t ZubData::GetRouteWaypointCount(int32_t rno) const {
    const GpsRoute* route = At(routes, rno);
    return route ? static_cast<int32_t>(route->waypoints.size()) : 0;
}

const char* ZubData::GetRouteName(int32_t rno) const {
    const GpsRoute* route = At(routes, rno);
    return route ? route->name : nullptr;
}

namespace {

// The two-level look-up behind all route waypoint getters; either index out of range gives null.
const GpsWaypoint* FindRouteWaypoint(const std::vector<GpsRoute>& routes, int32_t rno,
                                     int32_t wno) {
    const GpsRoute* route = At(routes, rno);
    return route ? At(route->waypoints, wno) : nullptr;
}

}  // namespace

// Adding another waypoint to this route may move the text, so use it before then.
const char* ZubData::GetRouteWaypointID(int32_t rno, int32_t wno) const {
    const GpsWaypoint* w = FindRouteWaypoint(routes, rno, wno);
    return w ? w->ident : nullptr;
}

const char* ZubData::GetRouteWaypointComment(int32_t rno, int32_t wno) const {
    const GpsWaypoint* w = FindRouteWaypoint(routes, rno, wno);
    return w ? w->comment : nullptr;
}

// A missing route or waypoint gives false and kNoPosition in all three outputs, as in
// GetWaypointPosition.
bool ZubData::GetRouteWaypointPosition(int32_t rno, int32_t wno, double& lat, double& lon,
                                       double& alt) const {
    return WaypointPosition(*this, FindRouteWaypoint(routes, rno, wno), lat, lon, alt);
}

float ZubData::GetRouteWaypointDst(int32_t rno, int32_t wno) const {
    const GpsWaypoint* w = FindRouteWaypoint(routes, rno, wno);
    return w ? w->dst : -1.0f;
}

uint16_t ZubData::GetRouteWaypointSmbl(int32_t rno, int32_t wno) const {
    const GpsWaypoint* w = FindRouteWaypoint(routes, rno, wno);
    return w ? w->smbl : 0;
}

// A missing waypoint gives 0 here, where GetWaypointDspl gives -1.
int16_t ZubData::GetRouteWaypointDspl(int32_t rno, int32_t wno) const {
    const GpsWaypoint* w = FindRouteWaypoint(routes, rno, wno);
    return w ? static_cast<int16_t>(w->dspl) : 0;
}
