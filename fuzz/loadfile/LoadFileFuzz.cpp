// Arbitrary bytes as a native data file: loading never reads outside them, every operation
// then works on what was loaded, and what was loaded saves and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CommonLib/PlorixFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlorixFile f;
    if (!f.LoadBytes({data, size})) return 0;

    double w, n, e, s, hi, lo;
    f.GetDataRange(&w, &n, &e, &s, &hi, &lo);
    for (int t = 0; t < f.trackCount; ++t) {
        const int points = f.GetTrackDataCount(t);
        // Every leg: a loaded leg count is bound by what the points carry, so this walk is as
        // long as the track, and the legs handed out in one pass agree with each look-up.
        int walked = 0;
        for (int leg = 1; leg <= f.GetTrackSegmentCount(t); ++leg) {
            int first, last;
            f.FindMovingRange(t, leg, 10.0, &first, &last);
            walked += f.GetTrackSegmentDataCount(t, leg);
        }
        int handed = 0;
        const TrackLegs legs = f.GetTrackLegs(t);
        for (const TrackLeg& leg : legs) {
            int first, last;
            if (!f.GetTrackSegmentRange(t, leg.number, &first, &last) || first != leg.first ||
                last != leg.last || legs.Points(leg).size() != static_cast<size_t>(leg.count))
                __builtin_trap();
            for (int i : legs.Points(leg))
                if (i < first || i > last) __builtin_trap();
            handed += leg.count;
        }
        if (walked != handed || handed > points) __builtin_trap();
        f.GetTrackElapsedTime(t, 0, points);
        f.GetTrackDistance(t, 0, points - 1);
        for (int i = 0; i < points; ++i) f.GetTrackTime(t, i);
    }
    for (int r = 0; r < f.routeCount; ++r)
        f.CalcRouteDistance(r, 0, f.GetRouteWaypointCount(r) - 1);

    const std::vector<uint8_t> saved = f.SaveBytes();
    PlorixFile again;
    if (!again.LoadBytes(saved) || again.SaveBytes() != saved) __builtin_trap();

    PlorixFile copy(f);
    for (int t = 0; t < copy.trackCount; ++t) {
        copy.CalcTrackDistance(t, 0);
        copy.JoinTrackSegment(t, 1);
        copy.DeleteTrackSegment(t, 1);
    }
    return 0;
}
