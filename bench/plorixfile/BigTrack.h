// The large track the native-file benchmarks load: 1,000,000 points in legs of 1,000.
#pragma once

#include "CommonLib/PlorixFile.h"

namespace bigtrack {

constexpr int kPoints = 1000000;
constexpr int kPointsPerLeg = 1000;

inline TrackData PointAt(int i) {
    TrackData p;
    p.lat = 35 + i * 1e-6;
    p.lon = 139 + i * 1e-6;
    p.time = i;
    p.segment = static_cast<int16_t>(1 + i / kPointsPerLeg);
    p.alt = static_cast<float>(i % 1000);
    return p;
}

inline PlorixFile Make() {
    PlorixFile g;
    g.AddTrack(1);
    for (int i = 0; i < kPoints; ++i) g.AddTrackData(0, PointAt(i));
    g.SetTrackSegmentCount(0, kPoints / kPointsPerLeg);
    g.CalcTrackDistance(0, 0);
    return g;
}

}  // namespace bigtrack
