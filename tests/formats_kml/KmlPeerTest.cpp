// gpsbabel as the independent KML reader: it reads our documents back with the same positions,
// names and altitudes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/Kml.h"
#include "platform/CodePage.h"
#include "tests/support/PeerTool.h"
#include "tests/support/TempFolder.h"

namespace {

using Record = std::map<std::string, std::string>;

// gpsbabel's unicsv output: a header line naming the columns, then one line per point; a
// cell in double quotes may hold commas and doubled quotes.
std::vector<Record> ParseUnicsv(const std::string& text) {
    // One empty row exists from the start so that lines.back() is valid for the first character. A
    // cell is stored only when a comma or newline ends it, so text after the last newline is not
    // kept.
    std::vector<std::vector<std::string>> lines(1);
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The pair has to be tested before the single quote, or the first of two quotes would
            // close the cell. For example, "x ""y""" gives x "y", its last quote being the one
            // that closes.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            lines.back().push_back(cell);
            cell.clear();
        } else if (c == '\n') {
            lines.back().push_back(cell);
            cell.clear();
            // After the final newline this leaves a row with no cells, which the size check below
            // drops.
            lines.emplace_back();
        } else if (c != '\r') {
            // Outside quotes a carriage return is dropped, so CRLF line ends do not stick to the
            // last cell or the last column name.
            cell += c;
        }
    }
    std::vector<Record> records;
    for (size_t l = 1; l < lines.size(); ++l) {
        // Rows are matched to the header by position, so a row of another length cannot be mapped
        // and is skipped silently. ExpectPositions compares the number of records, which is how a
        // lost point shows up.
        if (lines[l].size() != lines[0].size()) continue;
        Record r;
        for (size_t k = 0; k < lines[0].size(); ++k) r[lines[0][k]] = lines[l][k];
        records.push_back(r);
    }
    return records;
}

// A missing column ends the test before the iterator is dereferenced and returns -99999. The
// failure is not fatal, so the caller goes on to its own comparison.
double Number(const Record& r, const char* column) {
    const auto it = r.find(column);
    double value = -99999;
    EXPECT_TRUE(it != r.end() && numtext::ParseDouble(it->second, value)) << column;
    return value;
}

class KmlPeer : public TempFolderTest {
  protected:
    // The ampersand becomes part of every exported path; a document that held the path unescaped
    // would be rejected by xmllint.
    KmlPeer() : TempFolderTest("plorix-kml-peer-&-") {}

    // Exports, checks the document with xmllint and has gpsbabel read it.
    std::vector<Record> ExportAndRead(PlorixFile& data, int kind) {
        const std::string path = Path("out" + std::to_string(kind) + ".kml");
        // The tests pass 1 for tracks, 2 for waypoints and 3 for routes.
        EXPECT_EQ(data.ExportKml(path.c_str(), kind), 1);
        ToolRun lint = RunTool({"xmllint", "--noout", path}, std::chrono::seconds(20));
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        std::vector<std::string> argv = {"gpsbabel"};
        // With -t gpsbabel handles tracks instead of its default, waypoints. Routes are read this
        // way too, so their points come back as track points.
        if (kind != 2) argv.push_back("-t");
        for (const char* a : {"-i", "kml", "-f"}) argv.push_back(a);
        argv.push_back(path);
        // The final "-" sends the result to standard output, where run.output picks it up for the
        // parser.
        for (const char* a : {"-o", "unicsv", "-F", "-"}) argv.push_back(a);
        ToolRun run = RunTool(argv, std::chrono::seconds(20));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // gpsbabel warns about coordinates it cannot read; there must be none.
        EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
        return ParseUnicsv(run.output);
    }
};

struct Position {
    double lat, lon, alt;
};

void ExpectPositions(const std::vector<Record>& records, const std::vector<Position>& expected) {
    // ASSERT leaves only this helper, not the test that called it, so callers that index the
    // records afterwards must check the size themselves.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // gpsbabel prints six decimals of a degree and one of a metre.
        EXPECT_NEAR(Number(records[i], "Latitude"), expected[i].lat, 5e-7);
        EXPECT_NEAR(Number(records[i], "Longitude"), expected[i].lon, 5e-7);
        // Half of the last printed digit is the largest rounding error: 40.25 comes back as 40.2
        // or 40.3, 0.05 away.
        EXPECT_NEAR(Number(records[i], "Altitude"), expected[i].alt, 0.05);
    }
}

TEST_F(KmlPeer, Tracks) {
    PlorixFile data;
    data.AddTrack(2);
    // The last point tests rounding at the edges: 0.0000001 prints as 0.000000 and -179.9999999 as
    // -180.000000, each off by 1e-7 and within the tolerance.
    const std::vector<Position> points = {{35.681236, 139.767125, 634.5},
                                          {35.6813, 139.7672, 40.25},
                                          {-33.123456789, -70.987654321, -12},
                                          {0.0000001, -179.9999999, 8848}};
    for (size_t i = 0; i < points.size(); ++i) {
        TrackData p;
        p.lat = points[i].lat;
        p.lon = points[i].lon;
        p.alt = static_cast<float>(points[i].alt);
        // The first track gets one point in each of two legs, the second track both of its points
        // in leg 1. Read back in sequence, the records keep the order of the points list.
        p.segment = i == 1 ? 2 : 1;
        data.AddTrackData(i < 2 ? 0 : 1, p);
    }
    data.SetTrackSegmentCount(0, 2);
    data.SetTrackSegmentCount(1, 1);
    std::vector<Position> expected = points;
    expected[2].alt = 0;  // negative altitudes are written as 0
    ExpectPositions(ExportAndRead(data, 1), expected);
}

TEST_F(KmlPeer, WaypointsWithJapaneseAndMarkupInTheirNames) {
    PlorixFile data;
    data.SetWaypointCount(3);
    // 東京駅 in code page 932, a name with markup characters and a comma, and half-width
    // katakana.
    data.SetWaypoint(0, "\x93\x8C\x8B\x9E\x89\x77", "", 35.681236, 139.767125, 40, 0, 0, 0, 0);
    // The comma and quotes also exercise the quoted branch of ParseUnicsv.
    data.SetWaypoint(1, "A&B <1>, \"x\"", "", -51.25, -0.5, 0, 0, 0, 0, 0);
    data.SetWaypoint(2, "\xB1\xB2\xB3", "", 0.5, 179.5, 0, 0, 0, 0, 0);
    const std::vector<Record> records = ExportAndRead(data, 2);
    // Waypoint altitudes are not written.
    ExpectPositions(records, {{35.681236, 139.767125, 0}, {-51.25, -0.5, 0}, {0.5, 179.5, 0}});
    // This repeats the size check because a failure inside ExpectPositions does not stop this test
    // before the indexing below.
    ASSERT_EQ(records.size(), 3u);
    // The expected UTF-8 is spelled out in bytes, so this check does not lean on the program's own
    // conversion, as the katakana one does.
    EXPECT_EQ(records[0].at("Name"), "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85");
    EXPECT_EQ(records[1].at("Name"), "A&B <1>, \"x\"");
    EXPECT_EQ(records[2].at("Name"), codepage::Cp932ToUtf8("\xB1\xB2\xB3"));
}

TEST_F(KmlPeer, Routes) {
    PlorixFile data;
    data.AddRoute();
    data.AddRoute();
    // Index 99999 lies far past the end; the expected order below relies on each such insert
    // appending.
    data.InsertRouteWaypoint(0, 99999, "A", "", 35.681236, 139.767125, 40, 0, 0, 0);
    data.InsertRouteWaypoint(0, 99999, "B", "", 34.7, 135.5, -5, 0, 0, 0);
    data.InsertRouteWaypoint(1, 99999, "C", "", -1.5, -2.5, 3000.5, 0, 0, 0);
    // The points of both routes are expected as one flat list, route 0 first, with the altitude of
    // -5 written as 0.
    ExpectPositions(ExportAndRead(data, 3),
                    {{35.681236, 139.767125, 40}, {34.7, 135.5, 0}, {-1.5, -2.5, 3000.5}});
}

}  // namespace
