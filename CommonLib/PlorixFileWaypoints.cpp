// Waypoints.
#include <climits>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "CommonLib/PlorixFileText.h"

// Releases the storage as well, and leaves the position summary empty but current.
void PlorixFile::DeleteWaypointAll() {
    std::vector<WaypointData>().swap(pWaypointData);
    SyncWaypointCount();
    waypointPositions_.Clear();
}

// Replaces all records with n default ones. Unlike SetTrackCount it accepts 0, which empties the
// list; a failed allocation keeps the former records.
int PlorixFile::SetWaypointCount(int n) {
    if (n < 0) return 0;
    std::vector<WaypointData> fresh;
    if (!PLORIX_ALLOCATES("pWaypointData", fresh.resize(static_cast<size_t>(n)))) return 0;
    pWaypointData.swap(fresh);
    SyncWaypointCount();
    waypointPositions_.Clear();
    if (n > 0) waypointPositions_.Appended(WaypointData{});  // n equal records: one stands for all
    return 1;
}

// Answers the index of the first new record, or -1: adding 3 to 5 records gives 5, and the new
// ones are 5 to 7.
int PlorixFile::AddWaypoint(int n) {
    if (n <= 0) return -1;
    const size_t former = pWaypointData.size();
    if (!PLORIX_CHECK(static_cast<size_t>(n) <= static_cast<size_t>(INT32_MAX) - former)) return -1;
    if (!PLORIX_ALLOCATES("pTmpWP", pWaypointData.resize(former + static_cast<size_t>(n))))
        return -1;
    SyncWaypointCount();
    // The new records are equal, so taking one widens the bounds as far as taking all n would.
    waypointPositions_.Appended(WaypointData{});
    return static_cast<int>(former);
}

// An empty source answers 0 and leaves the waypoints here as they were.
int PlorixFile::CopyWaypoints(const PlorixFile* src) {
    if (!src || src->pWaypointData.empty()) return 0;
    if (src == this) return 1;
    std::vector<WaypointData> copy;
    if (!PLORIX_ALLOCATES("pWaypointData", copy = src->pWaypointData)) return 0;
    pWaypointData.swap(copy);
    SyncWaypointCount();
    // The summary describes the same records in the same order, so it is copied instead of taken
    // anew, even when out of date.
    waypointPositions_ = src->waypointPositions_;
    return 1;
}

int PlorixFile::TruncateWaypointCount(int n) {
    // Must really shorten: n equal to the present count answers 0, where TruncateTrackDataCount
    // answers 1.
    if (n < 0 || static_cast<size_t>(n) >= pWaypointData.size()) return 0;
    pWaypointData.resize(static_cast<size_t>(n));
    SyncWaypointCount();
    if (n == 0)
        waypointPositions_.Clear();
    else
        waypointPositions_.Outdated();
    return 1;
}

// A null ID or comment keeps the text already stored, while the numbers are always overwritten.
int PlorixFile::SetWaypoint(int i, const char* ID, const char* comment, double lat, double lon,
                            double alt, short rad, float dst, short smbl, short dspl) {
    if (!Waypoint(i)) return 0;
    WaypointData& w = pWaypointData[static_cast<size_t>(i)];
    plorix_text::FillWaypoint(w, ID, comment, lat, lon, alt, dst, smbl, dspl);
    // Set here because FillWaypoint leaves this field alone.
    w.rad = rad;
    waypointPositions_.Outdated();
    return 1;
}

// The result points into the record, not into buf, and lasts only until the list changes.
const char* PlorixFile::GetWaypointID(int i, char* buf, int len) const {
    const WaypointData* w = Waypoint(i);
    return plorix_text::Deliver(w ? &w->ID : nullptr, buf, len);
}

const char* PlorixFile::GetWaypointComment(int i, char* buf, int len) const {
    const WaypointData* w = Waypoint(i);
    return plorix_text::Deliver(w ? &w->comment : nullptr, buf, len);
}

int PlorixFile::GetWaypointPosition(int i, double* lat, double* lon, double* alt) const {
    return plorix_text::DeliverPosition(Waypoint(i), lat, lon, alt);
}

short PlorixFile::GetWaypointRad(int i) const {
    const WaypointData* w = Waypoint(i);
    // A bad index gives 0, which a caller cannot tell from a stored 0; the getters below do the
    // same.
    return w ? w->rad : 0;
}

double PlorixFile::GetWaypointDst(int i) const {
    const WaypointData* w = Waypoint(i);
    return w ? w->dst : 0;
}

short PlorixFile::GetWaypointSmbl(int i) const {
    const WaypointData* w = Waypoint(i);
    return w ? w->smbl : 0;
}

short PlorixFile::GetWaypointDspl(int i) const {
    const WaypointData* w = Waypoint(i);
    return w ? w->dspl : 0;
}
