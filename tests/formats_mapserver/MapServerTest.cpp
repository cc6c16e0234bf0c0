// MapServer scripts: the written layout, long legs cut into parts, the statement parser, and
// tracks, waypoints and routes read back from point and line statements.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "formats/MapServer.h"
#include "tests/support/FormatFiles.h"

namespace {

using formatfiles::Fixture;
using formatfiles::ReadFile;
using formatfiles::TempDir;
using formatfiles::WriteFile;

// The third argument of SetTrackPosition is the leg: the first track has legs of three, one and
// two points. The golden export and the import tests both rest on this data, so a change here also
// touches tracks.mps and the names expected from it.
PlorixFile Tracks() {
    PlorixFile d;
    d.AddTrack(2);
    d.SetTrackName(0, "T1");
    d.SetTrackDataCount(0, 6);
    d.SetTrackPosition(0, 0, 1, 35.5, 139.25, 0);
    d.SetTrackPosition(0, 1, 1, 35.6, 139.3, 0);
    d.SetTrackPosition(0, 2, 1, -33.5, -70.6, 0);
    d.SetTrackPosition(0, 3, 2, 1, 2, 0);  // a leg of one point is not written
    d.SetTrackPosition(0, 4, 3, 10, 20, 0);
    d.SetTrackPosition(0, 5, 3, 10.5, 20.5, 0);
    // The one-point leg is counted although it is not written, so the last leg keeps its number
    // and comes back as "-T1:3-(2)", not as leg 2.
    d.SetTrackSegmentCount(0, 3);
    d.SetTrackName(1, "A\"B;C");
    d.SetTrackDataCount(1, 2);
    d.SetTrackPosition(1, 0, 1, 0, 0, 0);
    d.SetTrackPosition(1, 1, 1, 0.5, -0.5, 0);
    return d;
}

PlorixFile Waypoints() {
    PlorixFile d;
    d.SetWaypointCount(2);
    d.SetWaypoint(0, "CAMP", "lake", 35.5, 139.25, 10, 3, 4, 5, 1);
    // The ID ends in a backslash, which lands just before the closing quote of str. Written bare
    // it would escape that quote, so it has to go out doubled.
    d.SetWaypoint(1, "Q\"T;\\", "", -33.5, -70.6, 0, 0, 0, 0, 0);
    return d;
}

PlorixFile Routes() {
    PlorixFile d;
    d.AddRoute();
    d.SetRouteName(0, "ROUTE1");
    // The index 99999 lies past the end and so appends: B follows A, and the import test finds 36,
    // 140 at index 1.
    d.InsertRouteWaypoint(0, 99999, "A", "", 35.5, 139.25, 0, 0, 0, 0);
    d.InsertRouteWaypoint(0, 99999, "B", "", 36, 140, 0, 0, 0, 0);
    d.AddRoute();
    d.SetRouteName(1, "R;2");
    d.InsertRouteWaypoint(1, 99999, "C", "", 1, 2, 0, 0, 0, 0);
    return d;
}

// gtest builds a new fixture for each test. Within one test Out() is a single path, so a second
// export replaces the first and its content must be read before that.
class MapServerTest : public ::testing::Test {
  protected:
    std::string Out() const { return dir.Path("out.mps"); }
    TempDir dir;
};

// After the path come four flags: the georef part, tracks, waypoints and routes. The same three
// fixtures feed the import tests below, so a new layout touches both directions.
TEST_F(MapServerTest, ExportsTheGoldenScripts) {
    const int32_t oneColour[] = {0x123456};
    ASSERT_EQ(Tracks().ExportMapServer(Out().c_str(), true, true, false, false, nullptr, 0, 3), 1);
    EXPECT_EQ(ReadFile(Out()), ReadFile(Fixture("tracks.mps")));
    ASSERT_EQ(Waypoints().ExportMapServer(Out().c_str(), false, false, true, false, nullptr, 0, 3),
              1);
    EXPECT_EQ(ReadFile(Out()), ReadFile(Fixture("waypoints.mps")));
    ASSERT_EQ(Routes().ExportMapServer(Out().c_str(), true, false, false, true, oneColour, 1, 2),
              1);
    EXPECT_EQ(ReadFile(Out()), ReadFile(Fixture("routes.mps")));
}

TEST_F(MapServerTest, WritesOnlyTheFlaggedPartsInOrderAndAnEmptyTableMeansTheDefault) {
    PlorixFile d = Tracks();
    const PlorixFile waypoints = Waypoints();
    d.CopyWaypoints(&waypoints);
    // The table pointer is set but its count is 0. Reading entry 0 anyway would give black; the
    // default "0,0,255" is expected instead.
    const int32_t none[] = {0x000000};
    ASSERT_EQ(d.ExportMapServer(Out().c_str(), false, true, true, false, none, 0, 1), 1);
    const std::string script = ReadFile(Out());
    EXPECT_EQ(script.find("georef"), std::string::npos);
    EXPECT_NE(script.find("linergb = \"0,0,255\"\r\n"), std::string::npos);
    EXPECT_LT(script.find("line\tgid=\"1\""), script.find("group gid=\"999\""));
    EXPECT_EQ(script.find("point \t"), std::string::npos);
    EXPECT_TRUE(script.ends_with("\r\nmapserver end;\r\n"));

    ASSERT_EQ(d.ExportMapServer(Out().c_str(), false, false, false, false, nullptr, 0, 1), 1);
    EXPECT_EQ(ReadFile(Out()), "mapserver script ver=\"1.0\";\r\nmapserver end;\r\n");
}

// A track of one leg whose point i lies at latitude i / 1000.
PlorixFile LongLeg(int points) {
    // The index can be recovered from the latitude by multiplying by 1000: point 1499 lies at
    // 1.499. Even 3200 points stay below 3.2 degrees.
    PlorixFile d;
    d.AddTrack(1);
    d.SetTrackName(0, "L");
    d.SetTrackDataCount(0, points);
    for (int i = 0; i < points; ++i) d.SetTrackPosition(0, i, 1, i / 1000.0, 0, 0);
    return d;
}

// The vectors run in parallel, one entry for each expected part. A label is the 1-based number of
// the part's last point, not its length: with 1501 points the second part holds the two indexes
// 1499-1500, yet its label is 1501.
struct PartCase {
    int points;
    std::vector<int> firstPoints, lastPoints, labels;
};
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.points << " points";
}

class MapServerLegParts : public MapServerTest, public ::testing::WithParamInterface<PartCase> {};

// Import as kind 1 turns each line statement into a track of its own, so part t is read back as
// track t. With 3000 points the cuts fall at indexes 1499 and 2999; the latter is the end of the
// leg, so no third part holding just the shared point is written.
TEST_P(MapServerLegParts, EachPartStartsWithThePointThePreviousEndedWith) {
    const PartCase& c = GetParam();
    ASSERT_EQ(
        LongLeg(c.points).ExportMapServer(Out().c_str(), false, true, false, false, nullptr, 0, 1),
        1);
    PlorixFile back;
    back.ImportMapServer(Out().c_str(), 1);
    // A wrong count has to stop the test here, because the loop indexes the expected vectors with
    // t.
    ASSERT_EQ(back.trackCount, static_cast<int>(c.labels.size()));
    for (int t = 0; t < back.trackCount; ++t) {
        const std::string name = "-L:1-(" + std::to_string(c.labels[static_cast<size_t>(t)]) + ")";
        EXPECT_STREQ(back.GetTrackName(t, nullptr, 0), name.c_str());
        const int n = back.GetTrackDataCount(t);
        ASSERT_EQ(n,
                  c.lastPoints[static_cast<size_t>(t)] - c.firstPoints[static_cast<size_t>(t)] + 1);
        double first = 0, last = 0;
        back.GetTrackPosition(t, 0, &first, nullptr, nullptr);
        back.GetTrackPosition(t, n - 1, &last, nullptr, nullptr);
        EXPECT_NEAR(first * 1000, c.firstPoints[static_cast<size_t>(t)], 1e-6);
        EXPECT_NEAR(last * 1000, c.lastPoints[static_cast<size_t>(t)], 1e-6);
    }
}

// Point indexes from 0: points 1-1500 are indexes 0-1499.
INSTANTIATE_TEST_SUITE_P(
    Legs, MapServerLegParts,
    ::testing::Values(PartCase{2, {0}, {1}, {2}}, PartCase{1500, {0}, {1499}, {1500}},
                      PartCase{1501, {0, 1499}, {1499, 1500}, {1500, 1501}},
                      PartCase{3000, {0, 1499}, {1499, 2999}, {1500, 3000}},
                      PartCase{3200, {0, 1499, 2999}, {1499, 2999, 3199}, {1500, 3000, 3200}}));

// An empty optional means the position was not set, as for a statement that is neither point nor
// line (kind 0); a point or line without pos gives an empty string. The name becomes part of the
// test's name, so it must be unique and hold just letters, digits and underscores.
struct ParseCase {
    const char* name;
    std::string statement;
    int32_t kind;
    std::optional<std::string> position;
    std::string label;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class MapServerParse : public ::testing::TestWithParam<ParseCase> {};

// Parse answers 1 even for an empty or unknown statement, so a caller has to look at kind to learn
// whether there is something to use.
TEST_P(MapServerParse, FillsKindPositionAndLabel) {
    const ParseCase& c = GetParam();
    MapServer s;
    EXPECT_EQ(s.Parse(c.statement), 1);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.positionText, c.position);
    EXPECT_EQ(std::string(s.label), c.label);
}

// In TrackLine the break after ">" keeps its carriage return, while the last break is gone.
// LongLabel shows the limit of the label: 50 characters go in, 41 stay. A backslash is dropped
// before a quote, a backslash or a semicolon but kept before the d of "C:\dir". An attribute name
// inside quotes, as in "depos", starts no attribute, and an unclosed quote runs to the end of the
// statement.
INSTANTIATE_TEST_SUITE_P(
    Statements, MapServerParse,
    ::testing::Values(
        ParseCase{"Waypoint",
                  "point\tgid=\"999\"\t\r\npos=\"35.500000,139.250000\"\r\nstr=\"CAMP\"",
                  MapServer::kPoint, "35.500000,139.250000", "CAMP"},
        ParseCase{"TrackLine",
                  "\r\n\r\nline\tgid=\"0\"\r\npos=\">\r\n35.5,139.25,\r\n\"\r\nstr=\"-T:1-(1)\"",
                  MapServer::kLine, ">\r35.5,139.25,", "-T:1-(1)"},
        ParseCase{"Group", "group gid=\"1\"\r\npointstyle = \"mark#0\"", 0, std::nullopt, ""},
        ParseCase{"CaseMatters", "Point pos=\"1,2\"", 0, std::nullopt, ""},
        ParseCase{"BlanksAndComment", "   point \t  pos = \"1,2\"   // the end", MapServer::kPoint,
                  "1,2", ""},
        ParseCase{"CommentLine", "point\r\n// pos=\"9,9\" str=\"no\"\r\npos=\"1,2\"\r\nstr=\"X\"",
                  MapServer::kPoint, "1,2", "X"},
        ParseCase{"NoStr", "point pos=\"1,2\"", MapServer::kPoint, "1,2", ""},
        ParseCase{"NoPos", "line str=\"R\"", MapServer::kLine, "", "R"},
        ParseCase{"LongLabel", "point str=\"" + std::string(50, 'x') + "\"", MapServer::kPoint, "",
                  std::string(41, 'x')},
        ParseCase{"AttributeNameInsideAText", "point str=\"depos\" pos=\"1,2\"", MapServer::kPoint,
                  "1,2", "depos"},
        ParseCase{"Escapes", "point str=\"a\\\"b\\\\c\\;d\"", MapServer::kPoint, "", "a\"b\\c;d"},
        ParseCase{"OtherBackslashStays", "point str=\"C:\\dir\"", MapServer::kPoint, "", "C:\\dir"},
        // The second byte of this double-byte character is a backslash, not an escape.
        ParseCase{"DoubleByteBackslash", "point str=\"\x83\x5C\" pos=\"1,2\"", MapServer::kPoint,
                  "1,2", "\x83\x5C"},
        ParseCase{"UnclosedQuote", "point pos=\"1,2", MapServer::kPoint, "1,2", ""},
        ParseCase{"QuoteAtTheEnd", "point str=\"", MapServer::kPoint, "", ""},
        ParseCase{"Empty", "", 0, std::nullopt, ""}),
    [](const auto& info) { return info.param.name; });

// A line break vanishes without leaving a blank, so "ab" and "cd" on two lines join to "abcd"; a
// blank before the break survives.
TEST(MapServerNormalise, JoinsLinesAndFoldsBlanksOutsideQuotes) {
    EXPECT_EQ(MapServer::Normalise("a  b\t\tc \t d"), "a b c d");
    EXPECT_EQ(MapServer::Normalise("ab\r\ncd\r\n"), "abcd");
    EXPECT_EQ(MapServer::Normalise("s=\"a  b\t\"  x"), "s=\"a  b\t\" x");
    // The blank before the comment stays and the commented line leaves one more, hence two; at the
    // start of the text it leaves none.
    EXPECT_EQ(MapServer::Normalise("x // c\r\ny"), "x  y");
    EXPECT_EQ(MapServer::Normalise("// only a comment\r\ny"), "y");
    EXPECT_EQ(MapServer::Normalise("s=\"//x\" y"), "s=\"//x\" y");
    EXPECT_EQ(MapServer::Normalise("a \r\n"), "a ");
    EXPECT_EQ(MapServer::Normalise("s=\"\\\""), "s=\"\\\"");
}

TEST(MapServerStatements, CutAtSemicolonsOutsideQuotes) {
    using V = std::vector<std::string_view>;
    // The results are views, which own no characters, so the script text has to outlive them.
    EXPECT_EQ(MapServer::Statements("a;b\"c;d\";e"), (V{"a", "b\"c;d\"", "e"}));
    EXPECT_EQ(MapServer::Statements("s=\"x\\\";y\";z;"), (V{"s=\"x\\\";y\"", "z"}));
    // An unclosed quote ends with its line.
    EXPECT_EQ(MapServer::Statements("s=\"abc\n;t"), (V{"s=\"abc\n", "t"}));
    EXPECT_EQ(MapServer::Statements(""), V{});
    // Each semicolon closes a statement, even an empty one, but nothing is added for an empty rest
    // after the last. Two semicolons thus give two statements, not three.
    EXPECT_EQ(MapServer::Statements(";;"), (V{"", ""}));
}

TEST(MapServerEscape, EscapesWhatWouldEndAQuoteOrAStatement) {
    EXPECT_EQ(MapServer::Escape("a\"b;c\\d"), "a\\\"b\\;c\\\\d");
    EXPECT_EQ(MapServer::Escape("two\r\nlines"), "two  lines");
    // 0x5C is the second byte of one character here; doubling it would put a stray backslash into
    // the name.
    EXPECT_EQ(MapServer::Escape("\x83\x5C"), "\x83\x5C");
}

TEST_F(MapServerTest, ImportsWaypointsFromPointStatements) {
    // The object starts with two waypoints, so the imported ones land at indexes 2 and 3.
    PlorixFile d = Waypoints();
    EXPECT_EQ(d.ImportMapServer(Fixture("waypoints.mps").c_str(), 2), 1);
    ASSERT_EQ(d.waypointCount, 4);  // the existing waypoints stay
    const char* ids[] = {"CAMP", "Q\"T;\\"};
    const double lats[] = {35.5, -33.5}, lons[] = {139.25, -70.6};
    for (int k = 0; k < 2; ++k) {
        const int i = 2 + k;
        EXPECT_STREQ(d.GetWaypointID(i, nullptr, 0), ids[k]);
        EXPECT_STREQ(d.GetWaypointComment(i, nullptr, 0), "");
        double lat = 0, lon = 0, alt = 1;
        d.GetWaypointPosition(i, &lat, &lon, &alt);
        EXPECT_DOUBLE_EQ(lat, lats[k]);
        EXPECT_DOUBLE_EQ(lon, lons[k]);
        EXPECT_EQ(alt, 0);
        EXPECT_EQ(d.GetWaypointSmbl(i), 18);
        EXPECT_EQ(d.GetWaypointDspl(i), 0);
        EXPECT_EQ(d.GetWaypointDst(i), 0);
        EXPECT_EQ(d.GetWaypointRad(i), 0);
    }
}

// Kind 3 makes a route of each line statement. The name keeps the hyphens that stand around it in
// the script, and the waypoints are numbered WPT01, WPT02 because a line carries positions but no
// IDs.
TEST_F(MapServerTest, ImportsRoutesFromLineStatementsAndTheirPointsAsWaypoints) {
    PlorixFile d;
    d.ImportMapServer(Fixture("routes.mps").c_str(), 3);
    ASSERT_EQ(d.routeCount, 2);
    EXPECT_STREQ(d.GetRouteName(0, nullptr, 0), "-ROUTE1-");
    EXPECT_STREQ(d.GetRouteName(1, nullptr, 0), "-R;2-");
    ASSERT_EQ(d.GetRouteWaypointCount(0), 2);
    ASSERT_EQ(d.GetRouteWaypointCount(1), 1);
    EXPECT_STREQ(d.GetRouteWaypointID(0, 0, nullptr, 0), "WPT01");
    EXPECT_STREQ(d.GetRouteWaypointID(0, 1, nullptr, 0), "WPT02");
    double lat = 0, lon = 0;
    d.GetRouteWaypointPosition(0, 1, &lat, &lon, nullptr);
    EXPECT_DOUBLE_EQ(lat, 36);
    EXPECT_DOUBLE_EQ(lon, 140);
    EXPECT_EQ(d.GetRouteWaypointSmbl(0, 1), 18);
    EXPECT_EQ(d.GetRouteWaypointDspl(0, 1), 0);
    EXPECT_EQ(d.trackCount, 0);
    EXPECT_EQ(d.waypointCount, 0);

    // Read as kind 2, the same script yields its point statements instead: A, B and C, across both
    // routes.
    PlorixFile w;
    w.ImportMapServer(Fixture("routes.mps").c_str(), 2);
    ASSERT_EQ(w.waypointCount, 3);
    EXPECT_STREQ(w.GetWaypointID(2, nullptr, 0), "C");
}

TEST_F(MapServerTest, ImportsTracksOfOneLegFromLineStatements) {
    PlorixFile d;
    d.ImportMapServer(Fixture("tracks.mps").c_str(), 1);
    ASSERT_EQ(d.trackCount, 3);
    // T1 comes back as two tracks, one for leg 1 and one for leg 3, with the point count in
    // brackets. Hyphen and suffix become part of the name.
    const char* names[] = {"-T1:1-(3)", "-T1:3-(2)", "-A\"B;C:1-(2)"};
    const int counts[] = {3, 2, 2};
    for (int t = 0; t < 3; ++t) {
        EXPECT_STREQ(d.GetTrackName(t, nullptr, 0), names[t]);
        ASSERT_EQ(d.GetTrackDataCount(t), counts[t]);
        EXPECT_EQ(d.GetTrackSegmentCount(t), 1);
        EXPECT_EQ(d.GetTrackSegmentDataCount(t, 1), counts[t]);
        EXPECT_EQ(d.GetTrackTime(t, 0), PlorixFile::kGarminEpoch);
    }
    double lat = 0, lon = 0, alt = 1;
    d.GetTrackPosition(0, 2, &lat, &lon, &alt);
    EXPECT_DOUBLE_EQ(lat, -33.5);
    EXPECT_DOUBLE_EQ(lon, -70.6);
    EXPECT_EQ(alt, 0);
    EXPECT_GT(d.GetTrackDistance(0, 0, 2), 0);
}

TEST_F(MapServerTest, ScriptsReadInBlocksCutStatementsAsTheWholeTextDoes) {
    // The importer reads a script in blocks of 64 KiB: a double-byte character, an escaped quote
    // and a ";" in quotes that straddle a block's end must cut the script as the whole text is
    // cut. Each filler moves the edge to a different byte of the statement after it.
    constexpr size_t kBlock = 65536;
    const std::string statement = "point pos=\"1,2\" str=\"\x95\x5c\\\";x;\";";
    for (size_t shift = 0; shift < statement.size(); ++shift) {
        SCOPED_TRACE(shift);
        // The comment sign, its blank and the line feed take four bytes, so the filler is kBlock -
        // shift bytes long and the statement begins shift bytes before the edge. The last round
        // leaves just its final semicolon to the next block.
        const std::string filler = "// " + std::string(kBlock - shift - 4, 'f') + "\n";
        const std::string script = filler + statement + "point pos=\"3,4\" str=\"B\";";
        WriteFile(Out(), script);
        PlorixFile d;
        d.ImportMapServer(Out().c_str(), 2);
        ASSERT_EQ(d.waypointCount, 2);
        EXPECT_STREQ(d.GetWaypointID(0, nullptr, 0), "\x95\x5c\";x;");
        EXPECT_STREQ(d.GetWaypointID(1, nullptr, 0), "B");
        EXPECT_EQ(MapServer::Statements(script).size(), 2u);
    }
}

// Kinds 1 and 3 both read the two line statements, kind 2 the two points, each into its own list
// of the same object. Of the 50 characters tracks and waypoints keep 22 and routes 41, as many as
// Parse itself keeps.
TEST_F(MapServerTest, LabelsAreCutToWhatEachRecordKeeps) {
    const std::string label(50, 'n');
    WriteFile(Out(), "point pos=\"1,2\" str=\"" + label + "\";line pos=\"1,2,3,4,5\" str=\"" +
                         label + "\";point pos=\"7\";line;");
    PlorixFile d;
    d.ImportMapServer(Out().c_str(), 1);
    d.ImportMapServer(Out().c_str(), 2);
    d.ImportMapServer(Out().c_str(), 3);
    ASSERT_EQ(d.trackCount, 2);
    EXPECT_EQ(std::string(d.GetTrackName(0, nullptr, 0)), label.substr(0, 22));
    EXPECT_EQ(d.GetTrackDataCount(0), 2);  // five fields make two points
    EXPECT_EQ(d.GetTrackDataCount(1), 0);  // a line without coordinates still adds a track
    EXPECT_EQ(d.GetTrackSegmentCount(1), 1);
    ASSERT_EQ(d.waypointCount, 2);
    EXPECT_EQ(std::string(d.GetWaypointID(0, nullptr, 0)), label.substr(0, 22));
    EXPECT_STREQ(d.GetWaypointID(1, nullptr, 0), "");  // no str
    double lat = 0, lon = 9;
    d.GetWaypointPosition(1, &lat, &lon, nullptr);
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 0);  // a missing field reads as 0
    ASSERT_EQ(d.routeCount, 2);
    EXPECT_EQ(std::string(d.GetRouteName(0, nullptr, 0)), label.substr(0, 41));
    EXPECT_EQ(d.GetRouteWaypointCount(1), 0);
}

TEST_F(MapServerTest, NamesWithQuotesSemicolonsAndDoubleByteCharactersRoundTrip) {
    // Each name strains another rule: a final backslash, bare semicolons, a double-byte character
    // ending in 0x5C before a real quote or semicolon, and a comment sign inside quotes.
    const char* names[] = {"Q\"T;\\", "a;b;c", "\x83\x5C\"", "\x95\x5C;x", "//no comment"};
    PlorixFile d;
    d.SetWaypointCount(5);
    for (int i = 0; i < 5; ++i) d.SetWaypoint(i, names[i], "", i, -i * 2.5, 0, 0, 0, 0, 0);
    ASSERT_EQ(d.ExportMapServer(Out().c_str(), true, false, true, false, nullptr, 0, 1), 1);
    PlorixFile back;
    back.ImportMapServer(Out().c_str(), 2);
    ASSERT_EQ(back.waypointCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(back.GetWaypointID(i, nullptr, 0), names[i]) << i;
        double lat = 0, lon = 0;
        back.GetWaypointPosition(i, &lat, &lon, nullptr);
        EXPECT_DOUBLE_EQ(lat, i);
        EXPECT_DOUBLE_EQ(lon, -i * 2.5);
    }
}

// A failed import answers 0 and leaves the two waypoints alone. The export does not create missing
// folders; it answers 0 too.
TEST_F(MapServerTest, FilesThatCannotBeReadOrWrittenChangeNothing) {
    PlorixFile d = Waypoints();
    EXPECT_EQ(d.ImportMapServer(dir.Path("missing.mps").c_str(), 2), 0);
    EXPECT_EQ(d.ImportMapServer(dir.Path("").c_str(), 2), 0);  // a folder
    EXPECT_EQ(d.ImportMapServer(nullptr, 2), 0);
    EXPECT_EQ(d.waypointCount, 2);
    EXPECT_EQ(d.ExportMapServer(dir.Path("no/such/folder.mps").c_str(), true, false, true, false,
                                nullptr, 0, 1),
              0);
}

}  // namespace
