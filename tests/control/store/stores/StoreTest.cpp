/*
 * Fills a ZubData in memory with tracks, waypoints and routes, then reads them back by index.
 * Tracks hold segments that hold points, and routes hold waypoints of their own, so a parent has
 * to be added before anything can go into it. Indexes start at 0 and a new entry goes to the end,
 * which is why the tests find the latest one at count minus one. A bad index is answered with a
 * fixed value for each getter, and these tests pin those values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"

namespace {

// The non-zero start values show whether a failed position getter writes its outputs or leaves
// them as they were.
struct Position {
    double lat = 1, lon = 2, alt = 3;
};

TEST(Stores, AnswersOnAnEmptyStore) {
    ZubData data(nullptr);
    Position p;
    // In an empty store even 0 is out of range. The two extremes would expose a range check that
    // adds to or multiplies the index before comparing it.
    for (int i : {0, -1, 1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.GetTrackSegmentCount(i), 0);
        EXPECT_EQ(data.GetTrackDataCount(i), 0);
        EXPECT_EQ(data.GetTrackSegmentDataCount(i, 0), 0);
        EXPECT_EQ(data.GetTrackName(i), nullptr);
        EXPECT_EQ(data.GetTrackGarminTime(i, 0, 0), 0u);
        EXPECT_FALSE(data.GetTrackPosition(i, 0, 0, p.lat, p.lon, p.alt));
        EXPECT_EQ(p.lat, 0.0);
        EXPECT_EQ(p.lon, 0.0);
        EXPECT_EQ(p.alt, 0.0);

        EXPECT_EQ(data.GetWaypointID(i), nullptr);
        EXPECT_EQ(data.GetWaypointComment(i), nullptr);
        EXPECT_EQ(data.GetWaypointDst(i), -1.0f);
        EXPECT_EQ(data.GetWaypointSmbl(i), 0);
        EXPECT_EQ(data.GetWaypointDspl(i), -1);
        EXPECT_FALSE(data.GetWaypointPosition(i, p.lat, p.lon, p.alt));
        // A failed waypoint lookup reports -9999.9, unlike the zeros of a failed track lookup, so
        // callers cannot share one test on the coordinates.
        EXPECT_EQ(p.lat, -9999.9);
        EXPECT_EQ(p.lon, -9999.9);
        EXPECT_EQ(p.alt, -9999.9);

        EXPECT_EQ(data.GetRouteWaypointCount(i), 0);
        EXPECT_EQ(data.GetRouteName(i), nullptr);
        EXPECT_EQ(data.GetRouteWaypointID(i, 0), nullptr);
        EXPECT_EQ(data.GetRouteWaypointComment(i, 0), nullptr);
        EXPECT_EQ(data.GetRouteWaypointDst(i, 0), -1.0f);
        EXPECT_EQ(data.GetRouteWaypointSmbl(i, 0), 0);
        EXPECT_EQ(data.GetRouteWaypointDspl(i, 0), 0);  // 0 here, -1 for the waypoint store
        // The waypoint getter has just left -9999.9 in p. Without this reset the checks below
        // would pass even if the route getter wrote nothing.
        p = {};
        EXPECT_FALSE(data.GetRouteWaypointPosition(i, 0, p.lat, p.lon, p.alt));
        EXPECT_EQ(p.lat, -9999.9);
        EXPECT_EQ(p.alt, -9999.9);
    }
    // Adding to a missing parent is refused and does not create that parent, as the two counts at
    // the end confirm.
    EXPECT_FALSE(data.AddTrackSegment(0));
    EXPECT_FALSE(data.AddTrackData(0, 0, 35, 139, 0, 0));
    EXPECT_FALSE(data.AddRouteWaypoint(0, "A", "", 35, 139, 0, 0, 0, 0));
    EXPECT_EQ(data.GetTrackCount(), 0);
    EXPECT_EQ(data.GetRouteCount(), 0);
}

TEST(Stores, TrackLevelsAndRanges) {
    ZubData data(nullptr);
    ASSERT_TRUE(data.AddTrack("T1"));
    EXPECT_FALSE(data.AddTrackData(0, 0, 35, 139, 0, 0)) << "no segment yet";
    EXPECT_FALSE(data.AddTrackSegment(1));
    EXPECT_FALSE(data.AddTrackSegment(-1));
    // The empty segment in the middle checks that points stay with their own segment: 3 + 0 + 2
    // gives 5 points in all, and segment 2 still starts at its own point 0.
    for (int n : {3, 0, 2}) {
        ASSERT_TRUE(data.AddTrackSegment(0));
        int s = data.GetTrackSegmentCount(0) - 1;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(data.AddTrackData(0, s, 35 + i, 139, 10, 1000u + i));
    }
    EXPECT_EQ(data.GetTrackSegmentCount(0), 3);
    EXPECT_EQ(data.GetTrackDataCount(0), 5);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 0), 3);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 1), 0);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 2), 2);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 3), 0);
    // Times restart at 1000 in each segment, so point 2 of segment 0 has 1002 and point 1 of
    // segment 2 has 1001. Segment 2 has only points 0 and 1, so asking for point 2 gives 0.
    EXPECT_EQ(data.GetTrackGarminTime(0, 0, 2), 1002u);
    EXPECT_EQ(data.GetTrackGarminTime(0, 2, 1), 1001u);
    EXPECT_EQ(data.GetTrackGarminTime(0, 2, 2), 0u);
    EXPECT_FALSE(data.AddTrackData(0, 3, 35, 139, 0, 0));
    EXPECT_FALSE(data.AddTrackData(1, 0, 35, 139, 0, 0));
    Position p;
    // Segment 1 exists but is empty, so its point 0 is as invalid as one in a missing segment.
    EXPECT_FALSE(data.GetTrackPosition(0, 1, 0, p.lat, p.lon, p.alt));
    EXPECT_EQ(p.lat, 0.0);
    EXPECT_TRUE(data.GetTrackPosition(0, 0, 1, p.lat, p.lon, p.alt));
    EXPECT_NEAR(p.lat, 36, 1e-6);  // in and out through "Tokyo"

    ASSERT_TRUE(data.AddTrack("T2"));  // a new track starts empty
    EXPECT_EQ(data.GetTrackSegmentCount(1), 0);
    EXPECT_EQ(data.GetTrackDataCount(1), 0);
    EXPECT_STREQ(data.GetTrackName(1), "T2");

    data.DeleteTrackAll();
    EXPECT_EQ(data.GetTrackCount(), 0);
    EXPECT_EQ(data.GetTrackName(0), nullptr);
}

TEST(Stores, WaypointFields) {
    ZubData data(nullptr);
    struct Case {
        int32_t dspl;
        int16_t stored;
    };
    // Only the low eight bits are kept, and they read back unsigned: 256 is 0x100 and becomes 0,
    // 0x1234 becomes 0x34, and -1 becomes 255. A stored waypoint value therefore never equals the
    // -1 that means there is no such waypoint.
    const Case cases[] = {{0, 0}, {1, 1}, {255, 255}, {256, 0}, {-1, 255}, {0x1234, 0x34}};
    for (const Case& c : cases) {
        ASSERT_TRUE(data.AddWaypoint("ID", "comment", 35, 139, 12.5, 8246, c.dspl, 123.25));
        int n = data.GetWaypointCount() - 1;
        EXPECT_EQ(data.GetWaypointDspl(n), c.stored) << c.dspl;
        ASSERT_TRUE(data.AddRoute("R"));
        int r = data.GetRouteCount() - 1;
        ASSERT_TRUE(data.AddRouteWaypoint(r, "ID", "", 35, 139, 0, 0, c.dspl, 0));
        EXPECT_EQ(data.GetRouteWaypointDspl(r, 0), c.stored) << c.dspl;
    }
    EXPECT_STREQ(data.GetWaypointID(0), "ID");
    EXPECT_STREQ(data.GetWaypointComment(0), "comment");
    EXPECT_EQ(data.GetWaypointSmbl(0), 8246);
    EXPECT_EQ(data.GetWaypointDst(0), 123.25f);

    // The proximity distance is narrowed to float; beyond float's range it saturates.
    ASSERT_TRUE(data.AddWaypoint("BIG", nullptr, 0, 0, 0, 0, 0, 1e300));
    EXPECT_EQ(data.GetWaypointDst(data.GetWaypointCount() - 1),
              std::numeric_limits<float>::infinity());
    // A null text is stored as an empty one, so a null pointer from a text getter still means that
    // the index is invalid.
    EXPECT_STREQ(data.GetWaypointComment(data.GetWaypointCount() - 1), "");
    ASSERT_TRUE(data.AddWaypoint("D", "", 0, 0, 0, 0, 0, 0.1));
    // The expected value has to be the float 0.1f, because the double 0.1 differs from it after
    // narrowing.
    EXPECT_EQ(data.GetWaypointDst(data.GetWaypointCount() - 1), 0.1f);

    ASSERT_TRUE(data.AddWaypoint(nullptr, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_STREQ(data.GetWaypointID(data.GetWaypointCount() - 1), "");

    data.DeleteWaypointAll();
    EXPECT_EQ(data.GetWaypointCount(), 0);
    EXPECT_EQ(data.GetWaypointID(0), nullptr);
}

TEST(Stores, RoutesAndTheirWaypoints) {
    ZubData data(nullptr);
    ASSERT_TRUE(data.AddRoute("first"));
    ASSERT_TRUE(data.AddRoute("second"));
    EXPECT_FALSE(data.AddRouteWaypoint(2, "X", "", 0, 0, 0, 0, 0, 0));
    // Both waypoints go to the second route, so the empty first route proves that the route index
    // is respected.
    ASSERT_TRUE(data.AddRouteWaypoint(1, "A", "ca", 35, 139, 5, 18, 1, 2.5));
    ASSERT_TRUE(data.AddRouteWaypoint(1, "B", "cb", 36, 140, 6, 19, 2, 3.5));
    EXPECT_EQ(data.GetRouteWaypointCount(0), 0);
    EXPECT_EQ(data.GetRouteWaypointCount(1), 2);
    // A route's number stays 0 here even at index 1, so it cannot be used as the route's index.
    EXPECT_EQ(data.routes[1].number, 0);
    EXPECT_STREQ(data.GetRouteName(1), "second");
    EXPECT_STREQ(data.GetRouteWaypointID(1, 1), "B");
    EXPECT_STREQ(data.GetRouteWaypointComment(1, 0), "ca");
    EXPECT_EQ(data.GetRouteWaypointSmbl(1, 1), 19);
    EXPECT_EQ(data.GetRouteWaypointDst(1, 0), 2.5f);
    EXPECT_EQ(data.GetRouteWaypointDspl(1, 1), 2);
    EXPECT_EQ(data.GetRouteWaypointID(1, 2), nullptr);
    EXPECT_EQ(data.GetRouteWaypointID(0, 0), nullptr);
    EXPECT_EQ(data.GetRouteWaypointDst(1, -1), -1.0f);
    EXPECT_EQ(data.GetWaypointCount(), 0) << "route waypoints are not in the waypoint store";

    data.DeleteRouteAll();
    EXPECT_EQ(data.GetRouteCount(), 0);
    // Routes without waypoints must go as well, so the deletion cannot depend on finding waypoints
    // in them.
    ASSERT_TRUE(data.AddRoute("empty"));
    ASSERT_TRUE(data.AddRoute("empty too"));
    data.DeleteRouteAll();
    EXPECT_EQ(data.GetRouteCount(), 0);
}

TEST(Stores, TextsAreCutToTheirFields) {
    ZubData data(nullptr);
    const std::string thirty(30, 'N');
    const std::string seventy(70, 'R');
    ASSERT_TRUE(data.AddTrack(thirty.c_str()));
    // Track names and waypoint IDs keep at most 23 bytes, route names and waypoint comments at
    // most 63.
    EXPECT_EQ(std::string(data.GetTrackName(0)), thirty.substr(0, 23));
    ASSERT_TRUE(data.AddRoute(seventy.c_str()));
    EXPECT_EQ(std::string(data.GetRouteName(0)), seventy.substr(0, 63));
    ASSERT_TRUE(data.AddWaypoint(thirty.c_str(), seventy.c_str(), 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(std::string(data.GetWaypointID(0)), thirty.substr(0, 23));
    EXPECT_EQ(std::string(data.GetWaypointComment(0)), seventy.substr(0, 63));

    // A double-byte character that would straddle the cut is left out whole. "\x83\x5C" is
    // katakana SO, whose second byte is a backslash; "\x82\xA0" is hiragana A.
    struct Case {
        std::string text;
        std::string stored;
    };
    const std::string kSo = "\x83\x5C";
    const std::string kA = "\x82\xA0";
    // With 23 bytes to fill, 22 letters leave one byte, too few for SO, so it is dropped. After 21
    // letters SO ends exactly on byte 23 and only the "y" is lost.
    const Case exact[] = {
        {std::string(22, 'x') + kSo, std::string(22, 'x')},
        {std::string(21, 'x') + kSo + "y", std::string(21, 'x') + kSo},
        {kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA,
         kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA},  // 24 bytes: 11 characters fit
        {"x" + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA,
         "x" + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA + kA},  // 23 bytes fit exactly
    };
    for (const Case& c : exact) {
        ASSERT_TRUE(data.AddWaypoint(c.text.c_str(), "", 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(std::string(data.GetWaypointID(data.GetWaypointCount() - 1)), c.stored);
        ASSERT_TRUE(data.AddTrack(c.text.c_str()));
        EXPECT_EQ(std::string(data.GetTrackName(data.GetTrackCount() - 1)), c.stored);
    }
    const std::string longKana = std::string(62, 'c') + kSo;  // 64 bytes: the cut is at 62
    ASSERT_TRUE(data.AddRoute(longKana.c_str()));
    EXPECT_EQ(std::string(data.GetRouteName(data.GetRouteCount() - 1)), std::string(62, 'c'));

    // Every stored text ends with a NUL inside its field.
    for (const GpsWaypoint& w : data.waypoints) {
        // The search is bounded by the field's size, so a missing NUL is reported here instead of
        // the read running on into the next field.
        EXPECT_NE(std::memchr(w.ident, 0, sizeof w.ident), nullptr);
        EXPECT_NE(std::memchr(w.comment, 0, sizeof w.comment), nullptr);
    }
}

}  // namespace
