// The program's own text files: tracks with legs and times, waypoints in degrees and in UTM.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "SampleData.h"
#include "formats/Utm.h"
#include "tests/support/FormatFiles.h"

namespace {

using formatfiles::Fixture;
using formatfiles::ReadFile;
using formatfiles::TempDir;
using formatfiles::WriteFile;

class TextFormatTest : public ::testing::Test {
  protected:
    // The ellipsoid is set through a free function and not in a PlorixFile, so it is put back
    // before each test; otherwise UTM results could depend on which test ran earlier.
    void SetUp() override { SetUTMEllipsoid(0, 0); }

    // The import's result is not checked here, so callers judge by what the returned data holds.
    PlorixFile Import(const std::string& text, int kind, int coordinateFormat = 1) {
        WriteFile(dir.Path("in.txt"), text);
        PlorixFile d;
        // The times in a track file are local seconds, so the zone has to be known before they are
        // read.
        d.timeZone = sample::kJapan;
        d.ImportText(dir.Path("in.txt").c_str(), kind, coordinateFormat);
        return d;
    }
    TempDir dir;
};

// One point on each side of the equator, each on the middle meridian of its UTM zone (135 for zone
// 53, 153 for zone 56), where the easting is exactly 500000.
PlorixFile UtmWaypoints() {
    PlorixFile d;
    d.SetWaypointCount(2);
    d.SetWaypoint(0, "NORTH", "c", 35, 135, 12.25, 0, 25.5f, 18, 1);
    d.SetWaypoint(1, "SOUTH", "", -33.9, 153, 0, 0, 0, 0, 3);
    return d;
}

TEST_F(TextFormatTest, ExportsTheGoldenFiles) {
    struct Case {
        PlorixFile data;
        int kind, coordinateFormat;
        const char* golden;
    };
    // Several rows share one golden file: waypoints come out alike in formats 1 and 3, and tracks
    // ignore a request for format 4.
    const Case cases[] = {
        {sample::Tracks(), 1, 1, "track.txt"},
        {sample::Tracks(), 1, 4, "track.txt"},  // tracks have no UTM form
        {sample::Waypoints(), 2, 1, "waypoints.txt"},
        {sample::Waypoints(), 2, 3, "waypoints.txt"},
        {UtmWaypoints(), 2, 4, "waypoints_utm.txt"},
    };
    for (const Case& c : cases) {
        const std::string out = dir.Path("out.txt");
        // The cases are const, so each export runs on a copy. The output name is reused, and the
        // comparison would also notice anything left over from a longer file before it.
        ASSERT_EQ(PlorixFile(c.data).ExportText(out.c_str(), c.kind, c.coordinateFormat), 1);
        EXPECT_EQ(ReadFile(out), ReadFile(Fixture(c.golden))) << c.golden;
    }
}

TEST_F(TextFormatTest, GoldenWaypointsReadBackInDegreesAndInUtm) {
    struct Case {
        PlorixFile want;
        int coordinateFormat;
        const char* golden;
        double tolerance;
    };
    // UTM gets the wider tolerance because metres are rounded: a northing given to 0.01 m can be
    // off by 0.005 m, about 4.5e-8 degree.
    const Case cases[] = {{sample::Waypoints(), 1, "waypoints.txt", 1e-9},
                          {UtmWaypoints(), 4, "waypoints_utm.txt", 1e-7}};
    for (const Case& c : cases) {
        PlorixFile d;
        ASSERT_EQ(d.ImportText(Fixture(c.golden).c_str(), 2, c.coordinateFormat), 1);
        ASSERT_EQ(d.waypointCount, c.want.waypointCount);
        for (int i = 0; i < d.waypointCount; ++i) {
            double lat = 0, lon = 0, alt = 0, wLat = 0, wLon = 0, wAlt = 0;
            d.GetWaypointPosition(i, &lat, &lon, &alt);
            c.want.GetWaypointPosition(i, &wLat, &wLon, &wAlt);
            EXPECT_NEAR(lat, wLat, c.tolerance) << c.golden << i;
            EXPECT_NEAR(lon, wLon, c.tolerance) << c.golden << i;
            // Exact comparison works because the sample heights 12.25, -5 and 0 have exact binary
            // forms; a height such as 0.1 could need a tolerance.
            EXPECT_EQ(alt, wAlt);
            EXPECT_STREQ(d.GetWaypointID(i, nullptr, 0), c.want.GetWaypointID(i, nullptr, 0));
            EXPECT_STREQ(d.GetWaypointComment(i, nullptr, 0),
                         c.want.GetWaypointComment(i, nullptr, 0));
            EXPECT_EQ(d.GetWaypointSmbl(i), c.want.GetWaypointSmbl(i));
            EXPECT_EQ(d.GetWaypointDst(i), c.want.GetWaypointDst(i));
            EXPECT_EQ(d.GetWaypointDspl(i), c.want.GetWaypointDspl(i));
            EXPECT_EQ(d.GetWaypointRad(i), 0);  // the file carries no rad
        }
    }
}

TEST_F(TextFormatTest, TracksRoundTripWithLegsAndTimesInAnyZone) {
    // Seconds to add to local time for UTC: 18000 is five hours behind UTC and -45900 is 12 hours
    // 45 minutes ahead, so a conversion in whole hours would fail.
    for (int32_t zone : {sample::kJapan, 0, 18000, -45900}) {
        PlorixFile src = sample::Tracks();
        src.timeZone = zone;
        const std::string out = dir.Path("out.txt");
        ASSERT_EQ(src.ExportText(out.c_str(), 1, 1), 1);
        PlorixFile d;
        // The reader must be given the writer's zone, since the file holds local seconds and the
        // times would otherwise shift by the difference.
        d.timeZone = zone;
        ASSERT_EQ(d.ImportText(out.c_str(), 1, 1), 1);
        // The file has no track borders, so the sample's two tracks return as one with all four
        // points.
        ASSERT_EQ(d.trackCount, 1);
        EXPECT_STREQ(d.GetTrackName(0, nullptr, 0), "TEXT TRACK");
        ASSERT_EQ(d.GetTrackDataCount(0), 4);
        // The second track's leg 1 follows leg 2 of the first, so it becomes leg 3.
        EXPECT_EQ(d.GetTrackSegmentCount(0), 3);
        EXPECT_EQ(d.GetTrackSegmentDataCount(0, 1), 2);
        EXPECT_EQ(d.GetTrackSegmentDataCount(0, 2), 1);
        EXPECT_EQ(d.GetTrackSegmentDataCount(0, 3), 1);
        // A point without a time comes back as 0 in each zone, so the zone shift must not turn it
        // into a real time. The 2040 value exceeds 32 bits as seconds since 1970, but fits in the
        // receiver's base.
        const int want[] = {sample::kApril2003, 0, sample::kJanuary2040, 0};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sample::StoredTime(d, 0, i), want[i]) << zone;
        double lat = 0, lon = 0, alt = 0;
        // Point 3 is the only point of the second sample track, so it shows that the joined track
        // still has the right data after the border.
        d.GetTrackPosition(0, 3, &lat, &lon, &alt);
        EXPECT_DOUBLE_EQ(lat, 1.5);
        EXPECT_DOUBLE_EQ(lon, 2.25);
        EXPECT_FLOAT_EQ(static_cast<float>(alt), 100);
        EXPECT_GT(d.GetTrackDistance(0, 0, 3), 0);
    }
}

TEST_F(TextFormatTest, TheSystemZoneDoesNotShiftTimes) {
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles"}) {
        formatfiles::ScopedTimeZone tz(zone);
        // The fifth field is 12:34:56 in Japan written as seconds: 1049546096 - 32400 = 1049513696
        // in UTC, whatever zone the system is set to.
        PlorixFile d = Import("35,139,0,1,1049546096\r\n", 1);
        ASSERT_EQ(d.GetTrackDataCount(0), 1);
        EXPECT_EQ(d.GetTrackTime(0, 0), 1049513696) << zone;
    }
}

// Leg numbers as they stand in the file, the numbers expected after import, point for point, and
// the leg count, which equals the highest stored number.
struct LegCase {
    std::vector<int> fileLegs;
    std::vector<int> stored;
    int segmentCount;
};
void PrintTo(const LegCase& c, std::ostream* os) {
    *os << c.fileLegs.size() << " legs";
}

class TextLegNumbers : public TextFormatTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(TextLegNumbers, KeepTheLegsInOrder) {
    const LegCase& c = GetParam();
    std::string text;
    // Each line is latitude, longitude, height, leg and time; only the leg varies.
    for (int leg : c.fileLegs) text += "1,2,0," + std::to_string(leg) + ",0\r\n";
    PlorixFile d = Import(text, 1);
    ASSERT_EQ(d.trackCount, 1);
    EXPECT_EQ(d.GetTrackSegmentCount(0), c.segmentCount);
    // The stored legs never fall, so each leg's points are the run of its number.
    for (size_t i = 0; i < c.stored.size(); ++i) {
        const int leg = c.stored[i];
        int first = -1, last = -1;
        ASSERT_EQ(d.GetTrackSegmentRange(0, leg, &first, &last), 1) << i;
        // The expected run is worked out from the list itself. For {1, 1, 2, 2} and leg 2, `begin`
        // is at index 2 and `end` at 4, so the range is 2 to 3 with two points.
        const auto begin = std::find(c.stored.begin(), c.stored.end(), leg);
        const auto end = std::find_if(begin, c.stored.end(), [&](int s) { return s != leg; });
        EXPECT_EQ(first, begin - c.stored.begin()) << i;
        EXPECT_EQ(last, end - c.stored.begin() - 1) << i;
        EXPECT_EQ(d.GetTrackSegmentDataCount(0, leg), end - begin) << i;
    }
}

// Gaps are kept, so {3, 3, 5} counts five legs. A falling number starts a new leg after the
// highest so far: {1, 2, 1, 2} becomes 1, 2, 3, 4. Numbers below 1 start at 1, and 40000, too
// large for a short, becomes the next leg. At 32767 no higher number is left, so later points stay
// in that leg.
INSTANTIATE_TEST_SUITE_P(
    Files, TextLegNumbers,
    ::testing::Values(LegCase{{1, 1, 2, 2}, {1, 1, 2, 2}, 2}, LegCase{{3, 3, 5}, {3, 3, 5}, 5},
                      LegCase{{2, 1}, {2, 3}, 3}, LegCase{{1, 2, 1, 2}, {1, 2, 3, 4}, 4},
                      LegCase{{0, 0, -4}, {1, 1, 2}, 2}, LegCase{{1, 40000, 40000}, {1, 2, 2}, 2},
                      LegCase{{32767, 1}, {32767, 32767}, 32767}));

// The third line has only four fields and ends the track, so the good line after it is not read
// and two points remain.
TEST_F(TextFormatTest, TrackEndsAtTheFirstLineWithFewerThanFiveFields) {
    PlorixFile d = Import(
        "1,2,3,1,100\r\n"
        "1.5,2.5,3,1,200\r\n"
        "9,9,9,1\r\n"
        "4,5,6,1,300\r\n",
        1);
    ASSERT_EQ(d.trackCount, 1);
    EXPECT_EQ(d.GetTrackDataCount(0), 2);
    EXPECT_EQ(d.GetTrackSegmentCount(0), 1);

    // A DATUM line also has too few fields. At the top of a track file it therefore stops the
    // import before any track is added, while a waypoint import passes over it.
    PlorixFile none = Import("DATUM=WGS84\r\n1,2,3,1,100\r\n", 1);
    EXPECT_EQ(none.trackCount, 0);
}

// The hemisphere letter gives the sign: W139:41:30.12 is -(139 + 41/60 + 30.12/3600) = -139.6917.
// Blanks in front of a number, as before the height, are skipped.
TEST_F(TextFormatTest, TrackFieldsInAnyAngleForm) {
    PlorixFile d = Import("N35:41:22.20,W139:41:30.12,  -12.25,1,1049546096\r\n", 1);
    ASSERT_EQ(d.GetTrackDataCount(0), 1);
    double lat = 0, lon = 0, alt = 0;
    d.GetTrackPosition(0, 0, &lat, &lon, &alt);
    EXPECT_NEAR(lat, 35.6895, 1e-9);
    EXPECT_NEAR(lon, -139.6917, 1e-9);
    EXPECT_FLOAT_EQ(static_cast<float>(alt), -12.25f);
}

// The file's order is ID, position, comment, symbol, distance, display, height and radius, not the
// order of these members. In format 4 the position takes three fields, zone, easting and northing,
// so the later ones move along by one.
struct WaypointLineCase {
    const char* name;
    int coordinateFormat;
    std::string line;
    std::string id;
    std::string comment;
    double lat, lon;
    short smbl;
    double dst;
    short dspl;
    double alt;
    short rad;
};
void PrintTo(const WaypointLineCase& c, std::ostream* os) {
    *os << c.name;
}

class TextWaypointLine : public TextFormatTest,
                         public ::testing::WithParamInterface<WaypointLineCase> {};

TEST_P(TextWaypointLine, ReadsTheFieldsThereAre) {
    const WaypointLineCase& c = GetParam();
    PlorixFile d = Import(c.line + "\r\n", 2, c.coordinateFormat);
    ASSERT_EQ(d.waypointCount, 1);
    // Starting at 9 proves that the import writes the zeros expected where a position is missing
    // or unusable.
    double lat = 9, lon = 9, alt = 9;
    d.GetWaypointPosition(0, &lat, &lon, &alt);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), c.id.c_str());
    EXPECT_STREQ(d.GetWaypointComment(0, nullptr, 0), c.comment.c_str());
    EXPECT_NEAR(lat, c.lat, 1e-7);
    EXPECT_NEAR(lon, c.lon, 1e-7);
    EXPECT_EQ(d.GetWaypointSmbl(0), c.smbl);
    EXPECT_DOUBLE_EQ(d.GetWaypointDst(0), c.dst);
    EXPECT_EQ(d.GetWaypointDspl(0), c.dspl);
    EXPECT_DOUBLE_EQ(alt, c.alt);
    EXPECT_EQ(d.GetWaypointRad(0), c.rad);
}

// A missing display field gives 3, but one that is not a number gives 0. Half a position counts as
// none, while a bad UTM zone loses only the position and the comment and symbol are still read.
// Numbers too large for their type stop at its limit, 70000 at 32767, and texts are cut to 22
// characters for the ID and 62 for the comment.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextWaypointLine,
    ::testing::Values(
        WaypointLineCase{"OnlyId", 1, "ONLY", "ONLY", "", 0, 0, 0, 0, 3, 0, 0},
        WaypointLineCase{"NoLongitude", 1, "A,35.5", "A", "", 0, 0, 0, 0, 3, 0, 0},
        WaypointLineCase{"Position", 1, "A,35.5,139.25", "A", "", 35.5, 139.25, 0, 0, 3, 0, 0},
        WaypointLineCase{"AllWithRad", 1, "A,N35:30:00,W139:15:00,c,18,25.5,1,12.25,7", "A", "c",
                         35.5, -139.25, 18, 25.5, 1, 12.25, 7},
        WaypointLineCase{"DegreeMinuteForm", 2, "A,-35^30.000',139^15.000',c", "A", "c", -35.5,
                         139.25, 0, 0, 3, 0, 0},
        WaypointLineCase{"Utm", 4, "P,53S,500000.00,3873043.06,c,5", "P", "c", 35, 135, 5, 0, 3, 0,
                         0},
        WaypointLineCase{"UtmSouth", 4, "P,56H,500000.00,6248931.73", "P", "", -33.9, 153, 0, 0, 3,
                         0, 0},
        WaypointLineCase{"UtmBandWithBlank", 4, "P, 53S ,500000.00,3873043.06", "P", "", 35, 135, 0,
                         0, 3, 0, 0},
        WaypointLineCase{"UtmNoNorthing", 4, "P,53S,500000.00", "P", "", 0, 0, 0, 0, 3, 0, 0},
        WaypointLineCase{"UtmBadZone", 4, "P,99S,500000.00,3873043.06,c,5", "P", "c", 0, 0, 5, 0, 3,
                         0, 0},
        WaypointLineCase{"UtmEmptyZone", 4, "P,,500000.00,3873043.06,c", "P", "c", 0, 0, 0, 0, 3, 0,
                         0},
        WaypointLineCase{"LongTexts", 1,
                         "ID3456789012345678901234567890XYZ,1,2," + std::string(80, 'c'),
                         "ID34567890123456789012", std::string(62, 'c'), 1, 2, 0, 0, 3, 0, 0},
        WaypointLineCase{"OutOfRangeNumbers", 1, "A,1,2,c,70000,1e50,-99999,1,123456", "A", "c", 1,
                         2, 32767, std::numeric_limits<float>::max(), -32768, 1, 32767},
        WaypointLineCase{"NotNumbers", 1, "A,x,y,c,s,d,m,a,r", "A", "c", 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// Neither line ends the reading, so B is still found behind the blank one and takes index 1.
TEST_F(TextFormatTest, DatumAndBlankLinesTakeNoWaypoint) {
    PlorixFile d = Import("DATUM=WGS84\r\nA,1,2\r\n\r\nB,3,4\r\n", 2);
    ASSERT_EQ(d.waypointCount, 2);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), "A");
    EXPECT_STREQ(d.GetWaypointID(1, nullptr, 0), "B");
}

// Waypoints are replaced as a whole, so one new line leaves one waypoint out of three, while a
// track import adds to what is there: 2 + 1 = 3.
TEST_F(TextFormatTest, ImportsReplaceWaypointsAndAddTracks) {
    PlorixFile d = sample::Waypoints();
    const std::string path = dir.Path("in.txt");
    WriteFile(path, "NEW,1,2\r\n");
    ASSERT_EQ(d.ImportText(path.c_str(), 2, 1), 1);
    ASSERT_EQ(d.waypointCount, 1);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), "NEW");
    WriteFile(path, "DATUM=WGS84\r\n");
    ASSERT_EQ(d.ImportText(path.c_str(), 2, 1), 1);
    EXPECT_EQ(d.waypointCount, 1);  // a file without waypoints loses none

    PlorixFile t = sample::Tracks();
    ASSERT_EQ(t.ImportText(Fixture("track.txt").c_str(), 1, 1), 1);
    EXPECT_EQ(t.trackCount, 3);
}

// The text export accepts kind 3, returns 1 and leaves an empty file, where the Pro Atlas export
// returns 0 and creates none. The import likewise returns 1 and changes nothing.
TEST_F(TextFormatTest, RoutesHaveNoTextForm) {
    PlorixFile d = sample::Waypoints();
    d.AddRoute();
    const std::string out = dir.Path("routes.txt");
    ASSERT_EQ(d.ExportText(out.c_str(), 3, 1), 1);
    EXPECT_EQ(ReadFile(out), "");
    EXPECT_EQ(d.ImportText(Fixture("waypoints.txt").c_str(), 3, 1), 1);
    EXPECT_EQ(d.waypointCount, 3);
    EXPECT_EQ(d.routeCount, 1);
}

// An empty file counts as a failure and gives 0, although a file with nothing but a DATUM line
// gives 1. In both failed imports the waypoints stay.
TEST_F(TextFormatTest, FilesThatCannotBeOpenedOrWrittenGiveZero) {
    PlorixFile d = sample::Waypoints();
    EXPECT_EQ(d.ImportText(dir.Path("missing.txt").c_str(), 2, 1), 0);
    WriteFile(dir.Path("empty.txt"), "");
    EXPECT_EQ(d.ImportText(dir.Path("empty.txt").c_str(), 2, 1), 0);
    EXPECT_EQ(d.waypointCount, 3);
    EXPECT_EQ(d.ExportText(dir.Path("no/such/folder.txt").c_str(), 2, 1), 0);
}

}  // namespace
