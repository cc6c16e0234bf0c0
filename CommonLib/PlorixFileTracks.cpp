// Tracks: legs, points and the measures along them.
#include <climits>
#include <cmath>
#include <cstdint>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "CommonLib/PlorixFileText.h"

namespace {

void SyncDataCount(TrackHeader& h) {
    h.dataCount = static_cast<int32_t>(h.pTrackData.size());
}

// Counts stay within int32: the file format and the callers take them so.
bool Fits(size_t have, int add) {
    // Subtracting from the limit avoids an overflowing sum, and the test of `have` first keeps
    // that subtraction from wrapping. With 2147483647 held, adding 1 compares 1 <= 0 and is
    // refused.
    return add >= 0 && have <= static_cast<size_t>(INT32_MAX) &&
           static_cast<size_t>(add) <= static_cast<size_t>(INT32_MAX) - have;
}

}  // namespace

void PlorixFile::DeleteTrackAll() {
    // Swapping with an empty vector also releases the storage, which clear() would keep.
    std::vector<TrackHeader>().swap(pTrackHeader);
    SyncTrackCount();
}

int PlorixFile::SetTrackCount(int n) {
    if (n <= 0) return 0;
    // Built apart and swapped in, so a failed allocation leaves the former tracks in place. On
    // success they are all replaced by n default ones.
    std::vector<TrackHeader> fresh;
    if (!PLORIX_ALLOCATES("pTrackHeader", fresh.resize(static_cast<size_t>(n)))) return 0;
    pTrackHeader.swap(fresh);
    SyncTrackCount();
    return 1;
}

int PlorixFile::AddTrack(int n) {
    // Adding nothing counts as success here, whereas SetTrackCount answers 0 for the same n.
    if (n <= 0) return 1;
    if (!PLORIX_CHECK(Fits(pTrackHeader.size(), n))) return 0;
    bool ok = PLORIX_ALLOCATES("newTrackHeader",
                               pTrackHeader.resize(pTrackHeader.size() + static_cast<size_t>(n)));
    SyncTrackCount();
    return ok ? 1 : 0;
}

int PlorixFile::DeleteTrack(int t) {
    if (!Track(t)) return 0;
    // Later tracks move down by one index, so indexes and record pointers a caller holds from
    // before no longer fit.
    pTrackHeader.erase(pTrackHeader.begin() + t);
    if (pTrackHeader.empty()) DeleteTrackAll();
    SyncTrackCount();
    return 1;
}

// Replaces all tracks, each with its leg index and position summary. An empty source gives an
// empty list and 1; CopyWaypoints refuses one with 0.
int PlorixFile::CopyTracks(const PlorixFile* src) {
    if (!src) return 0;
    if (src == this) return 1;
    std::vector<TrackHeader> copy;
    if (!PLORIX_ALLOCATES("pTmpTH", copy = src->pTrackHeader)) return 0;
    pTrackHeader.swap(copy);
    SyncTrackCount();
    return 1;
}

int PlorixFile::SetTrackName(int t, const char* name) {
    TrackHeader* h = Track(t);
    if (!h) return 0;
    plorix_text::SetField(h->name, name);
    return 1;
}

// The returned pointer leads into the track record itself, so it lasts only until the track list
// is changed.
const char* PlorixFile::GetTrackName(int t, char* buf, int len) const {
    const TrackHeader* h = Track(t);
    return plorix_text::Deliver(h ? &h->name : nullptr, buf, len);
}

int PlorixFile::GetTrackDataCount(int t) const {
    const TrackHeader* h = Track(t);
    return h ? static_cast<int>(h->pTrackData.size()) : 0;
}

// Discards the former points. To empty a track use TruncateTrackDataCount with 0, since n < 1 is
// refused here.
int PlorixFile::SetTrackDataCount(int t, int n) {
    TrackHeader* h = Track(t);
    if (!h || n < 1) return 0;
    std::vector<TrackData> fresh;
    if (!PLORIX_ALLOCATES("pTrackHeader[t].pTrackData", fresh.resize(static_cast<size_t>(n))))
        return 0;
    h->pTrackData.swap(fresh);
    SyncDataCount(*h);
    h->legIndex.Clear();  // every point has leg 0 until the caller sets it
    h->positions.Clear();
    h->positions.Appended(TrackData{});  // n equal points: one stands for all
    h->segmentCount = 1;
    return 1;
}

// Point list, count and leg index change together or not at all. segmentCount is not raised: a
// point of leg 3 in a track whose count is 2 is stored and indexed, but FindLeg does not find leg
// 3 until SetTrackSegmentCount allows it.
int PlorixFile::AddTrackData(int t, const TrackData& point) {
    TrackHeader* h = Track(t);
    if (!h) return 0;
    if (!PLORIX_CHECK(Fits(h->pTrackData.size(), 1))) return 0;
    if (!PLORIX_ALLOCATES("pTrackHeader[t].pTrackData", h->pTrackData.push_back(point))) return 0;
    SyncDataCount(*h);
    if (!PLORIX_ALLOCATES("pTrackHeader[t].legIndex",
                          h->legIndex.Appended(h->dataCount - 1, point.segment))) {
        // The point is already stored, so it is taken back out to match the index that could not
        // take it.
        h->pTrackData.pop_back();
        SyncDataCount(*h);
        return 0;
    }
    h->positions.Appended(point);
    return 1;
}

// Only shortens: with 10 points, n = 10 succeeds and changes nothing, n = 11 answers 0.
// segmentCount stays as it was even when whole legs fall away.
int PlorixFile::TruncateTrackDataCount(int t, int n) {
    TrackHeader* h = Track(t);
    if (!h || n < 0 || static_cast<size_t>(n) > h->pTrackData.size()) return 0;
    // Decided before the resize, while the old size is still there to compare. A summary can widen
    // but not shrink, so dropped points put it out of date.
    if (n == 0)
        h->positions.Clear();
    else if (static_cast<size_t>(n) < h->pTrackData.size())
        h->positions.Outdated();
    h->pTrackData.resize(static_cast<size_t>(n));
    SyncDataCount(*h);
    RebuildLegIndex(*h);
    return 1;
}

int PlorixFile::SetTrackSegmentCount(int t, int n) {
    TrackHeader* h = Track(t);
    if (!h) return 0;
    h->segmentCount = n;
    return 1;
}

int PlorixFile::GetTrackSegmentCount(int t) const {
    const TrackHeader* h = Track(t);
    return h ? h->segmentCount : 0;
}

// A leg is found only if it lies within segmentCount and the index holds points for it. A leg
// without points therefore looks the same as one that does not exist.
bool PlorixFile::FindLeg(int t, int s, TrackLeg* leg) const {
    const TrackHeader* h = Track(t);
    return h && s >= 1 && s <= h->segmentCount && h->legIndex.Find(s, leg);
}

// If memory runs out the index is emptied rather than left with the former indexes, which could
// point past the end of the points.
void PlorixFile::RebuildLegIndex(TrackHeader& h) {
    if (!PLORIX_ALLOCATES("pTrackHeader[t].legIndex", h.legIndex.Rebuild(h.pTrackData)))
        h.legIndex.Clear();
}

int PlorixFile::GetTrackSegmentDataCount(int t, int s) const {
    TrackLeg leg;
    return FindLeg(t, s, &leg) ? leg.count : 0;
}

// Both outputs are -1 when the answer is 0. For a scattered leg the range also covers other legs'
// points in between.
int PlorixFile::GetTrackSegmentRange(int t, int s, int* first, int* last) const {
    if (!PLORIX_CHECK(first && last)) return 0;
    *first = -1;
    *last = -1;
    TrackLeg leg;
    if (!FindLeg(t, s, &leg)) return 0;
    *first = leg.first;
    *last = leg.last;
    return 1;
}

TrackLegs PlorixFile::GetTrackLegs(int t) const {
    const TrackHeader* h = Track(t);
    if (!h) return {};
    TrackLegs legs;
    if (!PLORIX_ALLOCATES("legs", legs = TrackLegs(h->pTrackData, h->legIndex, h->segmentCount)))
        return {};
    return legs;
}

// The span looks straight into the track's storage, so adding or removing points or tracks
// invalidates it. A missing track and one without points both give an empty span.
std::span<const TrackData> PlorixFile::GetTrackPoints(int t) const {
    const TrackHeader* h = Track(t);
    return h ? std::span<const TrackData>(h->pTrackData) : std::span<const TrackData>();
}

bool PlorixFile::TrackPositionsFinite(int t) const {
    const TrackHeader* h = Track(t);
    return h && TrackPositions(*h).Finite();
}

// Merges leg s with the one after it by lowering leg numbers: 1 1 2 2 3 joined at s = 1 becomes 1
// 1 1 1 2, and the count drops from 3 to 2. No position changes, so the position summary stays
// current.
int PlorixFile::JoinTrackSegment(int t, int s) {
    TrackHeader* h = Track(t);
    if (!h || s < 1 || s > h->segmentCount) return 0;
    auto& points = h->pTrackData;
    size_t i = 0;
    while (i < points.size() && points[i].segment <= s) ++i;
    if (i == points.size()) return 1;  // nothing beyond leg s
    for (; i < points.size(); ++i) --points[i].segment;
    --h->segmentCount;
    RebuildLegIndex(*h);
    return 1;
}

// Removes the leg's points and closes the gap in the numbering: 1 2 2 3 without leg 2 becomes 1 2.
// The range is fetched first, because the loop needs the leg's original first index.
int PlorixFile::DeleteTrackSegment(int t, int s) {
    int first = -1, last = -1;
    if (!GetTrackSegmentRange(t, s, &first, &last)) return 0;
    TrackHeader* h = Track(t);
    auto& points = h->pTrackData;
    // Points of leg s go; the points after the leg's first point move down a leg.
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].segment == s) continue;
        TrackData p = points[i];
        if (i > static_cast<size_t>(first)) --p.segment;
        // kept never exceeds i, so compacting in place overwrites no point that is still to be
        // read.
        points[kept++] = p;
    }
    points.resize(kept);
    SyncDataCount(*h);
    h->positions.Outdated();
    --h->segmentCount;
    RebuildLegIndex(*h);
    return 1;
}

int PlorixFile::SetTrackPosition(int t, int i, short segment, double lat, double lon, double alt) {
    TrackData* p = Point(t, i);
    if (!p) return 0;
    // The former number is saved before it is overwritten, because the index needs both to move
    // the point from one leg to the other.
    const int from = p->segment;
    // Legs count from 1, so 0 is stored as leg 1.
    p->segment = segment == 0 ? 1 : segment;
    if (p->segment != from) {
        TrackHeader& h = *Track(t);
        if (!PLORIX_ALLOCATES("pTrackHeader[t].legIndex",
                              h.legIndex.Changed(h.pTrackData, i, from)))
            RebuildLegIndex(h);
    }
    p->lat = lat;
    p->lon = lon;
    p->alt = static_cast<float>(alt);
    // The stored distance and direction are not touched; CalcTrackDistance has to run again for
    // them to follow the move.
    Track(t)->positions.Outdated();
    return 1;
}

int PlorixFile::GetTrackPosition(int t, int i, double* lat, double* lon, double* alt) const {
    const TrackData* p = Point(t, i);
    if (!p) return 0;
    if (lat) *lat = p->lat;
    if (lon) *lon = p->lon;
    if (alt) *alt = p->alt;
    return 1;
}

int PlorixFile::SetTrackGarminTime(int t, int i, int time) {
    TrackData* p = Point(t, i);
    if (!p) return 0;
    p->time = time;
    return 1;
}

int64_t PlorixFile::GetTrackTime(int t, int i) const {
    const TrackData* p = Point(t, i);
    // The same value as a point whose stored time is 0, which the altitude chart takes as having
    // no time.
    if (!p) return kGarminEpoch;
    return int64_t{p->time} + kGarminEpoch;
}

// Difference of the running totals that CalcTrackDistance stores, so it costs no walk over the
// points. A missing point gives -1, a reversed or equal pair 0.
double PlorixFile::GetTrackDistance(int t, int i, int j) const {
    const TrackData* a = Point(t, i);
    const TrackData* b = Point(t, j);
    if (!a || !b) return -1;
    if (i >= j) return 0;
    return b->distance - a->distance;
}

short PlorixFile::GetTrackDirection(int t, int i) const {
    const TrackData* p = Point(t, i);
    if (!p || i == GetTrackDataCount(t) - 1) return 0;
    return p->direction;
}

int PlorixFile::GetTrackElapsedTime(int t, int i, int j) const {
    const TrackHeader* h = Track(t);
    // A track without points, or a negative index, has no elapsed time.
    if (!h || h->pTrackData.empty() || i < 0 || j < 0) return -1;
    const int lastIndex = static_cast<int>(h->pTrackData.size()) - 1;
    if (j > lastIndex) j = lastIndex;
    // With j already cut to the last index, an i beyond the end also lands here and start stays in
    // range: for 10 points, i = 12 and j = 15 give the time from point 0 to point 9.
    const int start = j < i ? 0 : i;
    int64_t d = int64_t{h->pTrackData[static_cast<size_t>(j)].time} -
                h->pTrackData[static_cast<size_t>(start)].time;
    return static_cast<int32_t>(d);
}

int PlorixFile::FindMovingRange(int t, int s, double speedKmh, int* first, int* last) const {
    if (!PLORIX_CHECK(first && last)) return 0;
    *first = -1;
    *last = -1;
    TrackLeg leg;
    if (!FindLeg(t, s, &leg)) return 0;
    const int a = leg.first, b = leg.last;
    // Four consecutive steps (the counter must exceed 3) at or above the speed start the
    // moving part; four consecutive slower steps end it.
    int run = 0;
    for (int i = a + 1; i <= b; ++i) {
        const int dt = GetTrackElapsedTime(t, i - 1, i);
        // 3.6 turns metres per second into km/h: 50 m in 10 s is 18. Two points with the same time
        // count as fast, which also avoids dividing by zero.
        const double speed = dt == 0 ? 9999.9 : GetTrackDistance(t, i - 1, i) * 3.6 / dt;
        if (*first == -1) {
            if (speed >= speedKmh) {
                // At the fourth fast step i - run is the point that run started from: steps to
                // points 1 to 4 give first = 0.
                if (++run > 3) {
                    *first = i - run;
                    run = 0;
                }
            } else {
                run = 0;
            }
        } else if (speed < speedKmh) {
            if (++run > 3) {
                *last = i - run;
                break;
            }
        } else {
            run = 0;
        }
    }
    // The leg ended while moving; fewer than four slow steps at its end are still cut off.
    if (*first != -1 && *last == -1) *last = b - run;
    // No moving part found, or an empty one: the whole leg is the answer.
    if (*first >= *last) {
        *first = a;
        *last = b;
    }
    return 1;
}

int PlorixFile::CalcTrackDistance(int t, double dA) {
    TrackHeader* h = Track(t);
    if (!h || h->pTrackData.empty()) return 0;
    auto& points = h->pTrackData;
    points[0].distance = 0;
    points[0].direction = 0;
    // Must run in ascending order, since each total builds on the one before it. Leg borders are
    // not treated apart, so the gap between two legs counts too.
    for (size_t i = 1; i < points.size(); ++i) {
        const TrackData& a = points[i - 1];
        TrackData& b = points[i];
        b.distance = a.distance + CalcGreatCircleDistance(a.lat, a.lon, b.lat, b.lon, dA);
        // Bearings lie in [0, 360), so the truncation always fits.
        b.direction = static_cast<int16_t>(std::trunc(CalcDirection(a.lat, a.lon, b.lat, b.lon)));
    }
    return 1;
}
