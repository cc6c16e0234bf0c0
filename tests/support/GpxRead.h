// Reads the GPX that gpsbabel writes, just far enough for the tests that use it as a peer:
// waypoints, routes and tracks with position, elevation, name, comment, symbol and time.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gpx {

struct Point {
    double lat = 0, lon = 0;
    std::optional<double> ele;
    std::string name, cmt, sym, time;
};

struct Route {
    std::string name;
    std::vector<Point> points;
};

struct Track {
    std::string name;
    std::vector<std::vector<Point>> segments;
};

struct File {
    std::vector<Point> waypoints;
    std::vector<Route> routes;
    std::vector<Track> tracks;
};

// False when the file cannot be read.
bool Read(const std::string& path, File& out);

}  // namespace gpx
