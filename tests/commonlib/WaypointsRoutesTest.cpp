/*
 * Checks the waypoints and routes of PlorixFile: index limits, text lengths, copying, insertion
 * order and route length, and finally the time zone given to new objects. Success is not reported
 * alike everywhere: AddWaypoint answers an index and -1 on failure, while most other calls answer
 * 1 or 0. Waypoints and routes also treat an empty copy source differently, so a rule seen in one
 * group must not be assumed for the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CommonLib/PlorixFile.h"

namespace {

// One character longer than the 62 that comments and route names keep, so a limit that is off by
// one shows.
const char k63[] = "123456789012345678901234567890123456789012345678901234567890123";

TEST(Waypoints, AddAnswersTheFirstNewIndexAndMinusOneOnFailure) {
    PlorixFile f;
    // The first waypoint of an empty object is index 0, which must read as success.
    EXPECT_EQ(f.AddWaypoint(1), 0);
    EXPECT_EQ(f.AddWaypoint(3), 1);
    EXPECT_EQ(f.waypointCount, 4);
    // Distinct numbers show up any mixed-up fields. They are read back at the end of the test,
    // after the next AddWaypoint, so growing the list must preserve them.
    ASSERT_EQ(f.SetWaypoint(3, "X", "c", 1, 2, 3, 4, 5, 6, 7), 1);
    EXPECT_EQ(f.AddWaypoint(3), 4);
    EXPECT_EQ(f.waypointCount, 7);
    for (int i = 4; i < 7; ++i) {
        // Starting from 9, the sum is 0 only if the call really wrote the zeros of a new waypoint.
        double lat = 9, lon = 9, alt = 9;
        EXPECT_EQ(f.GetWaypointPosition(i, &lat, &lon, &alt), 1);
        EXPECT_EQ(lat + lon + alt, 0);
        EXPECT_STREQ(f.GetWaypointID(i, nullptr, 0), "");
        EXPECT_EQ(f.GetWaypointRad(i) + f.GetWaypointSmbl(i) + f.GetWaypointDspl(i), 0);
    }
    EXPECT_EQ(f.AddWaypoint(0), -1);
    EXPECT_EQ(f.AddWaypoint(-2), -1);
    EXPECT_EQ(f.waypointCount, 7);
    EXPECT_EQ(f.GetWaypointRad(3), 4);
    EXPECT_EQ(f.GetWaypointDst(3), 5);
    EXPECT_EQ(f.GetWaypointSmbl(3), 6);
    EXPECT_EQ(f.GetWaypointDspl(3), 7);
}

TEST(Waypoints, BadIndexesAndCounts) {
    PlorixFile f;
    f.SetWaypointCount(2);
    char buf[8] = "junk";
    // With two waypoints, 2 is the first index past the end.
    for (int bad : {-1, 2, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(f.SetWaypoint(bad, "A", "B", 0, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(f.GetWaypointID(bad, buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(f.GetWaypointComment(bad, nullptr, 0), nullptr);
        EXPECT_EQ(f.GetWaypointPosition(bad, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(f.GetWaypointDst(bad), 0);
    }
    EXPECT_EQ(f.SetWaypointCount(-1), 0);
    EXPECT_EQ(f.waypointCount, 2);
    // Keeping the present count is refused as well: for waypoints the new count must be smaller.
    EXPECT_EQ(f.TruncateWaypointCount(2), 0);
    EXPECT_EQ(f.TruncateWaypointCount(-1), 0);
    EXPECT_EQ(f.TruncateWaypointCount(1), 1);
    EXPECT_EQ(f.waypointCount, 1);
    // Zero is a valid count here and empties the list, whereas SetRouteCount refuses it.
    EXPECT_EQ(f.SetWaypointCount(0), 1);
    EXPECT_EQ(f.waypointCount, 0);
}

TEST(Waypoints, TextLimits) {
    PlorixFile f;
    f.AddWaypoint(1);
    f.SetWaypoint(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", k63, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(std::strlen(f.GetWaypointID(0, nullptr, 0)), 22u);
    EXPECT_EQ(std::strlen(f.GetWaypointComment(0, nullptr, 0)), 62u);
    // A buffer of 64 bytes is just enough for a full comment, since two bytes fewer than its size
    // are copied: 64 - 2 = 62, and 10 - 2 = 8 below.
    char buf[64];
    f.GetWaypointComment(0, buf, 64);
    EXPECT_EQ(std::strlen(buf), 62u);
    f.GetWaypointComment(0, buf, 10);
    EXPECT_STREQ(buf, "12345678");
    // A null text leaves its field.
    f.SetWaypoint(0, nullptr, "new", 0, 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ(f.GetWaypointID(0, nullptr, 0), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_STREQ(f.GetWaypointComment(0, nullptr, 0), "new");
}

TEST(Waypoints, CopyWithoutWaypointsKeepsThem) {
    PlorixFile f, none, two;
    f.AddWaypoint(1);
    two.AddWaypoint(2);
    // An empty source is reported as failure and the target keeps its waypoint. CopyRoutes also
    // answers 0 in that case but empties the target.
    EXPECT_EQ(f.CopyWaypoints(&none), 0);
    EXPECT_EQ(f.waypointCount, 1);
    EXPECT_EQ(f.CopyWaypoints(nullptr), 0);
    EXPECT_EQ(f.CopyWaypoints(&two), 1);
    EXPECT_EQ(f.waypointCount, 2);
}

TEST(Routes, InsertAppendAndDelete) {
    PlorixFile f;
    // The answers are 1 and 2 for the routes at index 0 and 1, unlike AddWaypoint, which answers
    // the index itself.
    EXPECT_EQ(f.AddRoute(), 1);
    EXPECT_EQ(f.AddRoute(), 2);
    // An index beyond the end appends, so 99999 works on an empty route. Inserting at 0 then
    // pushes B back, and index 2 equals the count and appends again.
    ASSERT_EQ(f.InsertRouteWaypoint(0, 99999, "B", "b", 1, 1, 0, 0, 0, 0), 1);
    ASSERT_EQ(f.InsertRouteWaypoint(0, 0, "A", "a", 0, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(f.InsertRouteWaypoint(0, 2, "C", "c", 2, 2, 0, 0, 0, 0), 1);
    EXPECT_EQ(f.InsertRouteWaypoint(0, -1, "X", "", 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.InsertRouteWaypoint(2, 0, "X", "", 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(f.GetRouteWaypointCount(0), 3);
    std::string order;
    for (int i = 0; i < 3; ++i) order += f.GetRouteWaypointID(0, i, nullptr, 0);
    EXPECT_EQ(order, "ABC");
    EXPECT_EQ(f.DeleteRouteWaypoint(0, 1), 1);
    EXPECT_STREQ(f.GetRouteWaypointID(0, 1, nullptr, 0), "C");
    // Two waypoints are left, so index 2 is past the end; deleting does not lower it to the last
    // one as inserting does.
    EXPECT_EQ(f.DeleteRouteWaypoint(0, 2), 0);
    EXPECT_EQ(f.DeleteRouteWaypoint(0, -1), 0);
    // The null comment leaves the c that came with the waypoint.
    EXPECT_EQ(f.SetRouteWaypoint(0, 1, "D", nullptr, 5, 6, 7, 8, 9, 10), 1);
    EXPECT_STREQ(f.GetRouteWaypointComment(0, 1, nullptr, 0), "c");
    EXPECT_EQ(f.GetRouteWaypointDst(0, 1), 8);
    EXPECT_EQ(f.GetRouteWaypointSmbl(0, 1), 9);
    EXPECT_EQ(f.GetRouteWaypointDspl(0, 1), 10);
    // Route 1 exists but holds no waypoints, so there is nothing to overwrite.
    EXPECT_EQ(f.SetRouteWaypoint(1, 0, "D", nullptr, 5, 6, 7, 8, 9, 10), 0);
    EXPECT_EQ(f.DeleteRoute(0), 1);
    EXPECT_EQ(f.routeCount, 1);
    EXPECT_EQ(f.DeleteRoute(1), 0);
}

TEST(Routes, NamesCountsAndCopies) {
    PlorixFile f, none;
    EXPECT_EQ(f.SetRouteCount(0), 0);
    ASSERT_EQ(f.SetRouteCount(2), 1);
    // A null route name is a failure, while SetTrackName accepts null and answers 1.
    EXPECT_EQ(f.SetRouteName(0, nullptr), 0);
    EXPECT_EQ(f.SetRouteName(2, "x"), 0);
    ASSERT_EQ(f.SetRouteName(1, k63), 1);
    EXPECT_EQ(std::strlen(f.GetRouteName(1, nullptr, 0)), 62u);
    EXPECT_EQ(f.SetRouteWaypointCount(1, -1), 0);
    ASSERT_EQ(f.SetRouteWaypointCount(1, 4), 1);
    EXPECT_EQ(f.TruncateRouteWaypointCount(1, 4), 0);
    EXPECT_EQ(f.TruncateRouteWaypointCount(1, 2), 1);
    EXPECT_EQ(f.GetRouteWaypointCount(1), 2);
    PlorixFile copy(f);
    EXPECT_EQ(copy.CopyRoutes(&none), 0);  // empties the routes
    EXPECT_EQ(copy.routeCount, 0);
    EXPECT_EQ(copy.CopyRoutes(&f), 1);
    EXPECT_EQ(copy.GetRouteWaypointCount(1), 2);
    // A null source leaves the routes alone, unlike an empty one.
    EXPECT_EQ(copy.CopyRoutes(nullptr), 0);
    EXPECT_EQ(copy.routeCount, 2);
}

TEST(Routes, Distance) {
    PlorixFile f;
    f.AddRoute();
    // Four waypoints one degree of latitude apart, so the distance from i to j is j - i degrees.
    for (int i = 0; i < 4; ++i) f.InsertRouteWaypoint(0, 99999, "W", "", 35 + i, 139, 0, 0, 0, 0);
    const double degree = 6378137 * 3.14159265359 / 180;
    EXPECT_NEAR(f.CalcRouteDistance(0, 0, 3), 3 * degree, 1e-6);
    EXPECT_NEAR(f.CalcRouteDistance(0, 1, 2), degree, 1e-6);
    EXPECT_EQ(f.CalcRouteDistance(0, 0, 4), -1);  // j = waypointCount
    // Equal indexes are an error here, where GetTrackDistance answers 0.
    EXPECT_EQ(f.CalcRouteDistance(0, 2, 2), -1);
    EXPECT_EQ(f.CalcRouteDistance(0, -1, 2), -1);
    EXPECT_EQ(f.CalcRouteDistance(1, 0, 1), -1);
}

TEST(Object, NewObjectsTakeTheProcessTimeZone) {
    // The default is shared by the whole process, so it is saved and put back for the tests that
    // follow.
    const int32_t saved = PlorixFile::DefaultTimeZone();
    PlorixFile::SetDefaultTimeZone(-32400);
    PlorixFile f;
    EXPECT_EQ(f.timeZone, -32400);
    // Restored before the copy is made, so that the copy has to take its zone from the object and
    // not from the default.
    PlorixFile::SetDefaultTimeZone(saved);
    EXPECT_EQ(PlorixFile(f).timeZone, -32400);  // copies keep the object's own
}

}  // namespace
