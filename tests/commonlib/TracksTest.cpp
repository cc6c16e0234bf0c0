/*
 * Checks how PlorixFile keeps tracks in memory: its answers to good and bad indexes, the editing
 * of legs, and the figures derived from the points. Many tests build their track with AddTrackOf,
 * which appends the points, sets the leg count and then has distances and directions computed, so
 * the checks read finished data. Tracks and points are counted from 0 but legs from 1, and the
 * bad-index checks depend on that. Each test makes its own objects, so the order in which they run
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"

namespace {

// A track of points given as (leg, lat, lon, time); distances and directions computed.
struct P {
    short leg;
    double lat, lon;
    int time;
};

// Answers the index of the last track, which is the one just added, so an object that already
// holds tracks works too. The leg count comes from the caller and may exceed the legs the points
// use, which is how a test gets an empty leg.
int AddTrackOf(PlorixFile& f, const std::vector<P>& points, int legs) {
    f.AddTrack(1);
    const int t = f.trackCount - 1;
    for (const P& p : points) {
        TrackData d;
        d.segment = p.leg;
        d.lat = p.lat;
        d.lon = p.lon;
        d.time = p.time;
        f.AddTrackData(t, d);
    }
    f.SetTrackSegmentCount(t, legs);
    f.CalcTrackDistance(t, 0);
    return t;
}

// Renumbering legs leaves latitudes alone, so after an edit the result tells which points
// survived, not which leg they are on now. Outputs that are not wanted may be null.
std::vector<short> Legs(const PlorixFile& f, int t) {
    std::vector<short> legs;
    for (int i = 0; i < f.GetTrackDataCount(t); ++i) {
        double lat;
        f.GetTrackPosition(t, i, &lat, nullptr, nullptr);
        legs.push_back(static_cast<short>(lat));  // the tests put the leg number in the latitude
    }
    return legs;
}

TEST(Tracks, DirectionsAlongMeridiansAndParallels) {
    PlorixFile f;
    const int t = AddTrackOf(f,
                             {{1, 35, 139, 0},
                              {1, 36, 139, 0},  // north
                              {1, 35, 139, 0},  // south
                              {1, 35, 140, 0},  // east
                              {1, 35, 139, 0},  // west
                              {1, 35, 139, 0},  // repeated point
                              {1, 35.1, 139, 0}},
                             1);
    // Entry i is the direction of the step arriving at point i: point 3 lies east of point 2,
    // hence 90. Point 0 has no such step and reads 0; the repeated point 5 reads 180 although its
    // step has no length.
    const short expected[] = {0, 0, 180, 90, 270, 180, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.GetTrackDirection(t, i), expected[i]) << i;
    // The last point has a stored direction (0 here too), but the answer is always 0.
    EXPECT_EQ(f.GetTrackDirection(t, 6), 0);
    // One degree along a meridian of a sphere of radius 6378137 m, about 111319.5 m.
    EXPECT_NEAR(f.GetTrackDistance(t, 0, 1), 6378137 * 3.14159265359 / 180, 1e-6);
    // The distance follows the path, so splitting it at point 3 changes nothing. The straight line
    // from point 0 to point 6 would be just a tenth of a degree.
    EXPECT_NEAR(f.GetTrackDistance(t, 0, 6),
                f.GetTrackDistance(t, 0, 3) + f.GetTrackDistance(t, 3, 6), 1e-6);
}

// The single step runs east, so a 0 for the last point cannot come from a step that happens to run
// north.
TEST(Tracks, LastPointDirectionIsZeroEvenWhenStored) {
    PlorixFile f;
    const int t = AddTrackOf(f, {{1, 35, 139, 0}, {1, 35, 140, 0}}, 1);
    EXPECT_EQ(f.GetTrackDirection(t, 1), 0);  // 90 is stored
    EXPECT_EQ(f.GetTrackDirection(t, 0), 0);
}

TEST(Tracks, BadIndexesAnswerTheFailureValues) {
    PlorixFile f;
    const int t = AddTrackOf(f, {{1, 1, 1, 10}, {1, 2, 2, 20}, {1, 3, 3, 30}, {1, 4, 4, 40}}, 1);
    const int n = f.GetTrackDataCount(t);
    // Filled beforehand, so the empty string found after the first failed call must have been
    // written by that call.
    char buf[8] = "xxxxxxx";
    // The object holds one track, so 1 is the first index past the end.
    for (int bad : {-1, 1, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(f.GetTrackName(bad, buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(f.GetTrackDataCount(bad), 0);
        EXPECT_EQ(f.GetTrackSegmentCount(bad), 0);
        EXPECT_EQ(f.SetTrackName(bad, "x"), 0);
        EXPECT_EQ(f.SetTrackDataCount(bad, 3), 0);
        EXPECT_EQ(f.DeleteTrack(bad), 0);
        EXPECT_EQ(f.GetTrackElapsedTime(bad, 0, 1), -1);
        EXPECT_EQ(f.CalcTrackDistance(bad, 0), 0);
    }
    for (int bad : {-1, n, 1000000}) {
        SCOPED_TRACE(bad);
        // A marker value: a failed position look-up must leave the caller's variable as it was,
        // unlike the name look-up, which empties the buffer.
        double lat = 7;
        EXPECT_EQ(f.GetTrackPosition(t, bad, &lat, nullptr, nullptr), 0);
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(f.SetTrackPosition(t, bad, 1, 0, 0, 0), 0);
        EXPECT_EQ(f.SetTrackGarminTime(t, bad, 5), 0);
        // A failed look-up answers the bare offset, which is also what a stored time of 0 gives,
        // so the result alone cannot tell the two apart.
        EXPECT_EQ(f.GetTrackTime(t, bad), 631065600);
        EXPECT_EQ(f.GetTrackDirection(t, bad), 0);
        EXPECT_EQ(f.GetTrackDistance(t, bad, 1), -1);
        EXPECT_EQ(f.GetTrackDistance(t, 1, bad), -1);
    }
    // Valid indexes that are equal or in the wrong order give 0; an index out of range gives -1.
    EXPECT_EQ(f.GetTrackDistance(t, 3, 1), 0);  // i >= j
    EXPECT_EQ(f.GetTrackDistance(t, 2, 2), 0);
    EXPECT_EQ(f.GetTrackDistance(t, 1, n), -1);
    EXPECT_EQ(f.GetTrackTime(t, 2), 30 + 631065600);
    // The sum is taken in 64 bits: the last stored time is 2058-01-18 03:14:07 UTC.
    f.SetTrackGarminTime(t, 2, INT32_MAX);
    // 2147483647 + 631065600 = 2778549247, which a signed 32-bit sum could not hold.
    EXPECT_EQ(f.GetTrackTime(t, 2), int64_t{INT32_MAX} + 631065600);
    // Puts the old time back, because the elapsed times below count on 30 at point 2.
    f.SetTrackGarminTime(t, 2, 30);
    // Elapsed time: j is lowered to the last point; j < i starts at point 0.
    EXPECT_EQ(f.GetTrackElapsedTime(t, 3, 1), 10);
    // The end is lowered to point 3, so the answer is 40 - 10 = 30.
    EXPECT_EQ(f.GetTrackElapsedTime(t, 0, 999999), 30);
    EXPECT_EQ(f.GetTrackElapsedTime(t, 1, 2), 10);
    EXPECT_EQ(f.GetTrackElapsedTime(t, -1, 2), -1);
    // A count of 0 is refused, and the four points stay.
    EXPECT_EQ(f.SetTrackDataCount(t, 0), 0);
    EXPECT_EQ(f.GetTrackDataCount(t), 4);
}

// The track reports one leg at once, yet that leg stays empty until a point is written to it.
TEST(Tracks, SetTrackDataCountZeroesPointsInLegZero) {
    PlorixFile f;
    EXPECT_EQ(f.SetTrackCount(0), 0);
    ASSERT_EQ(f.SetTrackCount(2), 1);
    EXPECT_EQ(f.trackCount, 2);
    ASSERT_EQ(f.SetTrackDataCount(1, 5), 1);
    EXPECT_EQ(f.GetTrackDataCount(1), 5);
    EXPECT_EQ(f.GetTrackSegmentCount(1), 1);
    EXPECT_EQ(f.GetTrackSegmentDataCount(1, 1), 0);  // every point still has leg 0
    ASSERT_EQ(f.SetTrackPosition(1, 0, 0, 1, 2, 3), 1);
    EXPECT_EQ(f.GetTrackSegmentDataCount(1, 1), 1);  // leg 0 is stored as leg 1
}

TEST(Tracks, NamesKeepAtMost22Bytes) {
    PlorixFile f;
    f.AddTrack(1);
    ASSERT_EQ(f.SetTrackName(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), 1);
    EXPECT_STREQ(f.GetTrackName(0, nullptr, 0), "ABCDEFGHIJKLMNOPQRSTUV");
    // Six bytes leave room for four characters. The returned pointer gives the full stored name,
    // not the shortened copy in the buffer.
    char buf[6];
    EXPECT_STREQ(f.GetTrackName(0, buf, sizeof buf), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_STREQ(buf, "ABCD");  // len - 2 bytes
    // A null name counts as success and leaves the stored name alone.
    EXPECT_EQ(f.SetTrackName(0, nullptr), 1);
    EXPECT_STREQ(f.GetTrackName(0, nullptr, 0), "ABCDEFGHIJKLMNOPQRSTUV");
}

TEST(Tracks, AddAndDeleteKeepOrder) {
    PlorixFile f;
    // Adding no tracks succeeds without changing the count.
    EXPECT_EQ(f.AddTrack(0), 1);
    EXPECT_EQ(f.trackCount, 0);
    f.AddTrack(3);
    for (int t = 0; t < 3; ++t) f.SetTrackName(t, std::to_string(t).c_str());
    // Later tracks move down one place, so the track named 2 is now found at index 1.
    ASSERT_EQ(f.DeleteTrack(1), 1);
    EXPECT_EQ(f.trackCount, 2);
    EXPECT_STREQ(f.GetTrackName(1, nullptr, 0), "2");
    // The copy owns its tracks: deleting those of the source must leave both of them in place.
    PlorixFile copy(f);
    f.DeleteTrackAll();
    EXPECT_EQ(f.trackCount, 0);
    EXPECT_EQ(copy.trackCount, 2);
    EXPECT_EQ(f.CopyTracks(nullptr), 0);
    EXPECT_EQ(f.CopyTracks(&copy), 1);
    EXPECT_STREQ(f.GetTrackName(0, nullptr, 0), "0");
    // Copying an object onto itself must not clear the target first, or the source would be lost
    // with it.
    EXPECT_EQ(f.CopyTracks(&f), 1);
    EXPECT_EQ(f.trackCount, 2);
}

TEST(Tracks, LegRangesAndCounts) {
    PlorixFile f;
    // Legs 1, 1, 2, 4, 4 of a track with four legs (leg 3 holds no point).
    const int t =
        AddTrackOf(f, {{1, 1, 0, 0}, {1, 1, 1, 0}, {2, 2, 0, 0}, {4, 4, 0, 0}, {4, 4, 1, 0}}, 4);
    // Neither 0, 1 nor -1, so each value checked below must have been written by the call.
    int first = 5, last = 5;
    EXPECT_EQ(f.GetTrackSegmentRange(t, 1, &first, &last), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(f.GetTrackSegmentRange(t, 3, &first, &last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    // Leg 5 lies beyond the leg count and leg 0 below the first leg; both fail just like the empty
    // leg 3.
    EXPECT_EQ(f.GetTrackSegmentRange(t, 5, &first, &last), 0);
    EXPECT_EQ(f.GetTrackSegmentRange(t, 0, &first, &last), 0);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 4), 2);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 3), 0);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 5), 0);
}

TEST(Tracks, DeletingALegRenumbersTheLaterOnes) {
    PlorixFile f;
    const int t =
        AddTrackOf(f, {{1, 1, 0, 0}, {2, 2, 0, 0}, {2, 2, 1, 0}, {4, 4, 0, 0}, {4, 4, 1, 0}}, 4);
    EXPECT_EQ(f.DeleteTrackSegment(t, 3), 0);  // leg 3 holds no point
    // Legs 1, 2, 2, 4, 4 become 1, 3, 3. The empty leg 3 moves down as well and is now leg 2, so
    // gaps in the numbering are kept.
    ASSERT_EQ(f.DeleteTrackSegment(t, 2), 1);
    EXPECT_EQ(Legs(f, t), (std::vector<short>{1, 4, 4}));  // latitudes: the points that stayed
    EXPECT_EQ(f.GetTrackDataCount(t), 3);
    EXPECT_EQ(f.GetTrackSegmentCount(t), 3);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 3), 2);  // leg 4 became leg 3
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 2), 0);
    EXPECT_EQ(f.DeleteTrackSegment(t, 0), 0);
    // Four was a valid leg before the deletion; the count is now 3.
    EXPECT_EQ(f.DeleteTrackSegment(t, 4), 0);
}

TEST(Tracks, JoiningALegMergesTheNextOne) {
    PlorixFile f;
    const int t = AddTrackOf(f, {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}}, 3);
    // Legs 1, 2, 3 become 1, 1, 2: the second leg is absorbed and the one behind it moves down.
    ASSERT_EQ(f.JoinTrackSegment(t, 1), 1);
    EXPECT_EQ(f.GetTrackSegmentCount(t), 2);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 1), 2);
    EXPECT_EQ(f.GetTrackSegmentDataCount(t, 2), 1);
    // The last leg: nothing beyond it, nothing changes, still success.
    ASSERT_EQ(f.JoinTrackSegment(t, 2), 1);
    EXPECT_EQ(f.GetTrackSegmentCount(t), 2);
    EXPECT_EQ(f.JoinTrackSegment(t, 3), 0);
    EXPECT_EQ(f.JoinTrackSegment(t, 0), 0);
}

// Points 0.001 degree of latitude apart (about 111 m) at the given times.
int AddTimedTrack(PlorixFile& f, const std::vector<int>& times) {
    std::vector<P> points;
    for (size_t i = 0; i < times.size(); ++i)
        points.push_back({1, 35 + 0.001 * static_cast<double>(i), 139, times[i]});
    return AddTrackOf(f, points, 1);
}

TEST(Tracks, MovingRangeOfALeg) {
    struct Case {
        const char* what;
        std::vector<int> times;  // 111 m steps: 10 s is 40 km/h, 100 s is 4 km/h
        int first, last;
    };
    // A run of four fast steps starts the range, and a run of three does not. In the first case
    // the steps from point 1 to point 5 are fast, so the range is 1 to 5 and the slow steps on
    // both sides are left out. Where no run is long enough, the whole leg is the answer.
    const Case cases[] = {
        {"slow, fast x4, slow x4", {0, 100, 110, 120, 130, 140, 240, 340, 440, 540, 640}, 1, 5},
        {"fast runs of three never start", {0, 10, 20, 30, 130, 140, 150, 160, 260}, 0, 8},
        {"a zero-second step counts as fast",
         {0, 100, 100, 110, 120, 130, 230, 330, 430, 530},
         1,
         5},
        {"moving to the end", {0, 100, 110, 120, 130, 140, 240}, 1, 5},
        {"all slow: the whole leg", {0, 100, 200, 300, 400, 500}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlorixFile f;
        const int t = AddTimedTrack(f, c.times);
        int first = 0, last = 0;
        // The limit 10.0 lies between the two speeds used in the cases, 4 and 40 km/h.
        ASSERT_EQ(f.FindMovingRange(t, 1, 10.0, &first, &last), 1);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    PlorixFile f;
    // The track has one leg, so asking for leg 2 fails and sets both ends to -1.
    const int t = AddTimedTrack(f, {0, 10});
    int first = 0, last = 0;
    EXPECT_EQ(f.FindMovingRange(t, 2, 10.0, &first, &last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(f.FindMovingRange(-1, 1, 10.0, &first, &last), 0);
}

TEST(DataRange, WholeWorldWithoutExtentAndMarginsOtherwise) {
    double w, n, e, s, hi, lo;
    PlorixFile empty;
    empty.GetDataRange(&w, &n, &e, &s, &hi, &lo);
    EXPECT_EQ((std::vector<double>{w, n, e, s, hi, lo}),
              (std::vector<double>{-180, 90, 180, -90, 9999, 0}));

    // A single waypoint spans no area, so the answer is the same as for an empty object.
    PlorixFile one;
    one.AddWaypoint(1);
    one.SetWaypoint(0, "A", "", 35, 139, 100, 0, 0, 0, 0);
    one.GetDataRange(&w, &n, &e, &s, &hi, &lo);
    EXPECT_EQ((std::vector<double>{w, n, e, s, hi, lo}),
              (std::vector<double>{-180, 90, 180, -90, 9999, 0}));

    // A track with extent decides; the waypoint far away is not looked at.
    PlorixFile f;
    f.AddTrack(1);
    f.SetTrackDataCount(0, 2);
    f.SetTrackPosition(0, 0, 1, 30, 130, 0);
    f.SetTrackPosition(0, 1, 1, 40, 140, 100);
    f.AddWaypoint(1);
    f.SetWaypoint(0, "FAR", "", -50, -50, 5000, 0, 0, 0, 0);
    f.GetDataRange(&w, &n, &e, &s, &hi, &lo);
    // The upper edge is moved first and the lower one by a tenth of the span that results. For the
    // altitudes, 100 + 10 = 110, then 0 - 11 = -11; using the old span for both would give -10.
    EXPECT_DOUBLE_EQ(n, 41);
    EXPECT_DOUBLE_EQ(s, 28.9);  // a tenth of the grown span 11
    EXPECT_DOUBLE_EQ(e, 141);
    EXPECT_DOUBLE_EQ(w, 128.9);
    EXPECT_DOUBLE_EQ(hi, 110);
    EXPECT_DOUBLE_EQ(lo, -11);

    // A track on one parallel: route waypoints then waypoints fill in.
    PlorixFile g;
    g.AddTrack(1);
    g.SetTrackDataCount(0, 2);
    g.SetTrackPosition(0, 0, 1, 35, 130, 0);
    g.SetTrackPosition(0, 1, 1, 35, 140, 0);
    g.AddRoute();
    // The route waypoint stretches the latitudes to 35..45, which gives 45 + 1 = 46 and 35 - 1.1 =
    // 33.9. All altitudes are 0, so that pair falls back to 9999 and 0.
    g.InsertRouteWaypoint(0, 0, "R", "", 45, 135, 0, 0, 0, 0);
    g.GetDataRange(&w, &n, &e, &s, &hi, &lo);
    EXPECT_DOUBLE_EQ(n, 46);
    EXPECT_DOUBLE_EQ(s, 33.9);
    EXPECT_EQ(hi, 9999);
    EXPECT_EQ(lo, 0);
}

TEST(Tracks, AppendedPointsGrowTheCount) {
    PlorixFile f;
    f.AddTrack(1);
    TrackData d;
    // Track 0 is the only one, so appending to track 1 fails.
    EXPECT_EQ(f.AddTrackData(1, d), 0);
    for (int i = 0; i < 1000; ++i) {
        d.time = i;
        ASSERT_EQ(f.AddTrackData(0, d), 1);
    }
    EXPECT_EQ(f.GetTrackDataCount(0), 1000);
    EXPECT_EQ(f.GetTrackTime(0, 999), 999 + 631065600);
    // Truncating can only shorten: a count above the present 1000 is refused.
    EXPECT_EQ(f.TruncateTrackDataCount(0, 1001), 0);
    EXPECT_EQ(f.TruncateTrackDataCount(0, 10), 1);
    EXPECT_EQ(f.GetTrackDataCount(0), 10);
}

}  // namespace
