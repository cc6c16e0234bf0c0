// The data behind the golden files: two tracks (one with two legs, points with and without a
// time, one after 2038) and waypoints north, south, east and west, in Japan's zone.
#pragma once

#include "CommonLib/PlorixFile.h"

namespace sample {

constexpr int32_t kJapan = -32400;
// 2003-04-05 03:34:56 UTC and 2040-01-01 00:00:00 UTC in the receiver's time base.
constexpr int32_t kApril2003 = 418448096;
constexpr int32_t kJanuary2040 = 1577923200;

// A point's stored time, in the receiver's time base.
inline int32_t StoredTime(const PlorixFile& d, int t, int i) {
    return static_cast<int32_t>(d.GetTrackTime(t, i) - PlorixFile::kGarminEpoch);
}

inline void AddPoint(PlorixFile& d, int t, int i, short leg, double lat, double lon, double alt,
                     int32_t time) {
    d.SetTrackPosition(t, i, leg, lat, lon, alt);
    d.SetTrackGarminTime(t, i, time);
}

inline PlorixFile Tracks() {
    PlorixFile d;
    d.timeZone = kJapan;
    d.AddTrack(2);
    d.SetTrackName(0, "T1");
    d.SetTrackDataCount(0, 3);
    AddPoint(d, 0, 0, 1, 35.6895, 139.6917, 12.5, kApril2003);
    AddPoint(d, 0, 1, 1, -33.8666666667, 151.2, -3.25, 0);
    AddPoint(d, 0, 2, 2, 0, -0.5, 0, kJanuary2040);
    d.SetTrackSegmentCount(0, 2);
    d.SetTrackName(1, "T2");
    d.SetTrackDataCount(1, 1);
    AddPoint(d, 1, 0, 1, 1.5, 2.25, 100, 0);
    return d;
}

inline PlorixFile Waypoints() {
    PlorixFile d;
    d.timeZone = kJapan;
    d.SetWaypointCount(3);
    d.SetWaypoint(0, "CAMP", "lake side", 35.5, 139.25, 12.25, 7, 25.5f, 18, 1);
    d.SetWaypoint(1, "SOUTH", "", -33.5, -70.6, -5, 0, 0, 0, 3);
    d.SetWaypoint(2, "EDGE", "x", -0.5, 0, 0, 0, 0, 0, 3);
    return d;
}

}  // namespace sample
