// gpsbabel reads the text waypoint and track files through xcsv styles of their layout; what it
// finds must be what the data held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "SampleData.h"
#include "tests/control/datum/PeerTool.h"
#include "tests/support/FormatFiles.h"

namespace {

using formatfiles::Fixture;

struct PeerPoint {
    std::string name;
    double lat = 0, lon = 0, alt = 0;
    std::string description;
    long long time = 0;
};

// gpsbabel's reading of `file` (a waypoint or track file, by `what`), one point a line.
std::vector<PeerPoint> ReadWithGpsBabel(const std::string& file, const char* what,
                                        const char* style) {
    const ToolResult r = RunTool({"gpsbabel", what, "-i", "xcsv,style=" + Fixture(style), "-f",
                                  file, "-o", "xcsv,style=" + Fixture("check.style"), "-F", "-"});
    EXPECT_EQ(r.exitCode, 0) << "gpsbabel must be installed and read the file";
    std::vector<PeerPoint> points;
    size_t start = 0;
    while (start < r.output.size()) {
        size_t end = r.output.find('\n', start);
        if (end == std::string::npos) end = r.output.size();
        std::vector<std::string> f;
        size_t from = start;
        for (;;) {
            const size_t tab = r.output.find('\t', from);
            if (tab == std::string::npos || tab > end) {
                f.push_back(r.output.substr(from, end - from));
                break;
            }
            f.push_back(r.output.substr(from, tab - from));
            from = tab + 1;
        }
        start = end + 1;
        if (f.size() != 6) {
            ADD_FAILURE() << "unexpected gpsbabel line";
            continue;
        }
        PeerPoint p;
        p.name = f[0];
        EXPECT_TRUE(numtext::ParseDouble(f[1], p.lat) && numtext::ParseDouble(f[2], p.lon) &&
                    numtext::ParseDouble(f[3], p.alt));
        p.description = f[4];
        p.time = static_cast<long long>(numtext::LeadingDouble(f[5]));
        points.push_back(p);
    }
    return points;
}

TEST(GpsBabelPeer, ReadsTheTextWaypointFile) {
    formatfiles::TempDir dir;
    PlorixFile d = sample::Waypoints();
    const std::string out = dir.Path("waypoints.txt");
    ASSERT_EQ(d.ExportText(out.c_str(), 2, 1), 1);
    const std::vector<PeerPoint> peer = ReadWithGpsBabel(out, "-w", "text_waypoints.style");
    ASSERT_EQ(static_cast<int>(peer.size()), d.waypointCount);
    for (int i = 0; i < d.waypointCount; ++i) {
        const PeerPoint& p = peer[static_cast<size_t>(i)];
        double lat = 0, lon = 0, alt = 0;
        d.GetWaypointPosition(i, &lat, &lon, &alt);
        EXPECT_EQ(p.name, d.GetWaypointID(i, nullptr, 0));
        EXPECT_NEAR(p.lat, lat, 1e-6) << i;
        EXPECT_NEAR(p.lon, lon, 1e-6) << i;
        EXPECT_NEAR(p.alt, alt, 0.005) << i;
        // gpsbabel shows the name where the comment is empty.
        const std::string comment = d.GetWaypointComment(i, nullptr, 0);
        if (!comment.empty()) {
            EXPECT_EQ(p.description, comment) << i;
        }
    }
}

TEST(GpsBabelPeer, ReadsTheTextTrackFileWithItsTimes) {
    formatfiles::TempDir dir;
    PlorixFile d = sample::Tracks();
    d.timeZone = 0;  // local seconds are then UTC seconds, as gpsbabel takes them
    const std::string out = dir.Path("track.txt");
    ASSERT_EQ(d.ExportText(out.c_str(), 1, 1), 1);
    const std::vector<PeerPoint> peer = ReadWithGpsBabel(out, "-t", "text_track.style");
    // The points in file order: track 0 legs 1 and 2, then track 1.
    const int order[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};
    // Points without a time carry the time base itself; 2040 needs more than 32 bits.
    const long long epoch = PlorixFile::kGarminEpoch;
    const long long times[] = {sample::kApril2003 + epoch, epoch, sample::kJanuary2040 + epoch,
                               epoch};
    ASSERT_EQ(peer.size(), std::size(order));
    for (size_t k = 0; k < peer.size(); ++k) {
        const auto [t, i] = order[k];
        double lat = 0, lon = 0, alt = 0;
        d.GetTrackPosition(t, i, &lat, &lon, &alt);
        EXPECT_NEAR(peer[k].lat, lat, 1e-6) << k;
        EXPECT_NEAR(peer[k].lon, lon, 1e-6) << k;
        EXPECT_NEAR(peer[k].alt, alt, 0.005) << k;
        EXPECT_EQ(peer[k].time, times[k]) << k;
    }
}

}  // namespace
