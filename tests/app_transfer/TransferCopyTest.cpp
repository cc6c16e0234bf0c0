// The copy between the real control's stores and a window's data, without any window.
#include <gtest/gtest.h>

#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/transfer/TransferCopy.h"
#include "platform/CodePage.h"
#include "tests/app_transfer/ControlFixture.h"

namespace {

// Checks both directions of the copy between a control's track, waypoint and route stores and a
// PlorixFile. Most tests fill one side, call a Take or Load function and read the other side back
// through its getters. A Take function replaces one kind in the data, empties the store it read
// and returns true, or returns false and changes nothing when that store is empty. A Load function
// replaces the store's content and leaves the data as it was. The fixture attaches a control
// before each test, and WindowData supplies old content that has to be replaced or kept.
std::string TrackName(const PlorixFile& data, int t) {
    char buf[32] = {};
    data.GetTrackName(t, buf, sizeof buf);
    return buf;
}

std::string RouteName(const PlorixFile& data, int r) {
    char buf[64] = {};
    data.GetRouteName(r, buf, sizeof buf);
    return buf;
}

std::string WaypointID(const PlorixFile& data, int i) {
    char buf[64] = {};
    data.GetWaypointID(i, buf, sizeof buf);
    return buf;
}

// A window's data with one track, one waypoint and one route of its own.
PlorixFile WindowData() {
    PlorixFile data;
    data.SetTrackCount(1);
    data.SetTrackName(0, "OLD");
    data.SetTrackDataCount(0, 2);
    // The third argument is the leg number, counted from 1, so both points lie in the track's only
    // leg.
    data.SetTrackPosition(0, 0, 1, 10, 20, 0);
    data.SetTrackPosition(0, 1, 1, 10.1, 20.1, 0);
    data.SetWaypointCount(1);
    data.SetWaypoint(0, "OLDWPT", "", 1, 2, 3, 0, 0, 18, 0);
    data.SetRouteCount(1);
    data.SetRouteName(0, "OLDRTE");
    data.SetRouteWaypointCount(0, 1);
    data.SetRouteWaypoint(0, 0, "R0", "", 1, 2, 3, 0, 18, 0);
    return data;
}

class TransferCopy : public ::testing::Test {
  protected:
    void SetUp() override { transfertest::AttachControl(host); }

    // Two tracks in the control: an unnamed one of two segments (3 + 2 points) and "LOG".
    void FillControlTracks() {
        // The empty name makes the download invent one, while "LOG" below has to come through
        // unchanged.
        host.AddTrack(u"");
        host.AddTrackSegment(0);
        host.AddTrackSegment(0);
        // Positions, altitudes and times all depend on the segment and the point, so a swapped or
        // shifted point shows up. The second segment starts at latitude 36 and time 2000.
        for (int j = 0; j < 3; ++j)
            host.AddTrackData(0, 0, 35.0 + j * 0.01, 139.0, 10.0 + j, 1000 + j);
        for (int j = 0; j < 2; ++j)
            host.AddTrackData(0, 1, 36.0 + j * 0.01, 140.0, 20.0 + j, 2000 + j);
        host.AddTrack(u"LOG");
        host.AddTrackSegment(1);
        host.AddTrackData(1, 0, 34.0, 135.0, 5.0, 3000);
    }
    void AddControlRoute(std::u16string_view name, int points) {
        host.AddRoute(name);
        // A new route goes to the end of the store, so its index is the count less one.
        const int r = host.GetRouteCount() - 1;
        // The values follow from j: point 2 is "P2" at latitude 37 and altitude 200. The
        // identifier has room for one digit, so ten points is the most that still gives digits.
        for (int j = 0; j < points; ++j)
            host.AddRouteWaypoint(r, u"P" + std::u16string(1, char16_t(u'0' + j)), u"c", 35.0 + j,
                                  139.0 + j, 100.0 * j, 18, 1, 50.0);
    }

    TZelnik host;
};

TEST_F(TransferCopy, TracksBecomeLegsNumberedFromOneWithTheirTimes) {
    FillControlTracks();
    PlorixFile data = WindowData();

    ASSERT_TRUE(TakeDownloadedTracks(host, data));

    ASSERT_EQ(data.trackCount, 2);
    // The made-up name carries the track's index counted from 0, unlike the legs, which count from
    // 1.
    EXPECT_EQ(TrackName(data, 0), "TRACK-0");
    EXPECT_EQ(TrackName(data, 1), "LOG");
    EXPECT_EQ(data.GetTrackSegmentCount(0), 2);
    EXPECT_EQ(data.GetTrackDataCount(0), 5);
    // Leg 1 here is segment 0 in the control, and leg 2 is segment 1.
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 1), 3);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 2), 2);
    double lat = 0, lon = 0, alt = 0;
    // The data numbers points through the whole track. Three points of leg 1 come first, so index
    // 3 is the first point of leg 2, stored in the control as segment 1, point 0.
    ASSERT_TRUE(data.GetTrackPosition(0, 3, &lat, &lon, &alt));
    EXPECT_NEAR(lat, 36.0, 1e-9);
    EXPECT_NEAR(lon, 140.0, 1e-9);
    EXPECT_NEAR(alt, 20.0, 1e-4);
    // The control counts seconds from its own epoch, so the raw 2000 has to be moved by
    // kGarminEpoch to become the time the data reports.
    EXPECT_EQ(data.GetTrackTime(0, 3), 2000 + PlorixFile::kGarminEpoch);
    EXPECT_EQ(data.GetTrackTime(1, 0), 3000 + PlorixFile::kGarminEpoch);
    // Distances along the track are there for the altitude view and the editors.
    EXPECT_NEAR(data.GetTrackDistance(0, 0, 1),
                PlorixFile::CalcGreatCircleDistance(35.0, 139.0, 35.01, 139.0, 0), 1e-6);
    // A download takes the tracks out of the control, so a second one would find nothing.
    EXPECT_EQ(host.GetTrackCount(), 0);
    // The other kinds of the window stay.
    EXPECT_EQ(WaypointID(data, 0), "OLDWPT");
    EXPECT_EQ(RouteName(data, 0), "OLDRTE");
}

TEST_F(TransferCopy, TrackDistancesUseTheSelectedDatumsEllipsoid) {
    host.SelectDatumByName(u"Tokyo");
    const double dA = host.GetMapDatumDeltaA();
    // With a zero difference the test would also pass for a copy that ignored the datum.
    ASSERT_NE(dA, 0.0);
    host.AddTrack(u"T");
    host.AddTrackSegment(0);
    host.AddTrackData(0, 0, 35.0, 139.0, 0, 1);
    host.AddTrackData(0, 0, 35.5, 139.5, 0, 2);
    PlorixFile data;

    ASSERT_TRUE(TakeDownloadedTracks(host, data));

    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    // The expected distance is worked out from the positions as stored, so only the choice of
    // ellipsoid is under test.
    data.GetTrackPosition(0, 0, &lat0, &lon0, nullptr);
    data.GetTrackPosition(0, 1, &lat1, &lon1, nullptr);
    EXPECT_NEAR(data.GetTrackDistance(0, 0, 1),
                PlorixFile::CalcGreatCircleDistance(lat0, lon0, lat1, lon1, dA), 1e-6);
}

TEST_F(TransferCopy, RoutesWithoutANameAreNumberedAndReplaceTheWindowsRoutes) {
    AddControlRoute(u"FIRST", 2);
    AddControlRoute(u"", 1);
    AddControlRoute(u"", 3);
    PlorixFile data = WindowData();

    ASSERT_TRUE(TakeDownloadedRoutes(host, data));

    ASSERT_EQ(data.routeCount, 3);
    EXPECT_EQ(RouteName(data, 0), "FIRST");
    // The number equals the route's index counted from 0: the second route, at index 1, becomes
    // "ROUTE-1".
    EXPECT_EQ(RouteName(data, 1), "ROUTE-1");
    EXPECT_EQ(RouteName(data, 2), "ROUTE-2");
    ASSERT_EQ(data.GetRouteWaypointCount(2), 3);
    char id[64] = {};
    data.GetRouteWaypointID(2, 2, id, sizeof id);
    EXPECT_STREQ(id, "P2");
    double lat = 0, lon = 0, alt = 0;
    data.GetRouteWaypointPosition(2, 2, &lat, &lon, &alt);
    // Point 2 of the last route was made with j = 2, which gives 35 + 2 = 37 degrees and 100 * 2 =
    // 200 for the altitude.
    EXPECT_NEAR(lat, 37.0, 1e-9);
    EXPECT_NEAR(alt, 200.0, 1e-3);
    EXPECT_EQ(data.GetRouteWaypointSmbl(2, 2), 18);
    EXPECT_EQ(data.GetRouteWaypointDspl(2, 2), 1);
    EXPECT_FLOAT_EQ(data.GetRouteWaypointDst(2, 2), 50.0f);
    EXPECT_EQ(host.GetRouteCount(), 0);
}

TEST_F(TransferCopy, TwoRoutesReplaceAllOfTheWindowsRoutes) {
    AddControlRoute(u"A", 1);
    AddControlRoute(u"B", 1);
    PlorixFile data = WindowData();
    // Five old routes against two new ones: a copy that only overwrote the first entries would
    // leave three behind.
    data.SetRouteCount(5);

    ASSERT_TRUE(TakeDownloadedRoutes(host, data));

    ASSERT_EQ(data.routeCount, 2);
    EXPECT_EQ(RouteName(data, 0), "A");
    EXPECT_EQ(RouteName(data, 1), "B");
}

TEST_F(TransferCopy, AnEmptyStoreLeavesThatKindOfTheWindowAsItWas) {
    PlorixFile data = WindowData();
    // Comparing the saved bytes covers the whole saved content, including fields that no getter
    // here asks for.
    const std::vector<uint8_t> before = data.SaveBytes();

    EXPECT_FALSE(TakeDownloadedTracks(host, data));
    EXPECT_FALSE(TakeDownloadedWaypoints(host, data));
    EXPECT_FALSE(TakeDownloadedRoutes(host, data));

    EXPECT_EQ(data.SaveBytes(), before);
}

TEST_F(TransferCopy, WaypointsKeepEveryFieldAndGetNoRadius) {
    host.AddWaypoint(u"HOME", u"front door", 35.5, 139.25, 42.5, 8, 2, 123.0);
    host.AddWaypoint(u"WORK", u"", -10.0, -20.0, 0, 18, 0, 0);
    PlorixFile data = WindowData();
    // Puts a nonzero radius in the slot that "HOME" will take, so that a value left over from the
    // old waypoint would be seen below.
    data.SetWaypoint(0, "OLDWPT", "", 1, 2, 3, 77, 0, 18, 0);

    ASSERT_TRUE(TakeDownloadedWaypoints(host, data));

    ASSERT_EQ(data.waypointCount, 2);
    EXPECT_EQ(WaypointID(data, 0), "HOME");
    char comment[64] = {};
    data.GetWaypointComment(0, comment, sizeof comment);
    EXPECT_STREQ(comment, "front door");
    double lat = 0, lon = 0, alt = 0;
    data.GetWaypointPosition(0, &lat, &lon, &alt);
    EXPECT_NEAR(lat, 35.5, 1e-9);
    EXPECT_NEAR(lon, 139.25, 1e-9);
    EXPECT_NEAR(alt, 42.5, 1e-4);
    EXPECT_EQ(data.GetWaypointRad(0), 0);
    EXPECT_FLOAT_EQ(data.GetWaypointDst(0), 123.0f);
    EXPECT_EQ(data.GetWaypointSmbl(0), 8);
    EXPECT_EQ(data.GetWaypointDspl(0), 2);
    EXPECT_EQ(WaypointID(data, 1), "WORK");
    EXPECT_EQ(host.GetWaypointCount(), 0);
}

TEST_F(TransferCopy, TextsCrossAsShiftJis) {
    // The data holds narrow Shift-JIS text and the control holds UTF-16, so each direction needs a
    // conversion.
    const std::string tokyo = codepage::Utf8ToCp932("東京");
    PlorixFile data;
    data.SetWaypointCount(1);
    data.SetWaypoint(0, tokyo.c_str(), tokyo.c_str(), 35, 139, 0, 0, 0, 18, 0);

    LoadWaypointsIntoControl(data, host);
    // Looking at the text halfway matters, because two wrong conversions that undo each other
    // would pass the round trip alone.
    EXPECT_EQ(host.GetWaypointID(0), u"東京");

    PlorixFile back;
    ASSERT_TRUE(TakeDownloadedWaypoints(host, back));
    EXPECT_EQ(WaypointID(back, 0), tokyo);
}

TEST_F(TransferCopy, UploadCopiesGiveTheControlTheWindowsDataInItsTimeScale) {
    PlorixFile data = WindowData();
    // These times are already in the control's scale, so 123466 has to arrive as it is, with no
    // epoch added.
    data.SetTrackGarminTime(0, 0, 123456);
    data.SetTrackGarminTime(0, 1, 123466);
    const std::vector<uint8_t> before = data.SaveBytes();
    host.AddTrack(u"STALE");  // whatever the store held goes first

    LoadTracksIntoControl(data, host);
    LoadWaypointsIntoControl(data, host);
    LoadRoutesIntoControl(data, host);

    ASSERT_EQ(host.GetTrackCount(), 1);
    EXPECT_EQ(host.GetTrackName(0), u"OLD");
    ASSERT_EQ(host.GetTrackSegmentCount(0), 1);
    ASSERT_EQ(host.GetTrackSegmentDataCount(0, 0), 2);
    EXPECT_EQ(host.GetTrackGarminTime(0, 0, 1), 123466);
    double lat = 0, lon = 0, alt = 0;
    ASSERT_TRUE(host.GetTrackPosition(0, 0, 1, lat, lon, alt));
    EXPECT_NEAR(lat, 10.1, 1e-7);
    EXPECT_NEAR(lon, 20.1, 1e-7);
    ASSERT_EQ(host.GetWaypointCount(), 1);
    EXPECT_EQ(host.GetWaypointID(0), u"OLDWPT");
    EXPECT_EQ(host.GetWaypointSmbl(0), 18);
    ASSERT_EQ(host.GetRouteCount(), 1);
    EXPECT_EQ(host.GetRouteName(0), u"OLDRTE");
    EXPECT_EQ(host.GetRouteWaypointID(0, 0), u"R0");
    // The upload only reads the data, so its saved bytes may not change.
    EXPECT_EQ(data.SaveBytes(), before);
}

TEST_F(TransferCopy, AnEmptyLegDoesNotDropTheLegsAfterIt) {
    PlorixFile data;
    data.SetTrackCount(1);
    data.SetTrackDataCount(0, 3);
    data.SetTrackSegmentCount(0, 3);  // leg 2 holds no point
    // One point goes to leg 1 and two go to leg 3.
    data.SetTrackPosition(0, 0, 1, 1, 1, 0);
    data.SetTrackPosition(0, 1, 3, 2, 2, 0);
    data.SetTrackPosition(0, 2, 3, 3, 3, 0);

    LoadTracksIntoControl(data, host);

    ASSERT_EQ(host.GetTrackCount(), 1);
    EXPECT_EQ(host.GetTrackDataCount(0), 3);
    // Only legs with points become segments: leg 1 turns into segment 0 with one point, and leg 3
    // moves up to segment 1 with two.
    ASSERT_EQ(host.GetTrackSegmentCount(0), 2);
    EXPECT_EQ(host.GetTrackSegmentDataCount(0, 1), 2);
}

TEST_F(TransferCopy, RoutesAreEmptiedEvenWhenTheWindowHasNone) {
    host.AddRoute(u"STALE");
    // Data without any content still has to clear the store, or the stale route would be sent
    // along.
    PlorixFile data;

    LoadTracksIntoControl(data, host);
    LoadWaypointsIntoControl(data, host);
    LoadRoutesIntoControl(data, host);

    EXPECT_EQ(host.GetRouteCount(), 0);
    EXPECT_EQ(host.GetTrackCount(), 0);
    EXPECT_EQ(host.GetWaypointCount(), 0);
}

TEST_F(TransferCopy, UploadThenDownloadGivesTheSameData) {
    PlorixFile data = WindowData();
    data.SetTrackGarminTime(0, 1, 999);
    // The download fills in distances along the track, so the source gets its own first; the byte
    // comparison at the end needs both sides alike.
    data.CalcTrackDistance(0, 0);
    LoadTracksIntoControl(data, host);
    LoadWaypointsIntoControl(data, host);
    LoadRoutesIntoControl(data, host);

    PlorixFile back;
    // Gives both sides the same time zone, so that it cannot be the cause of a mismatch.
    back.timeZone = data.timeZone;
    ASSERT_TRUE(TakeDownloadedTracks(host, back));
    ASSERT_TRUE(TakeDownloadedWaypoints(host, back));
    ASSERT_TRUE(TakeDownloadedRoutes(host, back));

    // Through the control's semicircle-free store the positions come back bit for bit here.
    EXPECT_EQ(back.SaveBytes(), data.SaveBytes());
}

}  // namespace
