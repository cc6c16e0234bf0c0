// Waypoints between the simulated receiver and gpsbabel, an independent host: what gpsbabel
// downloads is what the receiver holds, and what gpsbabel uploads the receiver stores as it
// was. The simulator is then checked against the control by the serial-link tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/support/GpxRead.h"
#include "tests/support/PeerTool.h"
#include "tests/support/SimModels.h"

namespace {

using namespace std::chrono_literals;

// The names gpsbabel gives the symbol codes used here.
const std::map<uint16_t, std::string> kPeerSymbolNames = {
    {18, "Waypoint"}, {16384, "Airport"}, {8219, "Zoo"},
    {0, "Anchor"},    {150, "Boat Ramp"}, {8246, "Summit"},
};

// The rows cover both hemispheres, a height below sea level, symbol code 0 and one missing
// altitude. Coordinates are converted to semicircles here, so the test compares with what the
// receiver holds and not with the typed decimals. A new symbol code also needs an entry in
// kPeerSymbolNames, because the test looks it up with at(), which throws on an unknown key.
std::vector<sim::SimWaypoint> SampleWaypoints() {
    struct Row {
        const char* ident;
        const char* comment;
        double lat, lon;
        float alt;
        uint16_t smbl;
    };
    const Row rows[] = {
        {"TOKYO", "Tower", 35.658581, 139.745433, 333.0f, 18},
        {"HANEDA", "Airport", 35.549393, 139.779839, 6.5f, 16384},
        {"UENO", "Zoo gate", 35.716573, 139.771348, 12.25f, 8219},
        {"SOUTH", "Below the equator", -33.856784, 151.215297, -3.75f, 0},
        {"WEST", "Liberty", 40.689247, -74.044502, 1.0e25f, 150},  // no altitude
        {"FUJI", "Summit", 35.360556, 138.727778, 3776.0f, 8246},
    };
    std::vector<sim::SimWaypoint> out;
    for (const Row& r : rows) {
        sim::SimWaypoint w;
        w.ident = r.ident;
        w.comment = r.comment;
        w.lat = sim::ToSemicircles(r.lat);
        w.lon = sim::ToSemicircles(r.lon);
        w.alt = r.alt;
        w.smbl = r.smbl;
        out.push_back(w);
    }
    return out;
}

// Holds the factory and not a finished model, so the fixture and the test-name generator can build
// their own.
struct Receiver {
    sim::Model (*make)();
};
// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failure would show raw bytes.
void PrintTo(const Receiver& r, std::ostream* os) {
    *os << r.make().product.description;
}

class GpsbabelWaypoints : public ::testing::TestWithParam<Receiver> {
  protected:
    // The model comes first, since the product, the feature and the directory name are taken from
    // it. Record type and process id in the name keep the two parameter runs, and test processes
    // running side by side, out of each other's files.
    void SetUp() override {
        model = GetParam().make();
        sim.SetProduct(model.product);
        waypoints = std::make_shared<sim::WaypointFeature>(model.types);
        sim.AddFeature(waypoints);
        dir = std::filesystem::temp_directory_path() /
              ("gpsbabel-wpt-" + std::to_string(model.types.waypoint) + "-" +
               std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The arguments are taken by value, so putting the program name in front does not change the
    // caller's list.
    ToolRun Gpsbabel(std::vector<std::string> args) {
        args.insert(args.begin(), "gpsbabel");
        return RunTool(args, 60s);
    }

    sim::Model model;
    sim::GarminSimulator sim;
    // Also handed to the simulator, so the test can fill and read the receiver's waypoints between
    // gpsbabel runs.
    std::shared_ptr<sim::WaypointFeature> waypoints;
    std::filesystem::path dir;
};

TEST_P(GpsbabelWaypoints, DownloadAndUploadBack) {
    const auto original = SampleWaypoints();
    waypoints->Set(original);
    const std::string file = (dir / "down.gpx").string();

    ToolRun down = Gpsbabel({"-w", "-i", "garmin", "-f", sim.SlavePath(), "-o", "gpx", "-F", file});
    ASSERT_EQ(down.exitCode, 0) << down.output;
    gpx::File got;
    ASSERT_TRUE(gpx::Read(file, got));
    // The loop pairs entries by position, so a different count has to stop the test here, and the
    // order must survive the transfer too.
    ASSERT_EQ(got.waypoints.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        const sim::SimWaypoint& w = original[i];
        const gpx::Point& p = got.waypoints[i];
        EXPECT_EQ(p.name, w.ident);
        EXPECT_EQ(p.cmt, w.comment);
        // One semicircle is 180/2^31, about 8.4e-8 degrees, so 1e-6 leaves about twelve steps for
        // the decimal text in the GPX file.
        EXPECT_NEAR(p.lat, sim::ToDegrees(w.lat), 1e-6) << w.ident;
        EXPECT_NEAR(p.lon, sim::ToDegrees(w.lon), 1e-6) << w.ident;
        // The limit lies below the 1.0e25 mark and far above the real heights in the sample. A
        // missing altitude must stay absent and not turn into a number.
        if (w.alt > 1e24f) {
            EXPECT_FALSE(p.ele.has_value()) << w.ident;
        } else {
            ASSERT_TRUE(p.ele.has_value()) << w.ident;
            EXPECT_NEAR(*p.ele, w.alt, 1e-3) << w.ident;
        }
        EXPECT_EQ(p.sym, kPeerSymbolNames.at(w.smbl)) << w.ident;
    }

    // Back into an empty receiver: it holds what it started with. gpsbabel chooses its own
    // display setting, so that is not compared.
    waypoints->Set({});
    ToolRun up = Gpsbabel({"-w", "-i", "gpx", "-f", file, "-o", "garmin", "-F", sim.SlavePath()});
    ASSERT_EQ(up.exitCode, 0) << up.output;
    // The store is read only after the simulator has counted one upload, so the comparison does
    // not race with the transfer.
    ASSERT_TRUE(waypoints->WaitForUploads(1));
    const auto held = waypoints->Get();
    EXPECT_EQ(waypoints->BadRecords(), 0);
    ASSERT_EQ(held.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(held[i].ident, original[i].ident);
        EXPECT_EQ(held[i].comment, original[i].comment);
        EXPECT_NEAR(held[i].lat, original[i].lat, 1) << original[i].ident;  // semicircles
        EXPECT_NEAR(held[i].lon, original[i].lon, 1) << original[i].ident;
        if (original[i].alt > 1e24f)
            EXPECT_GT(held[i].alt, 1e24f) << original[i].ident;
        else
            EXPECT_NEAR(held[i].alt, original[i].alt, 1e-3) << original[i].ident;
        EXPECT_EQ(held[i].smbl, original[i].smbl) << original[i].ident;
    }
}

INSTANTIATE_TEST_SUITE_P(NewerReceivers, GpsbabelWaypoints,
                         ::testing::Values(Receiver{&sim::ETrex}, Receiver{&sim::Gps76}),
                         [](const auto& info) {
                             // GoogleTest needs distinct suffixes made of letters, digits and
                             // underscores; the record type gives one for each receiver.
                             return "D" + std::to_string(info.param.make().types.waypoint);
                         });

}  // namespace
