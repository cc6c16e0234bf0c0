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
        for (int leg = 1; leg <= f.GetTrackSegmentCount(t) && leg <= 64; ++leg) {
            int first, last;
            f.FindMovingRange(t, leg, 10.0, &first, &last);
        }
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
