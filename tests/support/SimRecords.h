// Waypoint, route and route link records as Garmin receivers send and take them, written for
// the simulated receiver from the receivers' own record definitions (not from the control's
// codecs, so that the two check each other).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

struct SimWaypoint {
    std::string ident;
    std::string comment;
    int32_t lat = 0;  // semicircles
    int32_t lon = 0;
    float alt = 1.0e25f;  // metres; 1e25 means none (the older records carry none)
    float dst = 0;        // proximity distance
    uint16_t smbl = 0;
    uint8_t dspl = 0;
};

struct SimRoute {
    uint8_t number = 0;  // D201 only
    std::string name;    // D201 comment (20 bytes) or D202 ident
    std::vector<SimWaypoint> points;
};

// The data part of waypoint record D100, D103, D104, D108, D109 or D110 (`d` is the number).
std::vector<uint8_t> EncodeWaypoint(uint16_t d, const SimWaypoint& w);
// False when the record is too short for its fixed part or `d` is unknown.
bool DecodeWaypoint(uint16_t d, std::span<const uint8_t> data, SimWaypoint& w);

// Route header D201 or D202.
std::vector<uint8_t> EncodeRouteHeader(uint16_t d, const SimRoute& r);
bool DecodeRouteHeader(uint16_t d, std::span<const uint8_t> data, SimRoute& r);
// Route link D210 (class 3 "direct", no ident).
std::vector<uint8_t> EncodeRouteLink();

// Semicircles from and to degrees, for test expectations.
int32_t ToSemicircles(double degrees);
double ToDegrees(int32_t semicircles);

}  // namespace sim
