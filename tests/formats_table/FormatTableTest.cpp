// The table of formats: the dialogs' filters as the map window shows them, and every entry's
// functions doing what the entry says it reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "formats/FormatTable.h"
#include "tests/support/FormatFiles.h"

namespace {

TEST(FormatTable, DialogFiltersByKind) {
    // Each filter entry is a label and a pattern, each closed by a bar, so the string also ends
    // with one. The order counts too: the next test looks formats up by their place in it,
    // starting at 1.
    EXPECT_EQ(formats::ImportFilter(formats::kTrack),
              "POT file (*.pot)|*.pot|MapServerScript(*.mps)|*.mps|Pro Atlas file (*.log)|*.log|"
              "Text file (*.txt)|*.txt|IGC file (*.igc)|*.igc|All files|*.*|");
    const std::string waypoints =
        "POT file (*.pot)|*.pot|MapServerScript(*.mps)|*.mps|Pro Atlas file (*.csv)|*.csv|"
        "Text file (*.txt)|*.txt|IGC file (*.igc)|*.igc|All files|*.*|";
    EXPECT_EQ(formats::ImportFilter(formats::kWaypoint), waypoints);
    EXPECT_EQ(formats::ImportFilter(formats::kRoute), waypoints);
    const struct {
        int kind;
        const char* pcx5;
        const char* proAtlas;
    } kinds[] = {{formats::kTrack, "trk", "log"},
                 {formats::kWaypoint, "wpt", "csv"},
                 {formats::kRoute, "rte", "csv"}};
    // Only the PCX5 and Pro Atlas extensions change with the kind. For routes, p is "rte" and a is
    // "csv", which gives "PCX5 file (*.rte)|*.rte" and "Pro Atlas file (*.csv)|*.csv".
    for (const auto& k : kinds) {
        const std::string p = k.pcx5, a = k.proAtlas;
        EXPECT_EQ(formats::ExportFilter(k.kind),
                  "POT file (*.pot)|*.pot|PCX5 file (*." + p + ")|*." + p +
                      "|MapServerScript(*.mps)|*.mps|Pro Atlas file (*." + a + ")|*." + a +
                      "|Text file (*.txt)|*.txt|IGC file (*.igc)|*.igc|KML file (*.kml)|*.kml|");
    }
}

TEST(FormatTable, FilterIndexesAndDefaultExtensions) {
    const char* imports[] = {"POT", "MapServer script", "Pro Atlas", "text", "IGC"};
    // Import and export numbers differ, because the import filter has no PCX5 entry: MapServer
    // script is 2 here but third in the export filter.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(formats::ImportFormat(i)->name, imports[i - 1]);
    EXPECT_EQ(formats::ImportFormat(6), nullptr);  // "All files"
    EXPECT_EQ(formats::ImportFormat(0), nullptr);
    // Asserted before the lookups below, which dereference export entries 2, 4 and 7.
    ASSERT_EQ(formats::Formats().size(), 7u);
    EXPECT_EQ(formats::ExportFormat(8), nullptr);
    // Element 2 holds the route extension. It is kept apart from the filter pattern: entry 4 of
    // the export filter offers *.csv for routes, while the default checked next is ".txt".
    EXPECT_EQ(formats::ExportFormat(2)->defaultExtension[2], ".rte");
    EXPECT_EQ(formats::ExportFormat(4)->defaultExtension[2], ".txt");
    // The exports whose result the window shows: Pro Atlas, IGC and KML.
    int shown = 0;
    // The flag adds 0 or 1, so the sum is the number of formats that have it set.
    for (const formats::Format& f : formats::Formats()) shown += f.exportResultShown;
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(formats::ExportFormat(7)->exportResultShown);
}

// One of each kind, with times, so every format has something to carry.
PlorixFile Sample() {
    // The track is added and sized before its points are set, since the setters address track 0
    // and points 0 and 1 by index. The waypoint is handled the same way: count first, then entry
    // 0.
    PlorixFile d;
    d.AddTrack(1);
    d.SetTrackDataCount(0, 2);
    d.SetTrackPosition(0, 0, 1, 35.5, 139.25, 10);
    d.SetTrackPosition(0, 1, 1, 35.51, 139.26, 12);
    d.SetTrackGarminTime(0, 0, 600000000);
    d.SetTrackGarminTime(0, 1, 600000010);
    d.SetWaypointCount(1);
    d.SetWaypoint(0, "CAMP", "lake", 35.5, 139.25, 10, 0, 0, 0, 0);
    d.AddRoute();
    d.InsertRouteWaypoint(0, 99999, "A", "", 35.5, 139.25, 0, 0, 0, 0);
    d.InsertRouteWaypoint(0, 99999, "B", "", 35.6, 139.35, 0, 0, 0, 0);
    return d;
}

int CountOf(const PlorixFile& d, int kind) {
    // Any kind other than track or waypoint is counted as a route.
    if (kind == formats::kTrack) return d.trackCount;
    if (kind == formats::kWaypoint) return d.waypointCount;
    return d.routeCount;
}

TEST(FormatTable, EveryEntryWritesAndReadsTheKindsItNames) {
    formatfiles::TempDir dir;
    formats::ExportOptions options;
    options.competitionId = "x";
    for (const formats::Format& f : formats::Formats()) {
        for (int kind = formats::kTrack; kind <= formats::kRoute; ++kind) {
            SCOPED_TRACE(std::string(f.name) + " kind " + std::to_string(kind));
            PlorixFile src = Sample();
            // Format name plus kind number gives each combination its own file, so an import below
            // can't pick up what another format or kind wrote.
            const std::string path = dir.Path(std::string(f.name) + std::to_string(kind));
            const int written = f.exportFile(src, path.c_str(), kind, options);
            // Text routes leave an empty file and answer 1; the other kinds a format does
            // not carry answer 0.
            if (f.Writes(kind) || f.name == "text")
                EXPECT_EQ(written, 1);
            else
                EXPECT_EQ(written, 0);
            // Formats without an import function stop here, and so do kinds the format doesn't
            // write, since there would be nothing to read back.
            if (!f.import || !f.Writes(kind)) continue;
            PlorixFile back;
            f.import(back, path.c_str(), kind, formats::ImportOptions{});
            // Works in both directions: a kind the entry claims to read must yield at least one
            // item, and a kind it writes but doesn't claim to read must leave the new object
            // empty.
            EXPECT_EQ(CountOf(back, kind) > 0, f.Reads(kind));
        }
    }
}

}  // namespace
