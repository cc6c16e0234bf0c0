// Arbitrary bytes as a native data file: loading never reads outside them, a file of them loads
// as the bytes in memory do, every operation then works on what was loaded, and what was loaded
// saves and loads back unchanged.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"

namespace {

// The bytes as a file, read through its path as LoadFile reads any file.
void ExpectTheFileLoadsAlike(const uint8_t* data, size_t size, const PlorixFile& fromMemory) {
    const int fd = memfd_create("loadfile", MFD_CLOEXEC);
    if (fd < 0) return;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        PlorixFile fromFile;
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        if (!fromFile.LoadFile(path.c_str()) || fromFile.SaveBytes() != fromMemory.SaveBytes())
            __builtin_trap();
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlorixFile f;
    if (!f.LoadBytes({data, size})) return 0;
    ExpectTheFileLoadsAlike(data, size, f);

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
