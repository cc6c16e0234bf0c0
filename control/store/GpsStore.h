// The control's store records. Positions are WGS 84; texts are NUL-terminated code page 932
// within their fields (textfield::Fill of TextField.h keeps them so, cutting on a character
// boundary).
#pragma once

#include <cstdint>
#include <vector>

struct GpsTrackPoint {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    uint32_t time = 0;  // seconds since 1989-12-31 00:00:00 UTC, stored as given
};

struct GpsTrackSegment {
    std::vector<GpsTrackPoint> points;
};

struct GpsTrack {
    char name[24] = {};
    std::vector<GpsTrackSegment> segments;
};

struct GpsWaypoint {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    char ident[24] = {};
    char comment[64] = {};
    float dst = 0;
    uint16_t smbl = 0;
    uint16_t dspl = 0;
};

struct GpsRoute {
    uint16_t number = 0;
    char name[64] = {};
    std::vector<GpsWaypoint> waypoints;
};
