// Pro Atlas track logs and waypoint lists: the written layout, the lines read, times in the
// data's own zone, and files that are damaged or are not Pro Atlas files at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "SampleData.h"
#include "tests/support/FormatFiles.h"

namespace {

using formatfiles::Fixture;
using formatfiles::ReadFile;
using formatfiles::TempDir;
using formatfiles::WriteFile;

// A hundredth of an arc-second: what the hemisphere form keeps.
constexpr double kHundredthSecond = 0.01 / 3600 + 1e-12;

// googletest builds a new fixture object for each test and each parameter, so every one starts
// with an empty folder of its own.
class ProAtlasTest : public ::testing::Test {
  protected:
    // The data in Japan's zone after importing `text` as the given kind.
    PlorixFile Import(const std::string& text, int kind, int* result = nullptr) {
        // The name is the same on each call, so a test that imports in a loop overwrites its
        // earlier input.
        WriteFile(dir.Path("in.txt"), text);
        PlorixFile d;
        // The zone must be set before the import, which turns local times into UTC with it. It
        // counts seconds to add to local time: 12:34:56 in Japan plus -32400 s is 03:34:56 UTC.
        d.timeZone = sample::kJapan;
        const int r = d.ImportProAtlas(dir.Path("in.txt").c_str(), kind);
        if (result) *result = r;
        return d;
    }
    TempDir dir;
};

// Whole files are compared byte for byte, so a changed blank, digit or line end fails here.
TEST_F(ProAtlasTest, ExportsTheGoldenTrackLogAndWaypointList) {
    const std::string log = dir.Path("out.log"), csv = dir.Path("out.csv");
    ASSERT_EQ(sample::Tracks().ExportProAtlas(log.c_str(), 1), 1);
    EXPECT_EQ(ReadFile(log), ReadFile(Fixture("track.log")));
    ASSERT_EQ(sample::Waypoints().ExportProAtlas(csv.c_str(), 2), 1);
    EXPECT_EQ(ReadFile(csv), ReadFile(Fixture("waypoints.csv")));
}

TEST_F(ProAtlasTest, GoldenWaypointListReadsBackWithItsHemispheres) {
    PlorixFile d;
    ASSERT_EQ(d.ImportProAtlas(Fixture("waypoints.csv").c_str(), 2), 1);
    const PlorixFile want = sample::Waypoints();
    ASSERT_EQ(d.waypointCount, want.waypointCount);
    for (int i = 0; i < d.waypointCount; ++i) {
        // `alt` starts at 1 so that the check for 0 proves the import wrote it. The sample heights
        // 12.25 and -5 are not compared, because the list does not bring them back.
        double lat = 0, lon = 0, alt = 1, wantLat = 0, wantLon = 0;
        d.GetWaypointPosition(i, &lat, &lon, &alt);
        want.GetWaypointPosition(i, &wantLat, &wantLon, nullptr);
        EXPECT_NEAR(lat, wantLat, 1e-9) << i;
        EXPECT_NEAR(lon, wantLon, 1e-9) << i;
        EXPECT_EQ(alt, 0);
        EXPECT_STREQ(d.GetWaypointID(i, nullptr, 0), want.GetWaypointID(i, nullptr, 0));
        EXPECT_STREQ(d.GetWaypointComment(i, nullptr, 0), want.GetWaypointComment(i, nullptr, 0));
        // Display, symbol and radius come back as fixed values whatever was exported: the first
        // sample waypoint goes out with 1, 18 and 7 and returns with 3, 0 and 0.
        EXPECT_EQ(d.GetWaypointDspl(i), 3);
        EXPECT_EQ(d.GetWaypointSmbl(i), 0);
        EXPECT_EQ(d.GetWaypointRad(i), 0);
    }
}

// The log keeps neither track nor leg borders: the sample's tracks of three and one points, with
// legs 1, 1, 2 and 1, return as four points in leg 1.
TEST_F(ProAtlasTest, GoldenTrackLogReadsBackAsOneTrackOfOneLeg) {
    PlorixFile d;
    d.timeZone = sample::kJapan;
    ASSERT_EQ(d.ImportProAtlas(Fixture("track.log").c_str(), 1), 1);
    ASSERT_EQ(d.trackCount, 1);
    EXPECT_STREQ(d.GetTrackName(0, nullptr, 0), "PA TRACK");
    ASSERT_EQ(d.GetTrackDataCount(0), 4);
    EXPECT_EQ(d.GetTrackSegmentCount(0), 1);
    EXPECT_EQ(d.GetTrackSegmentDataCount(0, 1), 4);
    const double lats[] = {35.6895, -33.8666666667, 0, 1.5};
    const double lons[] = {139.6917, 151.2, -0.5, 2.25};
    for (int i = 0; i < 4; ++i) {
        double lat = 0, lon = 0, alt = 1;
        d.GetTrackPosition(0, i, &lat, &lon, &alt);
        // Positions are written to a hundredth of an arc-second, about 2.8e-6 degree, so an exact
        // comparison would fail for values that do not fall on that grid.
        EXPECT_NEAR(lat, lats[i], kHundredthSecond) << i;
        EXPECT_NEAR(lon, lons[i], kHundredthSecond) << i;
        EXPECT_EQ(alt, 0);
    }
    EXPECT_EQ(sample::StoredTime(d, 0, 0), sample::kApril2003);
    EXPECT_EQ(sample::StoredTime(d, 0, 2), sample::kJanuary2040);
    // Points written without a time come back with the consecutive seconds they were given.
    EXPECT_EQ(sample::StoredTime(d, 0, 3) - sample::StoredTime(d, 0, 1), 2);
    // Distances are not in the file, so a positive value shows that the import worked them out
    // from the positions.
    EXPECT_GT(d.GetTrackDistance(0, 0, 3), 0);
}

// No time is set on these points, yet each line of the log needs one, so the export makes them up
// one second apart. The first, 15:00:00 on 31 March, is midnight of 1 April in Japan.
TEST_F(ProAtlasTest, PointsWithoutTimeGetConsecutiveSecondsFrom1995) {
    PlorixFile d;
    d.timeZone = 0;
    d.AddTrack(1);
    d.SetTrackDataCount(0, 3);
    for (int i = 0; i < 3; ++i) d.SetTrackPosition(0, i, 1, 10, 20, 0);
    const std::string log = dir.Path("out.log");
    ASSERT_EQ(d.ExportProAtlas(log.c_str(), 1), 1);
    EXPECT_EQ(ReadFile(log),
              "95/03/31 15:00:00 N10:00:00.00 E20:00:00.00\r\n"
              "95/03/31 15:00:01 N10:00:00.00 E20:00:00.00\r\n"
              "95/03/31 15:00:02 N10:00:00.00 E20:00:00.00\r\n");
}

// One line of a track log without its line end, which the test adds, and the position in degrees
// expected from it.
struct TrackLineCase {
    const char* line;
    double lat, lon;
    int64_t utc;  // seconds since 1970, or -1 for a point without a recorded time
};
// googletest finds this overload through the argument's type and shows the line itself in its
// messages instead of the bytes of the struct.
void PrintTo(const TrackLineCase& c, std::ostream* os) {
    *os << c.line;
}

class ProAtlasTrackLine : public ProAtlasTest,
                          public ::testing::WithParamInterface<TrackLineCase> {};

TEST_P(ProAtlasTrackLine, ReadsDateTimeAndPosition) {
    const TrackLineCase& c = GetParam();
    // A line with an unusable date still has to give one track with one point, so the counts are
    // checked for all cases and only the expected time differs.
    PlorixFile d = Import(std::string(c.line) + "\r\n", 1);
    ASSERT_EQ(d.trackCount, 1);
    ASSERT_EQ(d.GetTrackDataCount(0), 1);
    double lat = 0, lon = 0, alt = 0;
    d.GetTrackPosition(0, 0, &lat, &lon, &alt);
    EXPECT_NEAR(lat, c.lat, 1e-9);
    EXPECT_NEAR(lon, c.lon, 1e-9);
    const int64_t stored = sample::StoredTime(d, 0, 0);
    // A time that cannot be used is stored as 0. Others are shifted to the receiver's base:
    // 1049513696 - 631065600 = 418448096. The result may be negative, as for 1975, which is a real
    // time. Two-digit years fall on both sides of 2000: 75 is 1975, while 69 is 2069.
    EXPECT_EQ(stored, c.utc < 0 ? 0 : c.utc - PlorixFile::kGarminEpoch);
}

// Local times in Japan (UTC + 9 hours).
INSTANTIATE_TEST_SUITE_P(
    Lines, ProAtlasTrackLine,
    ::testing::Values(
        TrackLineCase{"03/04/05 12:34:56 N35:41:22.20 E139:41:30.12", 35.6895, 139.6917,
                      1049513696},
        TrackLineCase{"75/01/02 00:00:00 N1:00:00 E2:00:00", 1, 2, 157820400},
        TrackLineCase{"69/12/31 23:59:59 N1 E2", 1, 2, -1},  // 2069: beyond the time base
        TrackLineCase{"38/01/19 12:14:07 N1 E2", 1, 2, 2147483647},
        TrackLineCase{"03/04/05 12:34:56 S33:52:00.00 W70:36:00", -33.8666666666667, -70.6,
                      1049513696},
        TrackLineCase{"03/04/05,12:34:56,N35:41:22.20,E139:41:30.12", 35.6895, 139.6917,
                      1049513696},
        TrackLineCase{"03/04/05\t12:34:56\tN1\tE2", 1, 2, 1049513696},
        TrackLineCase{"03/04/05 ,  12:34:56\t N1 , E2", 1, 2, 1049513696},
        TrackLineCase{"03/02/29 12:00:00 N1 E2", 1, 2, -1},  // 2003 has no 29 February
        TrackLineCase{"04/02/29 09:00:00 N1 E2", 1, 2, 1078012800},
        TrackLineCase{"03/13/01 12:00:00 N1 E2", 1, 2, -1},
        TrackLineCase{"03/04/05 24:00:00 N1 E2", 1, 2, -1},
        TrackLineCase{"3/4/5 1:2:3 N1 E2", 1, 2, -1}, TrackLineCase{"0 0 N1 E2", 1, 2, -1},
        TrackLineCase{"xx yy N1 E2", 1, 2, -1}));

// The conversion must depend on the data's timeZone alone. Code that used the C library's local
// time would pass on a machine set to Japan and fail in the other zones of this loop.
TEST_F(ProAtlasTest, ImportAndExportUseTheDataZoneWhateverTheSystemZone) {
    for (const char* zone : {"Asia/Tokyo", "America/New_York", "UTC", "Pacific/Chatham"}) {
        // The zone has to stay in force for both the import and the export, so the object lives
        // until the end of the loop body.
        formatfiles::ScopedTimeZone tz(zone);
        PlorixFile d = Import("03/04/05 12:34:56 N35:41:22.20 E139:41:30.12\r\n", 1);
        ASSERT_EQ(d.GetTrackDataCount(0), 1) << zone;
        EXPECT_EQ(d.GetTrackTime(0, 0), 1049513696) << zone;
        const std::string log = dir.Path("out.log");
        ASSERT_EQ(d.ExportProAtlas(log.c_str(), 1), 1);
        // Import subtracts nine hours and export adds them again, so the line must return
        // unchanged to the last byte.
        EXPECT_EQ(ReadFile(log), "03/04/05 12:34:56 N35:41:22.20 E139:41:30.12\r\n") << zone;
    }
}

struct MalformedCase {
    // Used as the test's name suffix, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    std::string text;
    // What the import returns. A damaged file still gives 1, even if its first line is the bad
    // one; the empty file gives 0.
    int result;
    int points;  // -1: no track is added
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class ProAtlasMalformed : public ProAtlasTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(ProAtlasMalformed, KeepsThePointsBeforeTheFault) {
    const MalformedCase& c = GetParam();
    // -1 is neither of the expected results, so a match shows that the import's own value was
    // stored.
    int result = -1;
    PlorixFile d = Import(c.text, 1, &result);
    EXPECT_EQ(result, c.result);
    // When no point comes before the fault, no track may be added at all, not even an empty one.
    if (c.points < 0) {
        EXPECT_EQ(d.trackCount, 0);
    } else {
        ASSERT_EQ(d.trackCount, 1);
        EXPECT_EQ(d.GetTrackDataCount(0), c.points);
        EXPECT_EQ(d.GetTrackSegmentCount(0), 1);
    }
}

// The line includes its CR LF, so cases can join copies directly. The last case cuts those two
// bytes off to get a file that ends in the middle of a line.
const std::string kGood = "03/04/05 12:34:56 N35:41:22.20 E139:41:30.12\r\n";

// Reading stops at the first bad line instead of skipping it: in ThirdLineShort the good fourth
// line is not counted, which leaves two points. The binary case passes its length of 7 because the
// text holds a zero byte, where a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, ProAtlasMalformed,
    ::testing::Values(
        MalformedCase{"ThirdLineShort", kGood + kGood + "03/04/05 12:34:56 N35\r\n" + kGood, 1, 2},
        MalformedCase{"FirstLineShort", "03/04/05 12:34:56\r\n" + kGood, 1, -1},
        MalformedCase{"BlankLine", kGood + "\r\n" + kGood, 1, 1},
        MalformedCase{"OverLongLine", kGood + std::string(1100, '7') + "\r\n" + kGood, 1, 1},
        MalformedCase{"BinaryBytes", kGood + std::string("\x81\x00\xff,,\t ", 7) + "\r\n", 1, 1},
        MalformedCase{"Empty", "", 0, -1},
        MalformedCase{"LastLineWithoutLineEnd", kGood + kGood.substr(0, kGood.size() - 2), 1, 2}),
    [](const auto& info) { return info.param.name; });

struct WaypointLineCase {
    const char* line;
    const char* id;
    const char* comment;
    double lat, lon;
};
void PrintTo(const WaypointLineCase& c, std::ostream* os) {
    *os << c.line;
}

class ProAtlasWaypointLine : public ProAtlasTest,
                             public ::testing::WithParamInterface<WaypointLineCase> {};

TEST_P(ProAtlasWaypointLine, ReadsIdPositionAndComment) {
    const WaypointLineCase& c = GetParam();
    PlorixFile d = Import(std::string(c.line) + "\r\n", 2);
    ASSERT_EQ(d.waypointCount, 1);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), c.id);
    EXPECT_STREQ(d.GetWaypointComment(0, nullptr, 0), c.comment);
    // Both start at 1 because some cases expect 0, which would otherwise pass even if nothing were
    // written.
    double lat = 1, lon = 1;
    d.GetWaypointPosition(0, &lat, &lon, nullptr);
    EXPECT_NEAR(lat, c.lat, 1e-9);
    EXPECT_NEAR(lon, c.lon, 1e-9);
    EXPECT_EQ(d.GetWaypointDspl(0), 3);
}

// Degrees and minutes are joined by slashes: 35/30/00000 is 35 + 30/60 = 35.5, and a minus sign
// covers the minutes too, so -33/30/00000 is -33.5. Commas and tabs both separate fields, and a
// comma does so even between quotes, as the third case shows. An ID is cut to 22 characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProAtlasWaypointLine,
    ::testing::Values(
        WaypointLineCase{"\"CAMP\",\"35/30/00000\",\"139/15/00000\",1,0,\"a\",\"b\",\"lake\"",
                         "CAMP", "lake", 35.5, 139.25},
        // Empty and one-byte fields give empty texts and read nothing beyond them.
        WaypointLineCase{",\"35/30/00000\",\"139/15/00000\",1,0,,,\"", "", "", 35.5, 139.25},
        WaypointLineCase{"\",\",\",1,0,,,\"a", "", "a", 0, 0},
        WaypointLineCase{"\"\",\"\",\"\",,,,,\"\"", "", "", 0, 0},
        // Without quotes nothing of the text is lost.
        WaypointLineCase{"ABC,35/30/00000,139/15/00000,1,0,x,y,note", "ABC", "note", 35.5, 139.25},
        WaypointLineCase{"\"T\"\t\"-33/30/00000\"\t\"-70/36/00000\"\t1\t0\tx\ty\t\"tab\"", "T",
                         "tab", -33.5, -70.6},
        WaypointLineCase{"\"A23456789012345678901234567890\",\"1/00/00000\",\"2/00/00000\",1,0,"
                         "x,y,\"c\"",
                         "A234567890123456789012", "c", 1, 2}));

// Unlike a track log, a list is read on past bad lines, so B is found after two of them. C ends in
// a comma with nothing behind it, which does not count as an eighth field; B's empty pair of
// quotes does.
TEST_F(ProAtlasTest, WaypointLinesWithoutEightFieldsArePassedOver) {
    PlorixFile d = Import(
        "\"A\",\"1/00/00000\",\"2/00/00000\",1,0,\"x\",\"y\"\r\n"
        "garbage\r\n"
        "\"B\",\"3/00/00000\",\"4/00/00000\",1,0,\"x\",\"y\",\"\"\r\n"
        "\"C\",\"5/00/00000\",\"6/00/00000\",1,0,\"x\",\"y\",\r\n",
        2);
    ASSERT_EQ(d.waypointCount, 1);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), "B");
}

// The import returns 1 in both halves, so a caller cannot tell from the result whether waypoints
// were replaced. The old ones go only once a usable line has been found.
TEST_F(ProAtlasTest, WaypointImportReplacesWaypointsOnlyWhenTheFileHoldsSome) {
    PlorixFile d = sample::Waypoints();
    const std::string path = dir.Path("in.csv");
    WriteFile(path, "03/04/05 12:34:56 N35:41:22.20 E139:41:30.12\r\n");
    EXPECT_EQ(d.ImportProAtlas(path.c_str(), 2), 1);
    EXPECT_EQ(d.waypointCount, 3);  // a track log picked by mistake loses nothing
    WriteFile(path, "\"NEW\",\"1/00/00000\",\"2/00/00000\",1,0,\"x\",\"y\",\"\"\r\n");
    EXPECT_EQ(d.ImportProAtlas(path.c_str(), 2), 1);
    ASSERT_EQ(d.waypointCount, 1);
    EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), "NEW");
}

// The new track goes behind the two existing ones, at index 2, and the first keeps its three
// points.
TEST_F(ProAtlasTest, TrackImportAddsATrack) {
    PlorixFile d = sample::Tracks();
    ASSERT_EQ(d.ImportProAtlas(Fixture("track.log").c_str(), 1), 1);
    ASSERT_EQ(d.trackCount, 3);
    EXPECT_STREQ(d.GetTrackName(2, nullptr, 0), "PA TRACK");
    EXPECT_EQ(d.GetTrackDataCount(0), 3);
}

// For kind 3 the directions differ: the export returns 0 and creates no file, while the import
// returns 1 and leaves waypoints, routes and tracks as they were.
TEST_F(ProAtlasTest, RoutesHaveNoProAtlasForm) {
    PlorixFile d = sample::Waypoints();
    d.AddRoute();
    const std::string out = dir.Path("routes.csv");
    EXPECT_EQ(d.ExportProAtlas(out.c_str(), 3), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(d.ImportProAtlas(Fixture("waypoints.csv").c_str(), 3), 1);
    EXPECT_EQ(d.waypointCount, 3);
    EXPECT_EQ(d.routeCount, 1);
    EXPECT_EQ(d.trackCount, 0);
}

// A failed import must leave the three waypoints in place. The export does not create missing
// folders, and a null path is answered with 0 in both directions.
TEST_F(ProAtlasTest, FilesThatCannotBeOpenedOrWrittenGiveZero) {
    PlorixFile d = sample::Waypoints();
    EXPECT_EQ(d.ImportProAtlas(dir.Path("missing.csv").c_str(), 2), 0);
    EXPECT_EQ(d.ImportProAtlas(dir.Path("").c_str(), 2), 0);  // a folder
    EXPECT_EQ(d.waypointCount, 3);
    EXPECT_EQ(d.ExportProAtlas(dir.Path("no/such/folder.csv").c_str(), 2), 0);
    EXPECT_EQ(d.ImportProAtlas(nullptr, 2), 0);
    EXPECT_EQ(d.ExportProAtlas(nullptr, 2), 0);
}

}  // namespace
