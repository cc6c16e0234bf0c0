// gpsbabel as the independent IGC reader and writer: it reads our exports with the same fixes
// and times, and our importer reads what it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "tests/formats_igc/IgcTestSupport.h"
#include "tests/support/PeerTool.h"
#include "tests/support/TrackTimes.h"

using igctest::GarminTime;
using igctest::Point;

namespace {

struct Row {
    double lat = 0, lon = 0, alt = 0;
    std::string date, time;
};

// gpsbabel's unicsv output "No,Latitude,Longitude,Altitude,Date,Time".
std::vector<Row> ParseUnicsv(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        if (header) {
            EXPECT_EQ(line, "No,Latitude,Longitude,Altitude,Date,Time");
            header = false;
            continue;
        }
        Row r;
        // gpsbabel leaves an altitude of 0 (its "unknown") empty.
        if (cells.size() != 6 || !numtext::ParseDouble(cells[1], r.lat) ||
            !numtext::ParseDouble(cells[2], r.lon) ||
            !(cells[3].empty() || numtext::ParseDouble(cells[3], r.alt))) {
            ADD_FAILURE() << "unexpected row: " << line;
            continue;
        }
        r.date = cells[4];
        r.time = cells[5];
        rows.push_back(r);
    }
    return rows;
}

std::string DateText(int64_t unixTime) {
    short y, mo, d, h, mi, s;
    PlorixFile::TimeToSystemTime(unixTime, &y, &mo, &d, &h, &mi, &s);
    return numtext::Format("%04d/%02d/%02d,%02d:%02d:%02d", y, mo, d, h, mi, s);
}

ToolRun Gpsbabel(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"gpsbabel"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolRun run = RunTool(argv, std::chrono::seconds(20));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run;
}

class IgcPeer : public igctest::TempDir {};

TEST_F(IgcPeer, GpsbabelReadsOurExport) {
    PlorixFile data = igctest::TwoTracks();
    const int night = GarminTime(2012, 3, 1, 23, 59, 30);
    // Besides the hemispheres, negative altitudes and the jump of days of those two: a jump
    // of years and a night across midnight UTC.
    igctest::AddTrack(data, "C",
                      {{-33.501, -70.751, 123.5, night, 1},
                       {-33.502, -70.752, 2500, night + 45, 1},
                       {-0.0001, -0.0001, 0, night + 3600, 2}});
    const std::string path = Path("out.igc");
    ASSERT_EQ(data.ExportIgc(path.c_str(), 1, "out", "WGS 84"), 1);

    const ToolRun run = Gpsbabel({"-t", "-i", "igc", "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    const std::vector<Row> rows = ParseUnicsv(run.output);
    ASSERT_EQ(rows.size(), 8u) << run.output;
    size_t n = 0;
    for (int t = 0; t < data.trackCount; ++t) {
        for (int i = 0; i < data.GetTrackDataCount(t); ++i, ++n) {
            SCOPED_TRACE(n);
            double lat = 0, lon = 0, alt = 0;
            data.GetTrackPosition(t, i, &lat, &lon, &alt);
            // A thousandth of a minute in the file, six decimals of a degree from gpsbabel.
            EXPECT_NEAR(rows[n].lat, lat, 0.0005 / 60 + 5e-7);
            EXPECT_NEAR(rows[n].lon, lon, 0.0005 / 60 + 5e-7);
            EXPECT_EQ(rows[n].alt, std::round(alt));
            EXPECT_EQ(rows[n].date + "," + rows[n].time, DateText(data.GetTrackTime(t, i)));
        }
    }
}

TEST_F(IgcPeer, WeReadWhatGpsbabelWrites) {
    // gpsbabel writes one date line and lets the time of day pass midnight, and puts its
    // altitude in the GNSS field with a pressure altitude of 0.
    const std::vector<std::pair<Point, std::string>> points = {
        {{25.039083, 135.20575, 123, 0, 1}, "2009/07/15,23:59:45"},
        {{25.04, 135.21, 130, 0, 1}, "2009/07/15,23:59:58"},
        {{-25.05, -135.22, -3, 0, 1}, "2009/07/16,00:00:03"},
        {{-25.06, -135.23, 1200, 0, 1}, "2009/07/16,09:12:00"},
    };
    std::string csv = "No,Latitude,Longitude,Altitude,Date,Time\r\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i].first;
        csv += numtext::Format("%zu,%.6f,%.6f,%.0f,", i + 1, p.lat, p.lon, p.alt) +
               points[i].second + "\r\n";
    }
    std::ofstream(Path("in.csv"), std::ios::binary) << csv;
    const std::string igcPath = Path("babel.igc");
    Gpsbabel({"-t", "-i", "unicsv,utc=0", "-f", Path("in.csv"), "-o", "igc", "-F", igcPath});

    PlorixFile data;
    ASSERT_EQ(data.ImportIgc(igcPath.c_str(), 1), 1);
    ASSERT_EQ(data.trackCount, 1);
    ASSERT_EQ(data.GetTrackDataCount(0), static_cast<int>(points.size()));
    for (int i = 0; i < data.GetTrackDataCount(0); ++i) {
        SCOPED_TRACE(i);
        const Point& p = points[static_cast<size_t>(i)].first;
        double lat = 0, lon = 0, alt = 0;
        data.GetTrackPosition(0, i, &lat, &lon, &alt);
        EXPECT_NEAR(lat, p.lat, 0.0005 / 60 + 1e-9);
        EXPECT_NEAR(lon, p.lon, 0.0005 / 60 + 1e-9);
        EXPECT_EQ(alt, p.alt);
        EXPECT_EQ(DateText(data.GetTrackTime(0, i)), points[static_cast<size_t>(i)].second);
    }
}

// gpsbabel's reading of our export: one row per point, every point's date and time.
std::vector<std::string> BabelTimes(const std::string& path) {
    const ToolRun run = Gpsbabel({"-t", "-i", "igc", "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    std::vector<std::string> times;
    for (const Row& r : ParseUnicsv(run.output)) times.push_back(r.date + "," + r.time);
    return times;
}

std::vector<tracktimes::TimeCase> IgcWritable() {
    std::vector<tracktimes::TimeCase> cases;
    for (const tracktimes::TimeCase& c : tracktimes::Cases())
        if (c.pointHolds && c.igcDate) cases.push_back(c);
    return cases;
}

class IgcPeerTimes : public igctest::TempDir,
                     public ::testing::WithParamInterface<tracktimes::TimeCase> {};

TEST_P(IgcPeerTimes, GpsbabelReadsTheTimeWeWrite) {
    const std::string path = Path("one.igc");
    ASSERT_EQ(tracktimes::OnePoint(GetParam().utc).ExportIgc(path.c_str(), 1, "x", "WGS 84"), 1);
    EXPECT_EQ(BabelTimes(path), std::vector<std::string>{DateText(GetParam().utc)});
}

INSTANTIATE_TEST_SUITE_P(Edges, IgcPeerTimes, ::testing::ValuesIn(IgcWritable()), tracktimes::Name);

// Tracks of several days: gpsbabel and our importer read the same day for every fix.
struct DaysCase {
    const char* name;
    std::vector<std::vector<int>> tracks;  // seconds since 1989-12-31 UTC
};

void PrintTo(const DaysCase& c, std::ostream* os) {
    *os << c.name;
}

class IgcPeerDays : public igctest::TempDir, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(IgcPeerDays, GpsbabelAndOurImporterReadTheSameDays) {
    PlorixFile data;
    std::vector<std::string> expected;
    for (const std::vector<int>& times : GetParam().tracks) {
        std::vector<Point> points;
        for (int t : times) {
            points.push_back({35.5, 139.25, 100, t, 1});
            expected.push_back(DateText(int64_t{t} + PlorixFile::kGarminEpoch));
        }
        igctest::AddTrack(data, "T", points);
    }
    const std::string path = Path("days.igc");
    ASSERT_EQ(data.ExportIgc(path.c_str(), 1, "x", "WGS 84"), 1);
    EXPECT_EQ(BabelTimes(path), expected) << igctest::ReadText(path);
    PlorixFile back;
    ASSERT_EQ(back.ImportIgc(path.c_str(), 1), 1);
    std::vector<std::string> ours;
    for (int i = 0; i < back.GetTrackDataCount(0); ++i)
        ours.push_back(DateText(back.GetTrackTime(0, i)));
    EXPECT_EQ(ours, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, IgcPeerDays,
    ::testing::Values(
        // Five days later, at an earlier time of day.
        DaysCase{"LaterDayEarlierHour",
                 {{GarminTime(2009, 7, 15, 14, 0, 0), GarminTime(2009, 7, 15, 14, 0, 10)},
                  {GarminTime(2009, 7, 20, 9, 0, 0), GarminTime(2009, 7, 20, 9, 0, 10)}}},
        DaysCase{"AcrossUtcMidnight",
                 {{GarminTime(2009, 7, 15, 23, 59, 50), GarminTime(2009, 7, 15, 23, 59, 59),
                   GarminTime(2009, 7, 16, 0, 0, 5), GarminTime(2009, 7, 16, 0, 10, 0)}}},
        // A later track that starts earlier on the same day, then two days on.
        DaysCase{"BackOnTheSameDayThenOn",
                 {{GarminTime(2009, 7, 15, 23, 59, 58), GarminTime(2009, 7, 16, 0, 10, 0)},
                  {GarminTime(2009, 7, 16, 0, 5, 0), GarminTime(2009, 7, 18, 0, 1, 0)}}},
        // Past 2038, across a leap day, and back by years.
        DaysCase{"Past2038",
                 {{GarminTime(2040, 2, 28, 23, 59, 58), GarminTime(2040, 2, 29, 0, 0, 2),
                   GarminTime(2057, 12, 31, 23, 59, 59)},
                  {GarminTime(2038, 1, 19, 3, 14, 8), GarminTime(2038, 1, 19, 3, 14, 9)}}}),
    [](const ::testing::TestParamInfo<DaysCase>& info) { return info.param.name; });

}  // namespace
