// The whole receiver conversation checked against an independent host. For one receiver of the
// older family (GPS12XL: D103 waypoints, D201 routes, D300 track points) and one of the newer
// (GPS76: D109 waypoints, D202 routes with D210 links, D310 headers and D301 points):
//   1. gpsbabel downloads tracks, waypoints and routes and what it writes is what the receiver
//      holds; gpsbabel uploads them back into an emptied receiver, which then holds what it
//      started with;
//   2. the control downloads the same data and uploads it back, with the same outcome.
//
// Documented differences, each applied below where it arises:
//   - positions: gpsbabel and the receiver round to the semicircle; the control's upload adds
//     half a semicircle and truncates toward zero, so positions come back within 2 semicircles
//     (about 1e-7 degree);
//   - altitudes: the older records carry none; the control adds half a metre to every
//     downloaded newer-family altitude and stores "none" (1e25) as -9999;
//   - names: the control keeps 10 ident bytes (6 in the older family); the older family pads
//     idents, comments and route names with spaces, compared here with trailing spaces trimmed;
//   - gpsbabel and the older family: it sends D201 headers without the route number and
//     comment, puts an empty waypoint between each two route points of an A200 route, and
//     leaves the last byte of a D103 comment undefined (comments compared on 39 bytes);
//   - gpsbabel keeps only name and position of a route point (its GPX route points carry no
//     comment, symbol or altitude), so route points it uploads are compared on those;
//   - gpsbabel chooses its own waypoint display setting; display is not compared;
//   - tracks: the older receivers' D300 points carry no altitude and their one track log no
//     name; a simulated receiver files uploaded tracks apart from the ones it sends, so the
//     track upload is the last of each host's uploads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "control/store/ZubData.h"
#include "tests/support/GpxRead.h"
#include "tests/support/PeerTool.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/SimTracks.h"

namespace {

using namespace std::chrono_literals;
constexpr int kComPort = 6;

std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

sim::SimWaypoint Point(const char* ident, const char* comment, double lat, double lon, float alt,
                       uint16_t smbl) {
    sim::SimWaypoint w;
    w.ident = ident;
    w.comment = comment;
    w.lat = sim::ToSemicircles(lat);
    w.lon = sim::ToSemicircles(lon);
    w.alt = alt;
    w.smbl = smbl;
    return w;
}

struct Dataset {
    std::vector<sim::SimWaypoint> waypoints;
    std::vector<sim::SimRoute> routes;
    std::vector<sim::SimTrack> tracks;
};

// A track of `segments` runs of `points` points each, one second apart, climbing.
sim::SimTrack MakeTrack(const char* name, int segments, int points, double lat, bool altitudes) {
    sim::SimTrack t;
    t.name = name;
    for (int s = 0; s < segments; ++s) {
        for (int i = 0; i < points; ++i) {
            sim::SimTrackPoint p;
            p.latitude = sim::ToDegrees(sim::ToSemicircles(lat + s * 0.01 + i * 0.001));
            p.longitude = sim::ToDegrees(sim::ToSemicircles(139.5 - i * 0.002));
            p.altitude = altitudes ? 100.0f + 2.5f * static_cast<float>(i) : 0.0f;
            p.time = 1100000000u + static_cast<uint32_t>(s * 3600 + i * 10);
            p.newSegment = i == 0;
            t.points.push_back(p);
        }
    }
    return t;
}

// Idents, comments and symbols both families can carry: capitals and digits, 6-byte idents,
// symbols of the 4103 table.
Dataset MakeDataset(bool newer) {
    Dataset d;
    const float none = 1.0e25f;
    d.waypoints = {
        Point("TOKYO", "TOWER", 35.658581, 139.745433, newer ? 333.0f : none, 1),
        Point("HANEDA", "AIRPORT", 35.549393, 139.779839, newer ? 6.5f : none, 2),
        Point("SOUTH", "BELOW", -33.856784, 151.215297, newer ? -3.75f : none, 3),
        Point("WEST1", "LIBERTY", 40.689247, -74.044502, none, 7),
    };
    sim::SimRoute a;
    a.number = 1;
    a.name = "FIRST";
    a.points = {d.waypoints[0], d.waypoints[1], d.waypoints[2]};
    sim::SimRoute b;
    b.number = 2;
    b.name = "SECOND";
    b.points = {d.waypoints[3], d.waypoints[0]};
    d.routes = {a, b};
    // The older receivers keep one track log without a name; the newer ones named tracks.
    if (newer)
        d.tracks = {MakeTrack("DAY ONE", 2, 6, 35.1, true),
                    MakeTrack("DAY TWO", 1, 12, 35.3, true)};
    else
        d.tracks = {MakeTrack("", 2, 8, 35.1, false)};
    return d;
}

struct Family {
    sim::Model (*model)();
    bool newer;
};
void PrintTo(const Family& f, std::ostream* os) {
    *os << (f.newer ? "newer" : "older");
}

class ReceiverConversation : public ::testing::TestWithParam<Family> {
  protected:
    void SetUp() override {
        model = GetParam().model();
        newer = GetParam().newer;
        sim.SetProduct(model.product);
        waypoints = std::make_shared<sim::WaypointFeature>(model.types);
        routes = std::make_shared<sim::RouteFeature>(model.types);
        tracks = std::make_shared<sim::SimTracks>();
        tracks->SetFormats(model.trackPoint, 310, model.trackHeaders);
        speed = std::make_shared<sim::SimSpeed>();
        sim.AddFeature(waypoints);
        sim.AddFeature(routes);
        sim.AddFeature(tracks);
        sim.AddFeature(speed);
        original = MakeDataset(newer);
        waypoints->Set(original.waypoints);
        routes->Set(original.routes);
        tracks->SetTracks(original.tracks);
        dir = std::filesystem::temp_directory_path() /
              ("zelnik-e2e-" + std::to_string(model.product.productId) + "-" +
               std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void EmptyReceiver() {
        waypoints->Set({});
        routes->Set({});
        tracks->SetTracks({});
    }

    // The tracks a host uploaded (the simulator files them apart from what it sends).
    void ExpectUploadedTracksAreOriginal() {
        for (int i = 0; i < 500 && !tracks->UploadEnd(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(tracks->UploadEnd().has_value());
        auto got = tracks->UploadedTracks();
        ASSERT_EQ(got.size(), original.tracks.size());
        for (size_t t = 0; t < got.size(); ++t) {
            const sim::SimTrack& want = original.tracks[t];
            if (newer) {
                EXPECT_EQ(got[t].name, want.name);
            }
            ASSERT_EQ(got[t].points.size(), want.points.size()) << want.name;
            for (size_t i = 0; i < got[t].points.size(); ++i) {
                const auto& g = got[t].points[i];
                const auto& w = want.points[i];
                EXPECT_NEAR(g.latitude, w.latitude, 2e-7) << want.name << " " << i;
                EXPECT_NEAR(g.longitude, w.longitude, 2e-7) << want.name << " " << i;
                EXPECT_EQ(g.time, w.time) << want.name << " " << i;
                EXPECT_EQ(g.newSegment, w.newSegment) << want.name << " " << i;
                if (newer) {
                    EXPECT_NEAR(g.altitude, w.altitude, 1e-3) << want.name << " " << i;
                }
            }
        }
    }

    // The receiver holds the original data again, after an upload by gpsbabel or the control.
    void ExpectReceiverHoldsOriginal(bool byGpsbabel, bool byControl) {
        // Each upload of waypoints and routes ends with two closing packets.
        ASSERT_TRUE(waypoints->WaitForUploads(2));
        ASSERT_TRUE(routes->WaitForUploads(2));
        EXPECT_EQ(waypoints->BadRecords(), 0);
        EXPECT_EQ(routes->BadRecords(), 0);
        auto held = waypoints->Get();
        ASSERT_EQ(held.size(), original.waypoints.size());
        for (size_t i = 0; i < held.size(); ++i)
            ExpectSameWaypoint(held[i], original.waypoints[i], byGpsbabel, byControl);
        auto heldRoutes = routes->Get();
        ASSERT_EQ(heldRoutes.size(), original.routes.size());
        for (size_t r = 0; r < heldRoutes.size(); ++r) {
            sim::SimRoute got = heldRoutes[r];
            const sim::SimRoute& want = original.routes[r];
            if (byGpsbabel && !newer) {
                std::erase_if(got.points, [](const auto& w) { return w.ident.empty(); });
            } else {
                EXPECT_EQ(got.name, want.name);
                if (!newer) {
                    EXPECT_EQ(got.number, want.number);
                }
            }
            ASSERT_EQ(got.points.size(), want.points.size()) << want.name;
            for (size_t j = 0; j < got.points.size(); ++j) {
                if (byGpsbabel)
                    ExpectSamePlace(got.points[j], want.points[j]);
                else
                    ExpectSameWaypoint(got.points[j], want.points[j], false, byControl);
            }
        }
    }

    void ExpectSamePlace(const sim::SimWaypoint& got, const sim::SimWaypoint& want) {
        EXPECT_EQ(Trimmed(got.ident), want.ident);
        EXPECT_NEAR(got.lat, want.lat, 2) << want.ident;
        EXPECT_NEAR(got.lon, want.lon, 2) << want.ident;
    }

    void ExpectSameWaypoint(const sim::SimWaypoint& got, const sim::SimWaypoint& want,
                            bool byGpsbabel, bool byControl) {
        ExpectSamePlace(got, want);
        std::string comment = got.comment;
        if (byGpsbabel && !newer) comment = Trimmed(comment.substr(0, 39));
        EXPECT_EQ(comment, want.comment) << want.ident;
        EXPECT_EQ(got.smbl, want.smbl) << want.ident;
        if (!newer) return;
        if (want.alt > 1e24f)
            EXPECT_EQ(got.alt, byControl ? -9999.0f : want.alt) << want.ident;
        else
            EXPECT_NEAR(got.alt, want.alt + (byControl ? 0.5f : 0.0f), 1e-3) << want.ident;
    }

    ToolRun Gpsbabel(std::vector<std::string> args) {
        args.insert(args.begin(), "gpsbabel");
        return RunTool(args, 60s);
    }

    sim::Model model;
    bool newer = false;
    sim::GarminSimulator sim;
    std::shared_ptr<sim::WaypointFeature> waypoints;
    std::shared_ptr<sim::RouteFeature> routes;
    std::shared_ptr<sim::SimTracks> tracks;
    std::shared_ptr<sim::SimSpeed> speed;
    Dataset original;
    std::filesystem::path dir;
};

TEST_P(ReceiverConversation, GpsbabelDownloadsAndUploadsBack) {
    const std::string file = (dir / "receiver.gpx").string();
    ToolRun down =
        Gpsbabel({"-w", "-r", "-i", "garmin", "-f", sim.SlavePath(), "-o", "gpx", "-F", file});
    ASSERT_EQ(down.exitCode, 0) << down.output;
    gpx::File got;
    ASSERT_TRUE(gpx::Read(file, got));
    ASSERT_EQ(got.waypoints.size(), original.waypoints.size());
    for (size_t i = 0; i < got.waypoints.size(); ++i) {
        const auto& w = original.waypoints[i];
        EXPECT_EQ(got.waypoints[i].name, w.ident);
        EXPECT_NEAR(got.waypoints[i].lat, sim::ToDegrees(w.lat), 1e-6);
        EXPECT_NEAR(got.waypoints[i].lon, sim::ToDegrees(w.lon), 1e-6);
        if (newer && w.alt < 1e24f) {
            ASSERT_TRUE(got.waypoints[i].ele.has_value()) << w.ident;
            EXPECT_NEAR(*got.waypoints[i].ele, w.alt, 1e-3);
        }
    }
    ASSERT_EQ(got.routes.size(), original.routes.size());
    for (size_t r = 0; r < got.routes.size(); ++r) {
        EXPECT_EQ(Trimmed(got.routes[r].name), original.routes[r].name);
        ASSERT_EQ(got.routes[r].points.size(), original.routes[r].points.size());
        for (size_t j = 0; j < got.routes[r].points.size(); ++j) {
            EXPECT_EQ(Trimmed(got.routes[r].points[j].name), original.routes[r].points[j].ident);
            EXPECT_NEAR(got.routes[r].points[j].lat,
                        sim::ToDegrees(original.routes[r].points[j].lat), 1e-6);
        }
    }

    EmptyReceiver();
    ToolRun up =
        Gpsbabel({"-w", "-r", "-i", "gpx", "-f", file, "-o", "garmin", "-F", sim.SlavePath()});
    ASSERT_EQ(up.exitCode, 0) << up.output;
    ExpectReceiverHoldsOriginal(true, false);
}

TEST_P(ReceiverConversation, ControlDownloadsAndUploadsBack) {
    sim.AttachAsComPort(kComPort);
    RecordingEvents events;
    ZubData data(&events);
    data.linkTimeouts = FastTimeouts();
    PortSettings port{kComPort};
    int32_t id = 0, version = 0;
    char description[64];
    ASSERT_EQ(data.ReadProductID(port, id, version, description), 1);
    ASSERT_EQ(id, model.product.productId);
    ASSERT_TRUE(data.SetProductID(id));

    // The newer receivers may change their speed: every transfer then runs at 115200.
    if (newer) data.SetLimitSpeed(115200);

    ASSERT_EQ(data.DownloadTrack(port), 1);
    ASSERT_EQ(data.DownloadWaypoint(port), 1);
    ASSERT_EQ(data.DownloadRoute(port), 1);
    ASSERT_EQ(data.tracks.size(), original.tracks.size());
    for (size_t t = 0; t < data.tracks.size(); ++t) {
        if (newer) {
            EXPECT_STREQ(data.tracks[t].name, original.tracks[t].name.c_str());
        }
        size_t n = 0;
        for (const auto& seg : data.tracks[t].segments) n += seg.points.size();
        EXPECT_EQ(n, original.tracks[t].points.size());
    }
    ASSERT_EQ(data.waypoints.size(), original.waypoints.size());
    for (size_t i = 0; i < data.waypoints.size(); ++i) {
        EXPECT_EQ(Trimmed(data.waypoints[i].ident), original.waypoints[i].ident);
        EXPECT_NEAR(data.waypoints[i].latitude, sim::ToDegrees(original.waypoints[i].lat), 1e-6);
        EXPECT_NEAR(data.waypoints[i].longitude, sim::ToDegrees(original.waypoints[i].lon), 1e-6);
        EXPECT_EQ(data.waypoints[i].smbl, original.waypoints[i].smbl);
    }
    ASSERT_EQ(data.routes.size(), original.routes.size());
    for (size_t r = 0; r < data.routes.size(); ++r) {
        EXPECT_EQ(Trimmed(data.routes[r].name), original.routes[r].name);
        EXPECT_EQ(data.routes[r].number, newer ? 0 : original.routes[r].number);
        EXPECT_EQ(data.routes[r].waypoints.size(), original.routes[r].points.size());
    }

    EmptyReceiver();
    ASSERT_EQ(data.UploadWaypoint(port), 1);
    ASSERT_EQ(data.UploadRoute(port), 1);
    ExpectReceiverHoldsOriginal(false, true);
    ASSERT_EQ(data.UploadTrack(port), 1);
    ExpectUploadedTracksAreOriginal();
    if (newer) {
        // Six transfers, each up to 115200 and back to 9600.
        EXPECT_EQ(events.speeds.size(), 12u);
        EXPECT_EQ(speed->Resets(), 6);
    } else {
        EXPECT_TRUE(events.speeds.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, ReceiverConversation,
                         ::testing::Values(Family{sim::Gps12XL, false}, Family{sim::Gps76, true}),
                         [](const auto& info) { return info.param.newer ? "GPS76" : "GPS12XL"; });

}  // namespace
