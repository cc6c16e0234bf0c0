// Every export compared byte for byte with a file written by hand from the column layouts.
#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "PotPcx5Fixture.h"
#include "formats/Pcx5.h"
#include "formats/Pot.h"
#include "tests/support/TrackTimes.h"

using namespace potfixture;

namespace {

// Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
// so the file is complete when the function returns.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The Tokyo datum as the control gives it.
constexpr double kDA = 739.845, kDF = 0.00001003748, kDX = -128, kDY = 481, kDZ = 664;

// The kind selects what goes out: 1 tracks, 2 waypoints, 3 routes. The fill function loads
// matching data into an empty object; AddTracks serves both formats, while waypoints and routes
// have one filler for each format.
struct GoldenCase {
    const char* golden;
    int kind;
    void (*fill)(PlorixFile&);
};

class PotExport : public ::testing::TestWithParam<GoldenCase> {};

// The datum arguments end up in the head line, so the golden files are tied to the constants
// above.
TEST_P(PotExport, MatchesGolden) {
    TempDir dir;
    PlorixFile f;
    GetParam().fill(f);
    const std::string path = dir.File("out.pot");
    ASSERT_EQ(
        f.ExportPot(path.c_str(), GetParam().kind, "Tokyo", "Bessel_1841", kDA, kDF, kDX, kDY, kDZ),
        1);
    EXPECT_EQ(ReadFile(path), Golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PotExport,
                         ::testing::Values(GoldenCase{"tracks.pot", 1, AddTracks},
                                           GoldenCase{"waypoints.pot", 2, AddPotWaypoints},
                                           GoldenCase{"routes.pot", 3, AddPotRoutes}));

class Pcx5Export : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Pcx5Export, MatchesGolden) {
    TempDir dir;
    PlorixFile f;
    GetParam().fill(f);
    const std::string path = dir.File("out.pcx");
    ASSERT_EQ(
        f.ExportPcx5(path.c_str(), GetParam().kind, 116, "Tokyo", "Tokyo", kDA, kDF, kDX, kDY, kDZ),
        1);
    EXPECT_EQ(ReadFile(path), Golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pcx5Export,
                         ::testing::Values(GoldenCase{"tracks.trk", 1, AddTracks},
                                           GoldenCase{"waypoints.wpt", 2, AddPcx5Waypoints},
                                           GoldenCase{"routes.rte", 3, AddPcx5Routes}));

TEST(Export, OtherKindWritesTheHeadAlone) {
    TempDir dir;
    PlorixFile f;
    AddTracks(f);
    const std::string pot = dir.File("x.pot"), pcx = dir.File("x.trk");
    EXPECT_EQ(f.ExportPot(pot.c_str(), 7, "Tokyo", "Bessel_1841", kDA, kDF, kDX, kDY, kDZ), 1);
    EXPECT_EQ(ReadFile(pot), "Dat=Tokyo/Bessel_1841/739.845/0.00001003748/-128/481/664\r\n");
    EXPECT_EQ(f.ExportPcx5(pcx.c_str(), 0, 116, "Tokyo", "Tokyo", kDA, kDF, kDX, kDY, kDZ), 1);
    const std::string trk = Golden("tracks.trk");
    // The expected head is cut from the golden track file, which was compared with the same datum
    // arguments. The search finds the blank line before the column titles, and + 2 keeps the line
    // end that closes the head but not the blank line itself.
    EXPECT_EQ(ReadFile(pcx), trk.substr(0, trk.find("\r\n\r\nH  LATITUDE") + 2));
}

TEST(Export, UnwritableTargetAnswersZeroAndKeepsNothingHalfWritten) {
    TempDir dir;
    PlorixFile f;
    AddTracks(f);
    const std::string missing = dir.File("no/such/folder.pot");
    EXPECT_EQ(f.ExportPot(missing.c_str(), 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.ExportPcx5(missing.c_str(), 1, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.ExportPot(nullptr, 1, "", "", 0, 0, 0, 0, 0), 0);
}

TEST(Pcx5, RoutesPastTheHundredthRefuseTheExportAndKeepTheOldFile) {
    TempDir dir;
    PlorixFile f;
    // Route numbers start at 0, so a hundred routes end with "R  99". The next one would be number
    // 100, which FormatRouteHeader refuses, and the export then answers 0 with the earlier file
    // unchanged.
    for (int r = 0; r < 100; ++r) {
        f.AddRoute();
        f.InsertRouteWaypoint(r, 99999, "W", "", 1, 2, 0, 0, 0, 0);
    }
    const std::string path = dir.File("many.rte");
    ASSERT_EQ(f.ExportPcx5(path.c_str(), 3, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 1);
    const std::string hundred = ReadFile(path);
    EXPECT_NE(hundred.find("\r\nR  99  "), std::string::npos);
    size_t waypoints = 0;
    // The leading line break ties each match to the start of a line, so a "W" elsewhere in a line
    // is not counted.
    for (size_t at = hundred.find("\r\nW  "); at != std::string::npos;
         at = hundred.find("\r\nW  ", at + 1))
        ++waypoints;
    EXPECT_EQ(waypoints, 100u);

    f.AddRoute();
    f.InsertRouteWaypoint(100, 99999, "W", "", 1, 2, 0, 0, 0, 0);
    EXPECT_EQ(f.ExportPcx5(path.c_str(), 3, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ReadFile(path), hundred);
    // Tracks and waypoints of the same data still go out.
    EXPECT_EQ(f.ExportPcx5(dir.File("w.wpt").c_str(), 2, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0),
              1);
}

// A line that does not fit is dropped whole, not cut: the buffer comes back as an empty string.
// The track line below has 52 characters and needs 53 bytes with its terminator, so 20 are too few
// and 80 are enough. Its altitude of 123.5 is written as 00124.
TEST(Pcx5, FormattersLeaveNothingWhenTheBufferIsTooSmall) {
    PCX5 pcx5;
    char small[20] = "untouched";
    pcx5.FormatTrackPoint(35.5, -139.25, 123.5, 1221278706, small, sizeof small);
    EXPECT_STREQ(small, "");
    char big[80];
    pcx5.FormatTrackPoint(35.5, -139.25, 123.5, 1221278706, big, sizeof big);
    EXPECT_STREQ(big, "T  +35.5000000 -139.2500000 13-SEP-08 04:05:06 00124");
    char route[200] = "untouched";
    // There is ample room in this buffer; it is the route number 100 that is refused.
    pcx5.FormatRouteHeader(100, "R", route, sizeof route);
    EXPECT_STREQ(route, "");
}

}  // namespace

namespace {

// The date and time columns of a PCX5 line ("DD-MMM-YY HH:MM:SS" after the coordinates) read
// back as seconds since 1970, years 00-69 as 2000-2069.
int64_t DateTimeColumns(const std::string& line) {
    static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The columns are counted from the end, since the last 6 characters are a blank and the
    // five-column altitude, and the 18 before them are date and time. In a line of 52 characters
    // the date thus starts at 28. The line must come without its line end.
    const std::string date = line.substr(line.size() - 6 - 18, 18);
    struct tm t {};
    t.tm_mday = std::stoi(date.substr(0, 2));
    for (int m = 0; m < 12; ++m)
        if (date.compare(3, 3, kMonths[m]) == 0) t.tm_mon = m;
    const int yy = std::stoi(date.substr(7, 2));
    // tm_year counts from 1900, so "08" becomes 2008 and then 108, while "70" becomes 70.
    t.tm_year = (yy < 70 ? 2000 + yy : 1900 + yy) - 1900;
    t.tm_hour = std::stoi(date.substr(10, 2));
    t.tm_min = std::stoi(date.substr(13, 2));
    t.tm_sec = std::stoi(date.substr(16, 2));
    // timegm takes the fields as UTC; mktime would shift the result by the local time zone.
    return timegm(&t);
}

class Pcx5Times : public ::testing::TestWithParam<tracktimes::TimeCase> {};

TEST_P(Pcx5Times, AreWrittenExactlyOrRefused) {
    const tracktimes::TimeCase& c = GetParam();
    PCX5 pcx5;
    char line[128] = "untouched";
    // The formatter has to answer 1 exactly when the year fits the two-digit column. A refused
    // time leaves an empty line, and there is nothing further to compare. Times that a stored
    // point cannot hold stop after the check of the formatter alone.
    ASSERT_EQ(pcx5.FormatTrackPoint(35.5, 139.25, 10, c.utc, line, sizeof line),
              c.twoDigitYear ? 1 : 0);
    if (!c.twoDigitYear) {
        EXPECT_STREQ(line, "");
        return;
    }
    EXPECT_EQ(DateTimeColumns(line), c.utc) << line;
    if (!c.pointHolds) return;

    // Through the data object, in the column the track file gives it.
    TempDir dir;
    const std::string path = dir.File("t.trk");
    ASSERT_EQ(tracktimes::OnePoint(c.utc).ExportPcx5(path.c_str(), 1, 120, "WGS-84", "WGS-84", 0, 0,
                                                     0, 0, 0),
              1);
    const std::string text = ReadFile(path);
    const size_t at = text.find("\r\nT  ");
    ASSERT_NE(at, std::string::npos);
    // Skipping the two bytes of the line end first keeps the second search from finding the same
    // break again; the difference is the line's length without its own line end.
    const std::string point = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    // This equality also needs OnePoint to use the position and altitude given to the formatter
    // above.
    EXPECT_EQ(point, line);
    EXPECT_EQ(DateTimeColumns(point), c.utc);
}

INSTANTIATE_TEST_SUITE_P(Edges, Pcx5Times, ::testing::ValuesIn(tracktimes::Cases()),
                         tracktimes::Name);

// Values no export can express, as a damaged native file can bring them in.
struct Impossible {
    const char* name;
    double lat, lon, alt;
};

void PrintTo(const Impossible& c, std::ostream* os) {
    *os << c.name;
}

class ImpossibleNumbers : public ::testing::TestWithParam<Impossible> {};

// The bad values go into the last waypoint, the last point of the last track and a route, so each
// of the three kinds meets them. Waypoints and tracks have good records before the bad one, and
// still the export must leave the old content in place instead of a file that stops halfway.
TEST_P(ImpossibleNumbers, AreRefusedAndTheOldFileStays) {
    const Impossible& c = GetParam();
    PlorixFile f;
    f.SetWaypointCount(2);
    f.SetWaypoint(0, "GOOD", "", 35.5, 139.25, 10, 0, 0, 0, 0);
    f.SetWaypoint(1, "BAD", "", c.lat, c.lon, c.alt, 0, 0, 0, 0);
    AddTracks(f);
    const int t = f.trackCount - 1;
    const int i = f.GetTrackDataCount(t) - 1;
    f.SetTrackPosition(t, i, 1, c.lat, c.lon, c.alt);
    f.AddRoute();
    f.InsertRouteWaypoint(0, 99999, "BAD", "", c.lat, c.lon, c.alt, 0, 0, 0);

    TempDir dir;
    for (int kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        const std::string pot = dir.File("old.pot"), pcx = dir.File("old.pcx");
        // Both targets are filled anew for each kind, so a file damaged in one round cannot hide
        // in the next.
        WriteText(pot, "old");
        WriteText(pcx, "old");
        EXPECT_EQ(f.ExportPot(pot.c_str(), kind, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(f.ExportPcx5(pcx.c_str(), kind, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(ReadFile(pot), "old");
        EXPECT_EQ(ReadFile(pcx), "old");
    }

    // The line formatters answer 0 for that point and leave an empty line.
    char line[1024] = "untouched";
    EXPECT_EQ(POT(POT::kTrackPoint, c.lat, c.lon, c.alt, 0, 0, 1, 0, nullptr)
                  .FormatTrackPoint(line, sizeof line),
              0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(POT(POT::kWaypoint, c.lat, c.lon, c.alt, 0, 0, POT::kNoAddress, 0, "BAD:")
                  .FormatWaypoint(line, sizeof line),
              0);
    PCX5 pcx5;
    EXPECT_EQ(pcx5.FormatTrackPoint(c.lat, c.lon, c.alt, 0, line, sizeof line), 0);
    EXPECT_EQ(pcx5.FormatWaypoint("BAD", "", c.lat, c.lon, c.alt, 0, 0, 0, line, sizeof line), 0);
    EXPECT_EQ(pcx5.FormatRouteWaypoint("BAD", "", c.lat, c.lon, c.alt, 0, 0, line, sizeof line), 0);
    EXPECT_STREQ(line, "");
}

// Together with the edge test below these fix the limits: latitude 90 and longitude 180 either
// way, altitude -9999 to 99999, ends included. 100000 and -10000 both need six characters where
// the column has five. Comparisons with NaN are false, so a check that merely asks whether a value
// lies outside the range would let NaN pass; it has to ask whether the value lies inside.
INSTANTIATE_TEST_SUITE_P(
    Values, ImpossibleNumbers,
    ::testing::Values(Impossible{"HugeLatitudeAndAltitude", -4.3e42, 139, 3e12},
                      Impossible{"LatitudeFarOffAndNoLongitude", 1e20, NAN, 0},
                      Impossible{"InfiniteLongitude", 35, -INFINITY, 0},
                      Impossible{"NoAltitude", 35, 139, NAN},
                      Impossible{"LatitudePastThePole", 90.0001, 139, 0},
                      Impossible{"LongitudePastTheDateLine", 35, 180.0001, 0},
                      Impossible{"AltitudePastTheColumn", 35, 139, 100000},
                      Impossible{"DepthPastTheColumn", 35, 139, -10000}),
    [](const ::testing::TestParamInfo<Impossible>& info) { return info.param.name; });

TEST(Export, EdgesOfTheColumnsAreWritten) {
    // The last values the columns hold still go out.
    PlorixFile f;
    f.SetWaypointCount(2);
    f.SetWaypoint(0, "N", "", 90, 180, 99999, 0, 0, 0, 0);
    f.SetWaypoint(1, "S", "", -90, -180, -9999, 0, 0, 0, 0);
    TempDir dir;
    const std::string pot = dir.File("edge.pot"), pcx = dir.File("edge.wpt");
    ASSERT_EQ(f.ExportPot(pot.c_str(), 2, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(f.ExportPcx5(pcx.c_str(), 2, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 1);
    EXPECT_NE(ReadFile(pot).find("ido=-90'00'00'0/kei=-180'00'00'0/altitude=-9999"),
              std::string::npos);
    // The waypoint line carries a date column too, filled here with second 0 of Unix time.
    EXPECT_NE(ReadFile(pcx).find("+90.0000000 +180.0000000 01-JAN-70 00:00:00 99999"),
              std::string::npos);
}

}  // namespace
