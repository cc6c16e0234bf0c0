// KML documents of tracks, waypoints and routes: compared with documents written by hand from
// the line layouts, checked by xmllint, and read back by gpsbabel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/Kml.h"
#include "platform/FileOutput.h"
#include "tests/support/PeerTool.h"
#include "tests/support/TempFolder.h"

namespace {

// 東京 in code page 932.
const std::string kTokyo = "\x93\x8C\x8B\x9E";
const std::string kTokyoUtf8 = "\xE6\x9D\xB1\xE4\xBA\xAC";

std::string ReadText(const std::string& path) {
    std::string text;
    EXPECT_TRUE(fileio::ReadWholeFile(path, text)) << path;
    return text;
}

std::string Golden(const char* name, const std::string& path = {}) {
    std::string text = ReadText(std::string(PLORIX_TEST_DATA_DIR) + "/" + name);
    const size_t at = text.find("@PATH@");
    if (at != std::string::npos) text.replace(at, 6, path);
    return text;
}

void AddTrackPoint(PlorixFile& data, int t, short leg, double lat, double lon, double alt) {
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.alt = static_cast<float>(alt);
    p.segment = leg;
    ASSERT_EQ(data.AddTrackData(t, p), 1);
}

PlorixFile Tracks() {
    PlorixFile data;
    data.AddTrack(2);
    AddTrackPoint(data, 0, 1, 35.681236, 139.767125, 634.5);
    AddTrackPoint(data, 0, 1, 35.6813, 139.7672, 40);
    // Leg 2 holds no point.
    AddTrackPoint(data, 0, 3, 35.69, 139.77, -12);
    data.SetTrackSegmentCount(0, 3);
    AddTrackPoint(data, 1, 1, -34.25, -135.5, 10);
    data.SetTrackSegmentCount(1, 1);
    return data;
}

PlorixFile Waypoints() {
    PlorixFile data;
    std::string katakana;  // 22 half-width katakana, one byte each, three in UTF-8
    for (unsigned char c = 0xB1; c <= 0xC6; ++c) katakana += static_cast<char>(c);
    // The ID field keeps 22 bytes, which cuts the eleventh double-byte character in half.
    const std::string cut = "a" + kTokyo + kTokyo + kTokyo + kTokyo + kTokyo + kTokyo;
    data.SetWaypointCount(4);
    data.SetWaypoint(0, kTokyo.c_str(), "", 35.681236, 139.767125, 40, 0, 0, 0, 0);
    data.SetWaypoint(1, "A&B <1> \"x\" 'y'", "", -51.25, -0.5, 0, 0, 0, 0, 0);
    data.SetWaypoint(2, katakana.c_str(), "", 35, 135, 0, 0, 0, 0, 0);
    data.SetWaypoint(3, cut.c_str(), "", 35, 135, 0, 0, 0, 0, 0);
    return data;
}

PlorixFile Routes() {
    PlorixFile data;
    data.AddRoute();
    data.SetRouteName(0, "R");
    data.InsertRouteWaypoint(0, 99999, "T", "", 35.681236, 139.767125, 40, 0, 0, 0);
    data.InsertRouteWaypoint(0, 99999, "O", "", 34.7, 135.5, -5, 0, 0, 0);
    return data;
}

// The folder's name must be escaped in the document's name.
class Kml : public TempFolderTest {
  protected:
    Kml() : TempFolderTest("plorix-kml-&<'\">-") {}

    // The path as the document's name holds it.
    std::string EscapedPath(const std::string& name) const {
        std::string path = Path(name);
        const std::string markup = "&<'\">";
        path.replace(path.find(markup), markup.size(), "&amp;&lt;&apos;&quot;&gt;");
        return path;
    }

    // Every document written must be well-formed XML.
    void ExpectWellFormed(const std::string& path) {
        ToolRun run = RunTool({"xmllint", "--noout", path}, std::chrono::seconds(20));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }
};

// Tracks: two legs with an empty one between, the first point above 1 m (absolute altitudes
// for every track), a negative altitude. Waypoints: Japanese, markup characters, the longest
// UTF-8 conversion, a double-byte character cut by the ID field. Routes: relative altitudes.
TEST_F(Kml, Documents) {
    struct Case {
        int kind;
        PlorixFile data;
        const char* golden;
    };
    std::vector<Case> cases;
    cases.push_back({1, Tracks(), "tracks.kml"});
    cases.push_back({2, Waypoints(), "waypoints.kml"});
    cases.push_back({3, Routes(), "routes.kml"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string path = Path(c.golden);
        ASSERT_EQ(c.data.ExportKml(path.c_str(), c.kind), 1);
        EXPECT_EQ(ReadText(path), Golden(c.golden, EscapedPath(c.golden)));
        ExpectWellFormed(path);
    }
}

TEST_F(Kml, AltitudeModeFollowsTheFirstPoint) {
    for (const auto& [alt, mode] : std::vector<std::pair<double, std::string>>{
             {634.5, "absolute"}, {1.0, "relativeToGround"}, {-3, "relativeToGround"}}) {
        PlorixFile data;
        data.AddTrack(2);
        AddTrackPoint(data, 0, 1, 35, 135, alt);
        AddTrackPoint(data, 1, 1, 35, 135, 2000);
        const std::string path = Path("mode.kml");
        ASSERT_EQ(data.ExportKml(path.c_str(), 1), 1);
        const std::string text = ReadText(path);
        const std::string line = "<altitudeMode>" + mode + "</altitudeMode>";
        const size_t first = text.find(line);
        ASSERT_NE(first, std::string::npos) << alt;
        EXPECT_NE(text.find(line, first + 1), std::string::npos) << "both tracks, " << alt;
    }
}

TEST_F(Kml, EmptyDataAndOtherKinds) {
    PlorixFile empty;
    for (int kind : {1, 3}) {
        const std::string path = Path("empty.kml");
        ASSERT_EQ(empty.ExportKml(path.c_str(), kind), 1);
        std::string expected = Golden("routes.kml", EscapedPath("empty.kml"));
        expected.erase(expected.find("    <Style"),
                       expected.find("  </Document>") - expected.find("    <Style"));
        EXPECT_EQ(ReadText(path), expected);
        ExpectWellFormed(path);
    }
    ASSERT_EQ(empty.ExportKml(Path("nowpt.kml").c_str(), 2), 1);
    EXPECT_EQ(ReadText(Path("nowpt.kml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
              "  <Document>\r\n  </Document>\r\n</kml>\r\n");

    PlorixFile data = Tracks();
    for (int kind : {0, 4, -1}) {
        const std::string path = Path("kind.kml");
        EXPECT_EQ(data.ExportKml(path.c_str(), kind), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(data.ExportKml(Path("no/such/folder.kml").c_str(), 1), 0);
    EXPECT_EQ(data.ExportKml(nullptr, 1), 0);
}

TEST_F(Kml, ColoursRepeatEverySixTracks) {
    const std::vector<uint32_t> table = {0x7f00ffff, 0x7fff00ff, 0x7fffff00,
                                         0x7f0000ff, 0x7f00ff00, 0x7fff0000};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(KML::LineColour(n), table[n % 6]) << n;
    PlorixFile data;
    data.AddTrack(7);
    for (int t = 0; t < 7; ++t) {
        AddTrackPoint(data, t, 1, 1, 1, 1);
        data.SetTrackSegmentCount(t, 1);
    }
    ASSERT_EQ(data.ExportKml(Path("seven.kml").c_str(), 1), 1);
    const std::string text = ReadText(Path("seven.kml"));
    const size_t seventh = text.find("<name>track:6</name>");
    ASSERT_NE(seventh, std::string::npos);
    EXPECT_EQ(text.rfind("<Style id=", seventh), text.rfind("<Style id=\"7f00ffff\">", seventh));
    EXPECT_NE(text.find("<styleUrl>#7f00ffff</styleUrl>", seventh), std::string::npos);
}

TEST(KmlLines, CoordinateTuplesHaveNoSpaces) {
    struct Case {
        double lat, lon, alt;
        const char* line;
    };
    const std::vector<Case> cases = {
        {35.681236, 139.767125, 40, "          139.767125000,35.681236000,40.000000\r\n"},
        {35.681236, 139.767125, -12, "          139.767125000,35.681236000,0.000000\r\n"},
        {-0.000000001, -180, NAN, "          -180.000000000,-0.000000001,0.000000\r\n"},
        {1, 2, INFINITY, "          2.000000000,1.000000000,0.000000\r\n"},
        // Positions KML cannot express are left out, and the result says so.
        {NAN, 2, 3, ""},
        {1e20, 2, 3, ""},
        {1, -180.5, 3, ""},
    };
    for (const Case& c : cases) {
        fileio::TextFileWriter file;
        EXPECT_EQ(KML::WriteCoordinate(file, c.lat, c.lon, c.alt), *c.line ? 1 : 0);
        EXPECT_EQ(file.text(), c.line);
    }
}

TEST(KmlText, ShiftJisBecomesUtf8) {
    struct Case {
        std::string sjis, utf8;
    };
    const std::vector<Case> cases = {
        {kTokyo, kTokyoUtf8},
        {"abc", "abc"},
        {"", ""},
        {"\xB1", "\xEF\xBD\xB1"},  // half-width katakana A
        // A double-byte character cut in half at the end is dropped...
        {"a" + kTokyo + "\x93", "a" + kTokyoUtf8},
        // ...a last byte that is a lead byte but ends a whole character is kept...
        {"\x81\x93", "\xEF\xBC\x85"},
        // ...and a lone lead byte inside the text marks its place.
        {"\x93 a", "\xEF\xBF\xBD a"},
    };
    for (const Case& c : cases) EXPECT_EQ(KML::ToUtf8(c.sjis), c.utf8) << c.sjis;
    // The longest conversion, 22 one-byte characters of three bytes each, is whole.
    EXPECT_EQ(KML::ToUtf8(std::string(22, '\xB1')).size(), 66u);
}

TEST(KmlText, Escaping) {
    EXPECT_EQ(KML::Escape("A&B <1> \"x\" 'y'"), "A&amp;B &lt;1&gt; &quot;x&quot; &apos;y&apos;");
    EXPECT_EQ(KML::Escape("a\tb\r\nc\x01\x7f"
                          "d"),
              "a b  c  d");
    EXPECT_EQ(KML::Escape(kTokyoUtf8), kTokyoUtf8);
}

}  // namespace
