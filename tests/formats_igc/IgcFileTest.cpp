// Whole IGC files through the data object: imports of fixture files, exports compared with
// files written by hand from the record layouts, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/Igc.h"
#include "platform/TimeZone.h"
#include "tests/formats_igc/IgcTestSupport.h"
#include "tests/support/TrackTimes.h"

using igctest::Fixture;
using igctest::GarminTime;
using igctest::Point;
using igctest::ReadText;
using igctest::TwoTracks;

namespace {

class IgcFile : public igctest::TempDir {
  protected:
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
};

// The times of the documented record do not depend on the zone the program runs in nor on
// the data object's own offset, in summer time or not.
TEST_F(IgcFile, DocumentedRecordIsUtcInEveryZone) {
    for (const char* zone : {"UTC", "Asia/Tokyo", "Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        igctest::ScopedZone scoped(zone);
        PlorixFile::SetDefaultTimeZone(timezone_bias::StandardBiasSeconds());
        for (int offset : {PlorixFile::DefaultTimeZone(), 0, -9 * 3600, 5 * 3600}) {
            PlorixFile data;
            data.timeZone = offset;
            ASSERT_EQ(data.ImportIgc(Fixture("documented_record.igc").c_str(), 1), 1);
            ASSERT_EQ(data.trackCount, 1);
            EXPECT_STREQ(data.GetTrackName(0, nullptr, 0), "IGC TRACK");
            ASSERT_EQ(data.GetTrackDataCount(0), 1);
            double lat = 0, lon = 0, alt = 0;
            data.GetTrackPosition(0, 0, &lat, &lon, &alt);
            EXPECT_NEAR(lat, 25.039083, 1e-6);
            EXPECT_NEAR(lon, 135.20575, 1e-9);
            EXPECT_EQ(alt, 123);
            EXPECT_EQ(data.GetTrackTime(0, 0),
                      GarminTime(2009, 7, 15, 9, 31, 45) + PlorixFile::kGarminEpoch);
            EXPECT_EQ(data.GetTrackSegmentCount(0), 1);
        }
    }
}

TEST_F(IgcFile, SeparatorsNumberTheLegs) {
    PlorixFile data;
    ASSERT_EQ(data.ImportIgc(Fixture("leg_gap.igc").c_str(), 1), 1);
    ASSERT_EQ(data.GetTrackDataCount(0), 2);
    // Two separators in a row leave leg 2 without points.
    EXPECT_EQ(data.GetTrackSegmentCount(0), 3);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 1), 1);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 2), 0);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 3), 1);
    // Distances are computed on import.
    EXPECT_NEAR(data.GetTrackDistance(0, 0, 1), 250, 5);
    double lat = 0, lon = 0, alt = 0;
    data.GetTrackPosition(0, 1, &lat, &lon, &alt);
    EXPECT_EQ(alt, 110);
}

TEST_F(IgcFile, FilesWithoutFixesChangeNothing) {
    WriteFile("empty.igc", "");
    WriteFile("headers.igc", "AXXXABC\r\nHFDTE150709\r\nB12\r\n");
    WriteFile("nolf.igc", "B0931452502345N13512345EA0012300456");
    std::filesystem::create_directory(Path("folder.igc"));
    PlorixFile data;
    igctest::AddTrack(data, "KEEP", {{1, 2, 3, 4, 1}});
    for (const std::string& path :
         {Path("empty.igc"), Path("headers.igc"), Path("missing.igc"), Path("folder.igc")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(data.ImportIgc(path.c_str(), 1), 0);
        EXPECT_EQ(data.trackCount, 1);
    }
    EXPECT_EQ(data.ImportIgc(nullptr, 1), 0);
    // A last line without its line end is still a line.
    EXPECT_EQ(data.ImportIgc(Path("nolf.igc").c_str(), 1), 1);
    EXPECT_EQ(data.trackCount, 2);
    // Other kinds are answered 1 when the file holds a fix, and import nothing.
    EXPECT_EQ(data.ImportIgc(Fixture("documented_record.igc").c_str(), 2), 1);
    EXPECT_EQ(data.ImportIgc(Fixture("documented_record.igc").c_str(), 3), 1);
    EXPECT_EQ(data.ImportIgc(Path("headers.igc").c_str(), 2), 0);
    EXPECT_EQ(data.trackCount, 2);
    EXPECT_EQ(data.waypointCount, 0);
    EXPECT_EQ(data.routeCount, 0);
}

TEST_F(IgcFile, LineTooLongEndsTheReading) {
    WriteFile("long.igc", "HFDTE150709\r\nB0931452502345N13512345EA0012300456\r\nL" +
                              std::string(600, 'x') +
                              "\r\nB0931462502345N13512345EA0012300456\r\n");
    PlorixFile data;
    ASSERT_EQ(data.ImportIgc(Path("long.igc").c_str(), 1), 1);
    EXPECT_EQ(data.GetTrackDataCount(0), 1);
}

TEST_F(IgcFile, TwoTracksOfTwoLegs) {
    PlorixFile data = TwoTracks();
    const std::string path = Path("two.igc");
    ASSERT_EQ(data.ExportIgc(path.c_str(), 1, "flight", "WGS 84"), 1);
    EXPECT_EQ(ReadText(path), ReadText(Fixture("two_tracks.igc")));

    // One track comes back, its legs numbered 1 to 4, with the times and positions written.
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    ASSERT_EQ(back.trackCount, 1);
    ASSERT_EQ(back.GetTrackDataCount(0), 5);
    EXPECT_EQ(back.GetTrackSegmentCount(0), 4);
    const std::vector<int> legs = {1, 1, 2, 3, 4};
    int n = 0;
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < data.GetTrackDataCount(t); ++i, ++n) {
            SCOPED_TRACE(n);
            double lat = 0, lon = 0, alt = 0, blat = 0, blon = 0, balt = 0;
            data.GetTrackPosition(t, i, &lat, &lon, &alt);
            back.GetTrackPosition(0, n, &blat, &blon, &balt);
            EXPECT_NEAR(blat, lat, 0.0005 / 60);
            EXPECT_NEAR(blon, lon, 0.0005 / 60);
            EXPECT_EQ(balt, std::round(alt));
            EXPECT_EQ(back.GetTrackTime(0, n), data.GetTrackTime(t, i));
            EXPECT_EQ(back.GetTrackSegmentDataCount(0, legs[static_cast<size_t>(n)]),
                      n == 0 || n == 1 ? 2 : 1);
        }
    }
}

TEST_F(IgcFile, DateLinesWhereReadersCannotInferTheDay) {
    // Across midnight, the time of day going back tells readers the day changed; a later
    // track starting earlier on the same day, and a jump of days, need a date line. Readers
    // also count a time of day going back right after a date line as the next day, so such a
    // date line names the day before.
    PlorixFile data;
    const int late = GarminTime(2009, 7, 15, 23, 59, 58);
    const std::vector<int> times = {late, late + 5, late + 602, GarminTime(2009, 7, 16, 0, 5, 0),
                                    GarminTime(2009, 7, 18, 0, 1, 0)};
    igctest::AddTrack(data, "NIGHT",
                      {{35.5, 139.25, 100, times[0], 1},
                       {35.5, 139.25, 100, times[1], 1},
                       {35.5, 139.25, 100, times[2], 1}});
    igctest::AddTrack(data, "NEXT",
                      {{35.5, 139.25, 100, times[3], 1}, {35.5, 139.25, 100, times[4], 1}});
    const std::string path = Path("night.igc");
    ASSERT_EQ(data.ExportIgc(path.c_str(), 1, nullptr, nullptr), 1);
    EXPECT_EQ(ReadText(path), ReadText(Fixture("midnight.igc")));
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    ASSERT_EQ(back.GetTrackDataCount(0), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.GetTrackTime(0, i), times[static_cast<size_t>(i)] + PlorixFile::kGarminEpoch)
            << i;
}

TEST_F(IgcFile, PointsWithoutATime) {
    // Without any time there is no date: the fixes read back as points without a time.
    PlorixFile untimed;
    igctest::AddTrack(untimed, "T", {{35.5, 139.25, 10, 0, 1}, {35.5005, 139.2505, 12, 0, 1}});
    const std::string path = Path("untimed.igc");
    ASSERT_EQ(untimed.ExportIgc(path.c_str(), 1, nullptr, nullptr), 1);
    EXPECT_EQ(ReadText(path), ReadText(Fixture("untimed.igc")));
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    EXPECT_EQ(back.GetTrackTime(0, 0), PlorixFile::kGarminEpoch);
    EXPECT_EQ(back.GetTrackTime(0, 1), PlorixFile::kGarminEpoch);

    // Among timed points, one without a time takes the time of the fix before it (or of the
    // first timed fix), so no record falls on 1989 or before its neighbours.
    const int t0 = GarminTime(2009, 7, 15, 9, 0, 0);
    PlorixFile mixed;
    igctest::AddTrack(mixed, "M",
                      {{1, 1, 0, 0, 1},
                       {2, 2, 0, t0, 1},
                       // Before 2000 a date line has no year for it.
                       {3, 3, 0, GarminTime(1995, 3, 31, 15, 0, 0), 1},
                       {4, 4, 0, t0 + 9, 1}});
    ASSERT_EQ(mixed.ExportIgc(path.c_str(), 1, nullptr, nullptr), 1);
    EXPECT_EQ(ReadText(path),
              "AXXXPLXPlorix2\r\nHFDTE150709\r\n"
              "B0900000100000N00100000EA0000000000\r\n"
              "B0900000200000N00200000EA0000000000\r\n"
              "B0900000300000N00300000EA0000000000\r\n"
              "B0900090400000N00400000EA0000000000\r\n"
              "LXCG     TRX0\r\n");
}

TEST_F(IgcFile, OnlyTracksAreExported) {
    PlorixFile data = TwoTracks();
    data.SetWaypointCount(1);
    data.SetRouteCount(1);
    for (int kind : {0, 2, 3, 4}) {
        const std::string path = Path("kind" + std::to_string(kind) + ".igc");
        EXPECT_EQ(data.ExportIgc(path.c_str(), kind, "x", "WGS 84"), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // No tracks: the header only.
    PlorixFile empty;
    ASSERT_EQ(empty.ExportIgc(Path("empty.igc").c_str(), 1, "x", "Tokyo"), 1);
    EXPECT_EQ(ReadText(Path("empty.igc")),
              "AXXXPLXPlorix2\r\nHFDTM100DATUM:Tokyo\r\nHFCIDCOMPETITIONID:x\r\n");
    // A file that cannot be written is reported, and an existing file is kept.
    EXPECT_EQ(data.ExportIgc(Path("no/such/folder.igc").c_str(), 1, "x", "WGS 84"), 0);
    EXPECT_EQ(data.ExportIgc(nullptr, 1, "x", "WGS 84"), 0);
}

}  // namespace

namespace {

class IgcTimes : public igctest::TempDir,
                 public ::testing::WithParamInterface<tracktimes::TimeCase> {};

TEST_P(IgcTimes, AreWrittenAndReadBackExactly) {
    const tracktimes::TimeCase& c = GetParam();
    char date[128] = "untouched";
    ASSERT_EQ(IGC::MakeDateRecord(c.utc, date, sizeof date), c.igcDate ? 1 : 0);
    if (!c.pointHolds) {
        // Written, but no point can hold it: a reader passes the fix over.
        IGC igc;
        ASSERT_EQ(igc.ParseLine(date), IGC::kDate) << date;
        char fix[128];
        ASSERT_EQ(IGC::MakeBRecord(35.5, 139.25, 10, c.utc, fix, sizeof fix), 1);
        EXPECT_EQ(igc.ParseLine(fix), IGC::kOther) << fix;
        return;
    }
    const std::string path = Path("one.igc");
    ASSERT_EQ(tracktimes::OnePoint(c.utc).ExportIgc(path.c_str(), 1, nullptr, nullptr), 1);
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    ASSERT_EQ(back.GetTrackDataCount(0), 1);
    // Without a year for its date the fix goes out untimed and reads back so.
    EXPECT_EQ(back.GetTrackTime(0, 0), c.igcDate ? c.utc : PlorixFile::kGarminEpoch)
        << ReadText(path);
}

INSTANTIATE_TEST_SUITE_P(Edges, IgcTimes, ::testing::ValuesIn(tracktimes::Cases()),
                         tracktimes::Name);

}  // namespace

namespace {

TEST_F(IgcFile, ADayNoDateLineCanLeadToIsRefused) {
    // Back to 2000-01-01 at an earlier time of day: the date line would have to name
    // 1999-12-31, which a two-digit IGC year cannot.
    PlorixFile data;
    igctest::AddTrack(data, "A", {{35.5, 139.25, 10, GarminTime(2000, 1, 5, 10, 0, 0), 1}});
    igctest::AddTrack(data, "B", {{35.5, 139.25, 10, GarminTime(2000, 1, 1, 9, 0, 0), 1}});
    const std::string path = Path("back.igc");
    WriteFile("back.igc", "old");
    EXPECT_EQ(data.ExportIgc(path.c_str(), 1, nullptr, nullptr), 0);
    EXPECT_EQ(ReadText(path), "old");
    // A day later it has its date line.
    data.SetTrackGarminTime(1, 0, GarminTime(2000, 1, 2, 9, 0, 0));
    ASSERT_EQ(data.ExportIgc(path.c_str(), 1, nullptr, nullptr), 1);
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    EXPECT_EQ(back.GetTrackTime(0, 1), GarminTime(2000, 1, 2, 9, 0, 0) + PlorixFile::kGarminEpoch);
}

}  // namespace
