// Positions through the stores: kept in WGS 84, handed out in the selected datum.
#include <gtest/gtest.h>

#include <cmath>

#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"

namespace {

// A position in degrees and metres, read in whichever datum the data object has selected.
struct Case {
    double lat, lon, alt;
};
// The order matters: the first three points lie in Japan, and the Tokyo test applies tighter
// limits to indices below 3. The others include longitudes close to 0 and to 180, where a shift
// can change the sign or cross the wrap.
const Case kPoints[] = {{35.68, 139.77, 0.0},   {43.06, 141.35, 25.0},  {26.21, 127.68, -3.5},
                        {-33.87, 151.21, 58.0}, {51.48, -0.0015, 12.0}, {0.0, 179.9, 1000.0}};

// Each point as a point of track 0, a waypoint and a waypoint of route 0.
void AddEveryPoint(ZubData& data) {
    // Expects an object without tracks or routes, since it addresses track 0, segment 0 and route
    // 0. Point i then has index i in all three stores, which the tests use to pair results with
    // inputs.
    ASSERT_TRUE(data.AddTrack("t"));
    ASSERT_TRUE(data.AddTrackSegment(0));
    ASSERT_TRUE(data.AddRoute("r"));
    for (const Case& c : kPoints) {
        ASSERT_TRUE(data.AddTrackData(0, 0, c.lat, c.lon, c.alt, 0));
        ASSERT_TRUE(data.AddWaypoint("W", "", c.lat, c.lon, c.alt, 0, 0, 0));
        ASSERT_TRUE(data.AddRouteWaypoint(0, "W", "", c.lat, c.lon, c.alt, 0, 0, 0));
    }
}

TEST(StoreDatum, Wgs84PassesExactly) {
    ZubData data(nullptr);
    // The datum is selected before anything is added, because positions are converted on the way
    // in from the datum selected at that moment.
    ASSERT_EQ(data.SelectDatumByName("WGS 84"), 121);
    AddEveryPoint(data);
    for (int i = 0; i < static_cast<int>(std::size(kPoints)); ++i) {
        const Case& c = kPoints[i];
        // One row each for the track point, the waypoint and the route waypoint.
        double out[3][3];
        ASSERT_TRUE(data.GetTrackPosition(0, 0, i, out[0][0], out[0][1], out[0][2]));
        ASSERT_TRUE(data.GetWaypointPosition(i, out[1][0], out[1][1], out[1][2]));
        ASSERT_TRUE(data.GetRouteWaypointPosition(0, i, out[2][0], out[2][1], out[2][2]));
        for (const auto& o : out) {
            // Exact comparison on purpose: even a conversion with a zero shift could disturb the
            // last bits.
            EXPECT_EQ(o[0], c.lat);
            EXPECT_EQ(o[1], c.lon);
            EXPECT_EQ(o[2], c.alt);
        }
    }
}

TEST(StoreDatum, TokyoRoundTripAndAltitudeRules) {
    ZubData data(nullptr);
    // A fresh object already has this datum selected. The separate tokyo object below serves as
    // the reference for what the stores should hold.
    ASSERT_EQ(data.GetSelectedDatumNumber(), 116);
    MapDatum tokyo("Tokyo");
    AddEveryPoint(data);
    double worstAngle = 0, worstTrackAlt = 0;
    for (int i = 0; i < static_cast<int>(std::size(kPoints)); ++i) {
        const Case& c = kPoints[i];
        SCOPED_TRACE(i);
        const bool inJapan = i < 3;
        // Stored in WGS 84: exactly what the shift from the selected datum gives.
        double wgs[3];
        ASSERT_TRUE(tokyo.LocalToWGS84(c.lat, c.lon, c.alt, wgs[0], wgs[1], wgs[2]));
        const GpsTrackPoint& stored = data.tracks[0].segments[0].points[i];
        // Equality without a tolerance works because the same calculation on the same input gives
        // the same bits.
        EXPECT_EQ(stored.latitude, wgs[0]);
        EXPECT_EQ(stored.longitude, wgs[1]);
        EXPECT_EQ(stored.altitude, wgs[2]);
        // Keeps the altitude comparison above from passing with a shift that leaves altitude
        // untouched.
        EXPECT_GT(std::fabs(stored.altitude - c.alt), 0.1) << "a track altitude is shifted";
        const GpsWaypoint& w = data.waypoints[i];
        EXPECT_EQ(w.latitude, wgs[0]);
        EXPECT_EQ(w.longitude, wgs[1]);
        // Track altitudes are converted along with the position, but waypoint and route altitudes
        // are not, so wgs[2] does not apply here.
        EXPECT_EQ(w.altitude, c.alt) << "a waypoint altitude is stored as given";
        EXPECT_EQ(data.routes[0].waypoints[i].altitude, c.alt);

        // Handed out in the selected datum. Each direction is evaluated at its own input, so a
        // round trip misses by the change of the shift over its own length: a few centimetres
        // in Japan, up to about 15 cm where the Tokyo shift is used far from Japan.
        double t[3], wp[3], rp[3];
        ASSERT_TRUE(data.GetTrackPosition(0, 0, i, t[0], t[1], t[2]));
        ASSERT_TRUE(data.GetWaypointPosition(i, wp[0], wp[1], wp[2]));
        ASSERT_TRUE(data.GetRouteWaypointPosition(0, i, rp[0], rp[1], rp[2]));
        for (const double* p : {t, wp, rp}) {
            // 2e-6 degrees of latitude is about 22 cm; the 5e-7 used for Japan below is about 6
            // cm.
            EXPECT_NEAR(p[0], c.lat, 2e-6);
            // The remainder removes whole turns: if 179.9 came back as -180.1, the plain
            // difference would be -360, but the remainder is 0.
            EXPECT_NEAR(std::remainder(p[1] - c.lon, 360.0), 0.0, 2e-6);
            worstAngle = std::max({worstAngle, std::fabs(p[0] - c.lat),
                                   std::fabs(std::remainder(p[1] - c.lon, 360.0))});
        }
        // Track altitude needs a tolerance because it is shifted on the way in and again on the
        // way out. The waypoint altitudes below skip both shifts and must match exactly.
        EXPECT_NEAR(t[2], c.alt, 0.15);
        if (inJapan) {
            EXPECT_NEAR(t[0], c.lat, 5e-7);
            EXPECT_NEAR(t[1], c.lon, 5e-7);
            EXPECT_NEAR(t[2], c.alt, 0.05);
        }
        worstTrackAlt = std::max(worstTrackAlt, std::fabs(t[2] - c.alt));
        EXPECT_EQ(wp[2], c.alt);
        EXPECT_EQ(rp[2], c.alt);
    }
    // Stored as test properties, so that the report shows how close the results come to the limits
    // even when the test passes.
    RecordProperty("worst_round_trip_degrees", std::to_string(worstAngle));
    RecordProperty("worst_track_altitude_metres", std::to_string(worstTrackAlt));
}

TEST(StoreDatum, WithoutADatumPositionsPassUnconverted) {
    ZubData data(nullptr);
    // Removed before the first append, so neither storing nor reading has a datum to convert with.
    data.datum.reset();
    ASSERT_TRUE(data.AddTrack("t"));
    ASSERT_TRUE(data.AddTrackSegment(0));
    ASSERT_TRUE(data.AddTrackData(0, 0, 35.5, 139.5, 42.0, 7));
    ASSERT_TRUE(data.AddWaypoint("W", "", 35.5, 139.5, 42.0, 0, 0, 0));
    const GpsTrackPoint& stored = data.tracks[0].segments[0].points[0];
    EXPECT_EQ(stored.latitude, 35.5);
    EXPECT_EQ(stored.longitude, 139.5);
    EXPECT_EQ(stored.altitude, 42.0);
    double p[3];
    ASSERT_TRUE(data.GetTrackPosition(0, 0, 0, p[0], p[1], p[2]));
    EXPECT_EQ(p[0], 35.5);
    EXPECT_EQ(p[1], 139.5);
    EXPECT_EQ(p[2], 42.0);
    ASSERT_TRUE(data.GetWaypointPosition(0, p[0], p[1], p[2]));
    EXPECT_EQ(p[0], 35.5);
    EXPECT_EQ(p[2], 42.0);
}

TEST(StoreDatum, PositionWithoutAFiniteShiftIsKeptAsGiven) {
    ZubData data(nullptr);
    ASSERT_TRUE(data.AddTrack("t"));
    ASSERT_TRUE(data.AddTrackSegment(0));
    // The NaN latitude leaves no finite result, yet the append still succeeds. All three values
    // are then stored as given: longitude and altitude must not be replaced by a partly computed
    // shift.
    ASSERT_TRUE(data.AddTrackData(0, 0, NAN, 139.5, 1.0, 0));
    const GpsTrackPoint& stored = data.tracks[0].segments[0].points[0];
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(stored.latitude));
    EXPECT_EQ(stored.longitude, 139.5);
    EXPECT_EQ(stored.altitude, 1.0);
}

}  // namespace
