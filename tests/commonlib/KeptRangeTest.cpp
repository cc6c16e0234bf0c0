// The data range and the finiteness of track positions are kept with the data: after every kind
// of change they answer exactly what a fresh walk over all records gives.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Range = std::array<double, 6>;  // west, north, east, south, maxAlt, minAlt

// The bounding box as the walk over every record defines it, from the plain getters.
Range Walked(const PlorixFile& f) {
    double west = 99999, north = -99999, east = -99999, south = 99999;
    double maxAlt = -99999, minAlt = 99999;
    auto position = [&](double lat, double lon) {
        if (lat > north) north = lat;
        if (lat < south) south = lat;
        if (lon > east) east = lon;
        if (lon < west) west = lon;
    };
    auto height = [&](double alt) {
        if (alt > maxAlt) maxAlt = alt;
        if (alt < minAlt) minAlt = alt;
    };
    auto noExtent = [&] { return south >= north || west >= east; };
    auto noHeight = [&] { return minAlt >= maxAlt; };
    double lat, lon, alt;
    for (int t = 0; t < f.trackCount; ++t)
        for (int i = 0; f.GetTrackPosition(t, i, &lat, &lon, &alt); ++i) {
            position(lat, lon);
            height(alt);
        }
    auto routes = [&](auto&& widen) {
        for (int r = 0; r < f.routeCount; ++r)
            for (int i = 0; f.GetRouteWaypointPosition(r, i, &lat, &lon, &alt); ++i)
                widen(lat, lon, alt);
    };
    auto waypoints = [&](auto&& widen) {
        for (int i = 0; f.GetWaypointPosition(i, &lat, &lon, &alt); ++i) widen(lat, lon, alt);
    };
    // Route waypoints, then waypoints, fill in what the tracks left; each test comes first.
    auto fillFrom = [&](auto&& kind) {
        if (noExtent()) kind([&](double a, double b, double) { position(a, b); });
        if (noHeight()) kind([&](double, double, double c) { height(c); });
    };
    fillFrom(routes);
    fillFrom(waypoints);
    if (noExtent()) {
        west = -180, north = 90, east = 180, south = -90;
    } else {
        north += (north - south) / 10;
        south -= (north - south) / 10;
        east += (east - west) / 10;
        west -= (east - west) / 10;
    }
    if (noHeight()) {
        maxAlt = 9999, minAlt = 0;
    } else {
        maxAlt += (maxAlt - minAlt) / 10;
        minAlt -= (maxAlt - minAlt) / 10;
    }
    return {west, north, east, south, maxAlt, minAlt};
}

Range Kept(const PlorixFile& f) {
    Range r;
    f.GetDataRange(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
    return r;
}

// Bit for bit: NaN equals NaN, 0 differs from -0.
std::array<uint64_t, 6> Bits(const Range& r) {
    std::array<uint64_t, 6> bits;
    for (size_t k = 0; k < r.size(); ++k) bits[k] = std::bit_cast<uint64_t>(r[k]);
    return bits;
}

bool WalkedFinite(const PlorixFile& f, int t) {
    double lat, lon, alt;
    for (int i = 0; f.GetTrackPosition(t, i, &lat, &lon, &alt); ++i)
        if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
    return true;
}

TrackData Point(double lat, double lon, double alt, short leg = 1) {
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.alt = static_cast<float>(alt);
    p.segment = leg;
    return p;
}

void AddWaypointAt(PlorixFile& f, double lat, double lon, double alt) {
    f.SetWaypoint(f.AddWaypoint(1), "W", "", lat, lon, alt, 0, 0, 0, 0);
}

void AppendRouteWaypoint(PlorixFile& f, int r, double lat, double lon, double alt) {
    f.InsertRouteWaypoint(r, 99999, "R", "", lat, lon, alt, 0, 0, 0);
}

// A second object to copy, load and import from: two tracks with extent, waypoints and a route.
PlorixFile Source() {
    PlorixFile s;
    s.AddTrack(2);
    for (int i = 0; i < 5; ++i) s.AddTrackData(0, Point(10 + i, 20 - i, 100 * i));
    s.AddTrackData(1, Point(-0.0, 0.0, -0.0));
    s.AddTrackData(1, Point(-5, 5, 50));
    s.SetTrackSegmentCount(0, 1);
    s.SetTrackSegmentCount(1, 1);
    s.CalcTrackDistance(0, 0);
    s.CalcTrackDistance(1, 0);
    AddWaypointAt(s, 60, 60, 600);
    AddWaypointAt(s, 61, 59, 610);
    s.AddRoute();
    AppendRouteWaypoint(s, 0, 70, 70, 700);
    AppendRouteWaypoint(s, 0, 71, 69, 710);
    return s;
}

using KeptRange = TempFolderTest;

// One object through every kind of change in turn; the steps run on whatever the earlier ones
// left, so the range is asked with kept bounds current, out of date, and appended to while out
// of date. Tracks lacking extent or height let route waypoints and waypoints fill in.
TEST_F(KeptRange, AnswersAsAFreshWalkAfterEveryKindOfChange) {
    PlorixFile source = Source();  // the exporters take no const object
    Kept(source);                  // so that copies take bounds already current
    struct Step {
        const char* what;
        std::function<void(PlorixFile&)> change;
    };
    const Step steps[] = {
        // Without tracks: route waypoints and waypoints decide.
        {"nothing yet", [](PlorixFile&) {}},
        {"waypoints added and set",
         [](PlorixFile& f) {
             AddWaypointAt(f, 35, 139, 10);
             AddWaypointAt(f, kNaN, 140, kNaN);
             AddWaypointAt(f, 36, -0.0, 20);
         }},
        {"zero-filled waypoints appended", [](PlorixFile& f) { f.AddWaypoint(2); }},
        {"waypoints truncated", [](PlorixFile& f) { f.TruncateWaypointCount(3); }},
        {"route waypoints appended",
         [](PlorixFile& f) {
             f.AddRoute();
             AppendRouteWaypoint(f, 0, 40, 130, 5);
             AppendRouteWaypoint(f, 0, 41, 131, kInf);
             AppendRouteWaypoint(f, 0, 42, 132, 6);
         }},
        {"route waypoint inserted first",
         [](PlorixFile& f) { f.InsertRouteWaypoint(0, 0, "F", "", -80, -170, -5, 0, 0, 0); }},
        {"route waypoint set",
         [](PlorixFile& f) { f.SetRouteWaypoint(0, 0, "S", "", 5, 6, 7, 0, 0, 0); }},
        {"route waypoint deleted", [](PlorixFile& f) { f.DeleteRouteWaypoint(0, 0); }},
        {"route truncated", [](PlorixFile& f) { f.TruncateRouteWaypointCount(0, 2); }},
        {"route waypoints zero-filled", [](PlorixFile& f) { f.SetRouteWaypointCount(0, 2); }},
        {"routes copied", [&](PlorixFile& f) { f.CopyRoutes(&source); }},
        {"route added",
         [](PlorixFile& f) {
             f.AddRoute();
             AppendRouteWaypoint(f, 1, -10, -10, -100);
             AppendRouteWaypoint(f, 1, -11, -9, -90);
         }},
        {"route deleted", [](PlorixFile& f) { f.DeleteRoute(0); }},
        {"routes copied again", [&](PlorixFile& f) { f.CopyRoutes(&source); }},
        {"routes replaced by an empty one", [](PlorixFile& f) { f.SetRouteCount(1); }},
        {"routes copied from none",
         [&](PlorixFile& f) {
             f.CopyRoutes(&source);
             Kept(f);
             const PlorixFile none;
             f.CopyRoutes(&none);
         }},
        // One track point without extent: the waypoints still fill in around it.
        {"track of one point",
         [](PlorixFile& f) {
             f.AddTrack(1);
             f.AddTrackData(0, Point(10, 10, 10));
         }},
        {"waypoints zero-filled", [](PlorixFile& f) { f.SetWaypointCount(3); }},
        {"waypoint set",
         [](PlorixFile& f) { f.SetWaypoint(1, "X", "", -60, -60, -600, 0, 0, 0, 0); }},
        {"waypoints copied", [&](PlorixFile& f) { f.CopyWaypoints(&source); }},
        {"waypoints truncated to none", [](PlorixFile& f) { f.TruncateWaypointCount(0); }},
        {"waypoints deleted",
         [&](PlorixFile& f) {
             f.CopyWaypoints(&source);
             Kept(f);
             f.DeleteWaypointAll();
         }},
        // Tracks with extent decide.
        {"track on one parallel, a route to fill in",
         [](PlorixFile& f) {
             f.DeleteTrackAll();
             AppendRouteWaypoint(f, f.AddRoute() - 1, 45, 135, 0);
             f.AddTrack(1);
             for (double lon : {130.0, 135.0, 140.0}) f.AddTrackData(0, Point(35, lon, 7));
             f.SetTrackSegmentCount(0, 1);
         }},
        {"point appended off the parallel",
         [](PlorixFile& f) { f.AddTrackData(0, Point(36, 136, 9, 2)); }},
        {"NaN point appended",
         [](PlorixFile& f) { f.AddTrackData(0, Point(kNaN, kNaN, kNaN, 2)); }},
        {"infinite longitude set", [](PlorixFile& f) { f.SetTrackPosition(0, 1, 1, 35, kInf, 8); }},
        {"outermost point moved inward",
         [](PlorixFile& f) { f.SetTrackPosition(0, 1, 1, 35.5, 135, 8); }},
        {"set, then appended while out of date",
         [](PlorixFile& f) {
             f.SetTrackPosition(0, 0, 1, 34, 129, -3);
             f.AddTrackData(0, Point(37, 141, 100, 2));
         }},
        {"zero-filled points",
         [](PlorixFile& f) {
             f.AddTrack(1);
             f.SetTrackDataCount(f.trackCount - 1, 4);
         }},
        {"truncated", [](PlorixFile& f) { f.TruncateTrackDataCount(0, 3); }},
        {"truncated to nothing and refilled",
         [](PlorixFile& f) {
             f.TruncateTrackDataCount(0, 0);
             f.AddTrackData(0, Point(-0.0, -0.0, 0.0));
             f.AddTrackData(0, Point(1, 1, 1, 2));
             f.AddTrackData(0, Point(2, 3, 4, 3));
             f.SetTrackSegmentCount(0, 3);
         }},
        {"last leg deleted", [](PlorixFile& f) { f.DeleteTrackSegment(0, 3); }},
        {"legs joined", [](PlorixFile& f) { f.JoinTrackSegment(0, 1); }},
        {"track deleted", [](PlorixFile& f) { f.DeleteTrack(1); }},
        {"native file appended",
         [&](PlorixFile& f) {
             const std::string path = Path("source.px2");
             ASSERT_EQ(source.SaveFile(path.c_str()), 1);
             ASSERT_EQ(f.LoadFile(path.c_str()), 1);
         }},
        {"native bytes appended", [&](PlorixFile& f) { f.LoadBytes(source.SaveBytes()); }},
        {"text tracks imported",
         [&](PlorixFile& f) {
             const std::string path = Path("tracks.txt");
             ASSERT_EQ(source.ExportText(path.c_str(), 1, 0), 1);
             ASSERT_EQ(f.ImportText(path.c_str(), 1, 0), 1);
         }},
        {"POT waypoints and route imported",
         [&](PlorixFile& f) {
             const std::string w = Path("waypoints.pot"), r = Path("route.pot");
             ASSERT_EQ(source.ExportPot(w.c_str(), 2, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 1);
             ASSERT_EQ(source.ExportPot(r.c_str(), 3, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 1);
             ASSERT_EQ(f.ImportPot(w.c_str(), 2), 1);
             ASSERT_EQ(f.ImportPot(r.c_str(), 3), 1);
         }},
        {"tracks copied", [&](PlorixFile& f) { f.CopyTracks(&source); }},
        {"tracks replaced by empty ones", [](PlorixFile& f) { f.SetTrackCount(2); }},
        {"everything deleted",
         [](PlorixFile& f) {
             f.DeleteTrackAll();
             f.DeleteWaypointAll();
             f.DeleteRouteAll();
         }},
    };
    PlorixFile f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(f);
        const Range walked = Walked(f);
        EXPECT_EQ(Bits(Kept(f)), Bits(walked));
        // A copy and an assigned object carry the kept bounds along.
        const PlorixFile copy(f);
        EXPECT_EQ(Bits(Kept(copy)), Bits(walked));
        PlorixFile assigned = source;
        assigned = f;
        EXPECT_EQ(Bits(Kept(assigned)), Bits(walked));
        for (int t = 0; t < f.trackCount; ++t)
            EXPECT_EQ(f.TrackPositionsFinite(t), WalkedFinite(f, t)) << "track " << t;
    }
}

// The NaN and infinite positions that the steps above mix with others, each alone in a track:
// only finite latitudes and longitudes count as finite; an altitude never does harm.
TEST(KeptFiniteness, OnlyFiniteLatitudesAndLongitudes) {
    struct Case {
        const char* what;
        TrackData point;
        bool finite;
    };
    const Case cases[] = {
        {"plain", Point(35, 139, 10), true},
        {"NaN altitude", Point(35, 139, kNaN), true},
        {"NaN latitude", Point(kNaN, 139, 10), false},
        {"infinite longitude", Point(35, -kInf, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlorixFile f;
        f.AddTrack(1);
        f.AddTrackData(0, Point(1, 2, 3));
        EXPECT_TRUE(f.TrackPositionsFinite(0));
        f.AddTrackData(0, c.point);
        EXPECT_EQ(f.TrackPositionsFinite(0), c.finite);
        // Moving the point to a finite place makes the track finite again.
        f.SetTrackPosition(0, 1, 1, 4, 5, 6);
        EXPECT_TRUE(f.TrackPositionsFinite(0));
        // Loading keeps it too.
        PlorixFile g;
        f.SetTrackPosition(0, 1, 1, c.point.lat, c.point.lon, c.point.alt);
        ASSERT_EQ(g.LoadBytes(f.SaveBytes()), 1);
        EXPECT_EQ(g.TrackPositionsFinite(0), c.finite);
    }
    PlorixFile empty;
    empty.AddTrack(1);
    EXPECT_TRUE(empty.TrackPositionsFinite(0));
    EXPECT_FALSE(empty.TrackPositionsFinite(1));
    EXPECT_FALSE(empty.TrackPositionsFinite(-1));
}

}  // namespace
