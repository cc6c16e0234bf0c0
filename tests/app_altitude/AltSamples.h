// Small tracks for the altitude view's tests, built point by point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"

struct SamplePoint {
    double distance;   // metres from the track's first point
    double alt;        // metres
    int leg;           // from 1
    int64_t time = 0;  // seconds since 1970 UTC; 0 for a point without a time
};

// Appends one track of the given points.
inline void AddSampleTrack(PlorixFile& data, const std::string& name,
                           const std::vector<SamplePoint>& points) {
    const int t = data.trackCount;
    data.AddTrack(1);
    data.SetTrackName(t, name.c_str());
    int legs = 0;
    for (const SamplePoint& p : points) {
        TrackData d;
        d.distance = p.distance;
        d.alt = static_cast<float>(p.alt);
        d.segment = static_cast<int16_t>(p.leg);
        d.time = p.time == 0 ? 0 : static_cast<int32_t>(p.time - PlorixFile::kGarminEpoch);
        data.AddTrackData(t, d);
        legs = std::max(legs, p.leg);
    }
    data.SetTrackSegmentCount(t, legs);
}

// 2040-01-01 00:00:00 UTC, past the 32-bit seconds of 1970.
inline constexpr int64_t k2040 = 2208988800;
