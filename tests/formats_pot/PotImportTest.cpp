/*
 * Checks how POT text is read, both as whole files and as single records. Data takes one of two
 * ways in: RoundTrip exports a filled PlorixFile to a temporary file and imports that into a fresh
 * object, while other tests write the text by hand and import it, sometimes into an object that
 * already holds data. The kind passed along selects tracks (1), waypoints (2) or routes (3), and
 * must be the same for export and import. The record tests skip the file and drive POT directly,
 * including its handling of times at the edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "PotPcx5Fixture.h"
#include "formats/Pot.h"
#include "tests/support/TrackTimes.h"

using namespace potfixture;

namespace {

// Angles are written to a tenth of an arc-second.
constexpr double kAngleStep = 0.1 / 3600;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Exports `kind` of `src` as POT and imports that file into a fresh object.
PlorixFile RoundTrip(PlorixFile src, int kind) {
    TempDir dir;
    const std::string path = dir.File("round.pot");
    // EXPECT is needed here, as the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(src.ExportPot(path.c_str(), kind, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 1);
    PlorixFile back;
    EXPECT_EQ(back.ImportPot(path.c_str(), kind), 1);
    return back;
}

TEST(PotImport, TracksComeBackAsOneTrackWithTheExportedLegs) {
    PlorixFile src;
    AddTracks(src);
    const PlorixFile back = RoundTrip(src, 1);
    ASSERT_EQ(back.trackCount, 1);
    EXPECT_STREQ(back.GetTrackName(0, nullptr, 0), "POT TRACK");
    ASSERT_EQ(back.GetTrackDataCount(0), 4);
    EXPECT_EQ(back.GetTrackSegmentCount(0), 3);  // every leg of every track is a leg
    // Maps each imported point to its source: the single point of the second track follows the
    // first track's points and opens leg 3.
    const struct {
        int srcTrack, srcPoint;
        short leg;
    } order[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {1, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        double lat, lon, alt, blat, blon, balt;
        src.GetTrackPosition(order[i].srcTrack, order[i].srcPoint, &lat, &lon, &alt);
        back.GetTrackPosition(0, i, &blat, &blon, &balt);
        EXPECT_NEAR(blat, lat, kAngleStep) << i;
        EXPECT_NEAR(blon, lon, kAngleStep) << i;
        // Altitudes go out as whole numbers cut toward zero, unlike the PCX5 lines, where 123.5
        // becomes 124.
        EXPECT_EQ(balt, std::trunc(alt)) << i;
        EXPECT_EQ(back.GetTrackTime(0, i), src.GetTrackTime(order[i].srcTrack, order[i].srcPoint));
    }
    int first = -1, last = -1;
    ASSERT_EQ(back.GetTrackSegmentRange(0, 2, &first, &last), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    EXPECT_GT(back.GetTrackDistance(0, 0, 1), 900);  // distances were recomputed
}

TEST(PotImport, AnglesBelowOneDegreeKeepTheirSign) {
    // London lies just west of Greenwich.
    PlorixFile src;
    src.SetWaypointCount(1);
    // -0.12 degrees is written as -00'07'12'0. An integer degree of -0 is just 0, so the sign has
    // to be taken from the text; otherwise the point would land east of Greenwich at +0.12.
    src.SetWaypoint(0, "LON", "", 51.5, -0.12, 0, 0, 0, 0, 0);
    const PlorixFile back = RoundTrip(src, 2);
    double lat, lon, alt;
    ASSERT_EQ(back.GetWaypointPosition(0, &lat, &lon, &alt), 1);
    EXPECT_NEAR(lon, -0.12, kAngleStep);
    EXPECT_NEAR(lat, 51.5, kAngleStep);
}

TEST(PotImport, WaypointsReadBackAsWritten) {
    PlorixFile src;
    AddPotWaypoints(src);
    const PlorixFile back = RoundTrip(src, 2);
    ASSERT_EQ(back.waypointCount, 2);
    EXPECT_STREQ(back.GetWaypointID(0, nullptr, 0), "CAMPSITE");
    EXPECT_STREQ(back.GetWaypointComment(0, nullptr, 0), "lake");
    EXPECT_EQ(back.GetWaypointRad(0), 50);
    EXPECT_STREQ(back.GetWaypointID(1, nullptr, 0), "");
    EXPECT_STREQ(back.GetWaypointComment(1, nullptr, 0), "");
}

TEST(PotImport, FileWithoutWaypointsKeepsTheWaypointsHeld) {
    TempDir dir;
    PlorixFile f;
    AddPotWaypoints(f);
    const std::string path = dir.File("only-tracks.pot");
    // With an empty tex and an address this line is a track point. The waypoint import finds
    // nothing to take, yet answers 1 and leaves the held list as it was.
    WriteText(path, "ORD=POI/tex=/ido=035'30'00'0/kei=139'15'00'0/alt=00010/adr=1\r\n");
    EXPECT_EQ(f.ImportPot(path.c_str(), 2), 1);
    EXPECT_EQ(f.waypointCount, 2);
}

// A route runs as long as the address stays the same. The addresses 1, 1, 2, 1 give three routes,
// since the return to 1 does not rejoin the first. They are appended, and their names count the
// routes already held, so the first new one is ROUTE-03.
TEST(PotImport, AddressChangesStartRoutes) {
    TempDir dir;
    const std::string path = dir.File("r.pot");
    WriteText(path,
              "ORD=POI/tex=A:a/ido=001'00'00'0/kei=002'00'00'0/adr=1\r\n"
              "ORD=POI/tex=B:b/ido=001'00'00'0/kei=002'00'00'0/adr=1\r\n"
              "ORD=POI/tex=C:c/ido=001'00'00'0/kei=002'00'00'0/adr=2\r\n"
              "ORD=POI/tex=D:d/ido=001'00'00'0/kei=002'00'00'0/adr=1\r\n");
    PlorixFile f;
    AddPotRoutes(f);  // two routes already held
    ASSERT_EQ(f.ImportPot(path.c_str(), 3), 1);
    ASSERT_EQ(f.routeCount, 5);
    const int counts[] = {2, 1, 1};
    const char* names[] = {"ROUTE-03", "ROUTE-04", "ROUTE-05"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(f.GetRouteWaypointCount(r + 2), counts[r]);
        EXPECT_STREQ(f.GetRouteName(r + 2, nullptr, 0), names[r]);
    }
    EXPECT_STREQ(f.GetRouteWaypointID(2, 1, nullptr, 0), "B");
    EXPECT_STREQ(f.GetRouteName(0, nullptr, 0), "R1");
}

// The export has to change the address between routes, or the reader would join these two into
// one.
TEST(PotImport, RouteRoundTrip) {
    PlorixFile src;
    AddPotRoutes(src);
    const PlorixFile back = RoundTrip(src, 3);
    ASSERT_EQ(back.routeCount, 2);
    EXPECT_EQ(back.GetRouteWaypointCount(0), 2);
    EXPECT_EQ(back.GetRouteWaypointCount(1), 1);
    EXPECT_STREQ(back.GetRouteWaypointID(0, 0, nullptr, 0), "A1");
    EXPECT_STREQ(back.GetRouteWaypointComment(0, 0, nullptr, 0), "first");
}

TEST(PotImport, EmptyAndUnreadableFilesAnswerZero) {
    TempDir dir;
    PlorixFile f;
    EXPECT_EQ(f.ImportPot(dir.File("missing.pot").c_str(), 1), 0);
    const std::string empty = dir.File("empty.pot");
    WriteText(empty, "");
    EXPECT_EQ(f.ImportPot(empty.c_str(), 1), 0);
    EXPECT_EQ(f.trackCount, 0);
}

TEST(PotImport, LastLineWithoutLineFeedIsRead) {
    TempDir dir;
    const std::string path = dir.File("one.pot");
    // A reader that hands over a line when it meets a line feed would lose this one.
    WriteText(path, "ORD=POI/tex=ONE:x/ido=001'00'00'0/kei=002'00'00'0/altitude=00005");
    PlorixFile f;
    ASSERT_EQ(f.ImportPot(path.c_str(), 2), 1);
    ASSERT_EQ(f.waypointCount, 1);
    EXPECT_STREQ(f.GetWaypointID(0, nullptr, 0), "ONE");
}

// A date or time that cannot be read drops the whole line; the point is not kept with a made-up
// time. The import still answers 1. The surviving point is known by its latitude 0, since the
// dropped lines with a position have 1.
TEST(PotImport, MalformedLinesAreSkipped) {
    TempDir dir;
    const std::string path = dir.File("bad.pot");
    WriteText(
        path,
        "short\r\n"
        "ORD=POI/tex=/ido=001'00'00'0/kei=002'00'00'0/pdate=31-FEB-09/ptime=01:02:03/adr=1\r\n"
        "ORD=POI/tex=/ido=001'00'00'0/kei=002'00'00'0/pdate=5-jan-09/adr=1\r\n"
        "ORD=POI/tex=/ido=001'00'00'0/kei=002'00'00'0/ptime=1:2/adr=1\r\n"
        "ORD=POI/tex=/ido=''''''/kei=/alt==/adr=1\r\n"  // no numbers: reads as 0
        "=/=/=/=/=/=/=/=/=/=/\r\n"
        // 2060 lies past what a receiver's 32-bit time holds.
        "ORD=POI/tex=/ido=001'00'00'0/pdate=01-jan-60/ptime=00:00:00/adr=1\r\n" +
            std::string(5000, 'x') + "\r\n");
    PlorixFile f;
    ASSERT_EQ(f.ImportPot(path.c_str(), 1), 1);
    ASSERT_EQ(f.trackCount, 1);
    ASSERT_EQ(f.GetTrackDataCount(0), 1);  // only the line without a date
    double lat, lon, alt;
    f.GetTrackPosition(0, 0, &lat, &lon, &alt);
    EXPECT_EQ(lat, 0);
}

struct ParseCase {
    const char* line;
    int kind;
    double lat, lon, alt;
    int64_t time;
    bool timeValid;
};

// The kind follows from the fields: an address with an empty or absent tex is a track point (1),
// tex without an address a waypoint (2), both together a route point (3), anything else 0. An
// unknown month such as XYZ reads as January, year 85 as 1985 and 50 as 2050. An impossible day
// clears timeValid but the position is still read.
TEST(PotRecord, ParsesFields) {
    const ParseCase cases[] = {
        {"ORD=POI/tex=/ido=035'30'00'0/kei=-139'15'00'0/alt=00010/pdate=05-jan-09/ptime=12:34:56/"
         "adr=3",
         1, 35.5, -139.25, 10, 1231158896, true},
        {"ORD=POI/ido=000'00'00'0/pdate=05-XYZ-85/adr=1", 1, 0, 0, 0, 473731200, true},
        {"ORD=POI/ido=000'00'00'0/pdate=01-jan-50/adr=1", 1, 0, 0, 0, 2524608000, true},
        {"ORD=POI/tex=A:b/IDO=001'30'00'0/KEI=-00'30'00'0/ALTITUDE=-5", 2, 1.5, -0.5, -5, 0, true},
        {"ORD=POI/tex=A:b/ido=1/adr=4", 3, 1, 0, 0, 0, true},
        {"ORD=POI/tex=/ido=001'00'00'0/pdate=30-feb-09/adr=1", 1, 1, 0, 0, 0, false},
        {"ORD=POI//ido=001'00'00'0/tex=A", 0, 0, 0, 0, 0, true},  // empty field ends the record
        {"Dat=Tokyo/Bessel_1841/739.845", 0, 0, 0, 0, 0, true},
        {"tiny", 0, 0, 0, 0, 0, true},
    };
    for (const ParseCase& c : cases) {
        POT r(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_NEAR(r.latitude, c.lat, 1e-9) << c.line;
        EXPECT_NEAR(r.longitude, c.lon, 1e-9) << c.line;
        EXPECT_EQ(r.altitude, c.alt) << c.line;
        EXPECT_EQ(r.timeValid, c.timeValid) << c.line;
        if (c.timeValid) {
            EXPECT_EQ(r.time, c.time) << c.line;
        }
    }
}

// The colon decides wherever it stands. Without one the ID takes up to six bytes and the comment
// gets the rest. In the last case the sixth byte would be the first half of 0x89 0x77, so the ID
// stops after five.
TEST(PotRecord, SplitKeyValue) {
    const struct {
        const char* text;
        const char* id;
        const char* comment;
    } cases[] = {
        {"ABC:camp", "ABC", "camp"},
        {"CAMPSITE:lake", "CAMPSITE", "lake"},   // the colon may stand past the sixth character
        {"CAMPSITE lake", "CAMPSI", "TE lake"},  // no colon: the first six characters
        {":", "", ""},
        {"A\x93\x8c\x8b\x9e\x89\x77X", "A\x93\x8c\x8b\x9e", "\x89\x77X"},  // no half kanji
    };
    for (const auto& c : cases) {
        char id[32], comment[64];
        POT::SplitKeyValue(c.text, id, sizeof id, comment, sizeof comment);
        EXPECT_STREQ(id, c.id) << c.text;
        EXPECT_STREQ(comment, c.comment) << c.text;
    }
}

TEST(PotRecord, AnglesAndKeys) {
    EXPECT_DOUBLE_EQ(POT::ParseAngle("-139'15'00'0"), -139.25);
    EXPECT_DOUBLE_EQ(POT::ParseAngle("-00'07'12'0"), -0.12);
    EXPECT_DOUBLE_EQ(POT::ParseAngle("000'07'12'0"), 0.12);
    EXPECT_DOUBLE_EQ(POT::ParseAngle("035'30"), 35.5);
    int d, m, s, t;
    POT::SplitAngle(-139.25, &d, &m, &s, &t);
    EXPECT_EQ(d, -139);
    EXPECT_EQ(m, 15);
    // The angle is 35 degrees, 1 minute and 2.3 seconds. Adding the parts with decimal weights
    // compares all four at once, 35123, and a rounding error just below 2.3 must not turn 3 tenths
    // into 2.
    POT::SplitAngle(35.0 + 1.0 / 60 + 2.3 / 3600, &d, &m, &s, &t);
    EXPECT_EQ(d * 1000 + m * 100 + s * 10 + t, 35000 + 100 + 20 + 3);
    // The last argument is the number of characters compared, without regard to case. A longer key
    // passes, a shorter one does not.
    EXPECT_EQ(POT::KeyEquals("altitude", "ALT", 3), 1);
    EXPECT_EQ(POT::KeyEquals("al", "ALT", 3), 0);
    EXPECT_EQ(POT::KeyEquals("PDate", "PDATE", 5), 1);
}

}  // namespace

namespace {

class PotTimes : public ::testing::TestWithParam<tracktimes::TimeCase> {};

// The record is formatted and parsed back first, which covers times that a stored point cannot
// hold; the remaining ones also go through RoundTrip.
TEST_P(PotTimes, AreWrittenAndReadBackExactlyOrRefused) {
    const tracktimes::TimeCase& c = GetParam();
    const POT record(POT::kTrackPoint, 35.5, 139.25, 10, 0, 0, 1, c.utc, nullptr);
    char line[256] = "untouched";
    ASSERT_EQ(record.FormatTrackPoint(line, sizeof line), c.twoDigitYear ? 1 : 0);
    if (!c.twoDigitYear) {
        EXPECT_STREQ(line, "");  // refused, never wrapped into another century
        return;
    }
    const POT back(line);
    EXPECT_TRUE(back.timeValid) << line;
    EXPECT_EQ(back.time, c.utc) << line;
    if (!c.pointHolds) return;

    // Through the data object: exported and imported again.
    const PlorixFile again = RoundTrip(tracktimes::OnePoint(c.utc), 1);
    ASSERT_EQ(again.GetTrackDataCount(0), 1);
    EXPECT_EQ(again.GetTrackTime(0, 0), c.utc);
}

INSTANTIATE_TEST_SUITE_P(Edges, PotTimes, ::testing::ValuesIn(tracktimes::Cases()),
                         tracktimes::Name);

}  // namespace
