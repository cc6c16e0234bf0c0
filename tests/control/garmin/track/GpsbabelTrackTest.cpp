// Tracks between the simulated receiver and gpsbabel, an independent host of the protocol:
// what gpsbabel downloads is what the receiver holds, and what gpsbabel uploads the receiver
// files as the control would send it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "control/store/ZubData.h"
#include "tests/support/GarminSim.h"
#include "tests/support/GpxRead.h"
#include "tests/support/PeerTool.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/SimTracks.h"

namespace {

using namespace std::chrono_literals;
using sim::SimTrack;
using sim::SimTrackPoint;

constexpr uint32_t kGarminEpoch = 631065600;  // 1989-12-31 00:00:00 UTC in Unix seconds

std::string IsoTime(uint32_t garminTime) {
    time_t t = static_cast<time_t>(garminTime) + kGarminEpoch;
    tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Two tracks, the second with two segments; one point without altitude; positions in all
// four quarters of the globe.
std::vector<SimTrack> SampleTracks() {
    SimTrack a{"ACTIVE LOG", 1, 255, {}}, b{"SUNDAY", 0, 255, {}};
    for (int i = 0; i < 6; ++i) {
        a.points.push_back({35.6 + i * 0.0011, 139.7 - i * 0.0013, 40.5f + static_cast<float>(i),
                            1000000000u + 7u * static_cast<uint32_t>(i), i == 0});
        b.points.push_back({-33.9 - i * 0.0021, -70.6 + i * 0.0017, i == 4 ? 1.0e25f : -3.25f,
                            1100000000u + 11u * static_cast<uint32_t>(i), i == 0 || i == 3});
    }
    return {a, b};
}

class GpsbabelTracks : public ::testing::Test {
  protected:
    void SetUp() override {
        receiver.AddFeature(tracks);  // an eTrex: A301 with D310 headers and D301 points
        dir = std::filesystem::temp_directory_path() /
              ("zelnik-gpsbabel-trk-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The control as an identified eTrex on COM1.
        receiver.AttachAsComPort(1);
        zub.linkTimeouts = FastTimeouts();
        ASSERT_TRUE(zub.SetProductID(130));
        zub.trackPointType = 4301;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    ToolRun Gpsbabel(std::vector<std::string> args) {
        args.insert(args.begin(), "gpsbabel");
        return RunTool(args, 60s);
    }

    sim::GarminSimulator receiver;
    std::shared_ptr<sim::SimTracks> tracks = std::make_shared<sim::SimTracks>();
    std::filesystem::path dir;
    ZubData zub{nullptr};
};

}  // namespace

TEST_F(GpsbabelTracks, DownloadAgreesWithTheReceiverAndWithTheControl) {
    const std::vector<SimTrack> original = SampleTracks();
    tracks->SetTracks(original);
    const std::string file = (dir / "down.gpx").string();
    ToolRun down =
        Gpsbabel({"-t", "-i", "garmin", "-f", receiver.SlavePath(), "-o", "gpx", "-F", file});
    ASSERT_EQ(down.exitCode, 0) << down.output;
    gpx::File got;
    ASSERT_TRUE(gpx::Read(file, got));
    ASSERT_EQ(got.tracks.size(), 2u);

    // The control downloads the same receiver.
    ASSERT_EQ(zub.DownloadTrack(PortSettings{}), 1);
    ASSERT_EQ(zub.tracks.size(), 2u);

    for (size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(got.tracks[t].name, original[t].name);
        EXPECT_STREQ(zub.tracks[t].name, original[t].name.c_str());
        ASSERT_EQ(got.tracks[t].segments.size(), t == 0 ? 1u : 2u);
        ASSERT_EQ(zub.tracks[t].segments.size(), got.tracks[t].segments.size());
        size_t k = 0;
        for (size_t s = 0; s < got.tracks[t].segments.size(); ++s) {
            const auto& peerSegment = got.tracks[t].segments[s];
            const auto& ourSegment = zub.tracks[t].segments[s].points;
            ASSERT_EQ(peerSegment.size(), ourSegment.size());
            for (size_t i = 0; i < peerSegment.size(); ++i, ++k) {
                const SimTrackPoint& want = original[t].points[k];
                const gpx::Point& peer = peerSegment[i];
                const GpsTrackPoint& ours = ourSegment[i];
                EXPECT_NEAR(peer.lat, want.latitude, 1e-6);
                EXPECT_NEAR(peer.lon, want.longitude, 1e-6);
                // Both hosts read the same semicircles: they agree to the last bit of GPX.
                EXPECT_NEAR(ours.latitude, peer.lat, 5e-10);
                EXPECT_NEAR(ours.longitude, peer.lon, 5e-10);
                EXPECT_EQ(peer.time, IsoTime(want.time));
                EXPECT_EQ(ours.time, want.time);
                if (want.altitude > 1e24f) {
                    // gpsbabel 1.8 passes a track point's "unknown" through as 1e25 metres.
                    EXPECT_TRUE(!peer.ele.has_value() || *peer.ele >= 1e24);
                    EXPECT_EQ(ours.altitude, -9999.0);
                } else {
                    ASSERT_TRUE(peer.ele.has_value());
                    EXPECT_NEAR(*peer.ele, want.altitude, 1e-3);
                    EXPECT_EQ(ours.altitude, want.altitude);
                }
            }
        }
    }
}

TEST_F(GpsbabelTracks, UploadIsFiledAsTheControlWouldSendIt) {
    // gpsbabel takes the tracks from a file it downloaded itself.
    tracks->SetTracks(SampleTracks());
    const std::string file = (dir / "down.gpx").string();
    ToolRun down =
        Gpsbabel({"-t", "-i", "garmin", "-f", receiver.SlavePath(), "-o", "gpx", "-F", file});
    ASSERT_EQ(down.exitCode, 0) << down.output;
    tracks->SetTracks({});
    ToolRun up =
        Gpsbabel({"-t", "-i", "gpx", "-f", file, "-o", "garmin", "-F", receiver.SlavePath()});
    ASSERT_EQ(up.exitCode, 0) << up.output;
    ASSERT_TRUE(tracks->UploadEnd().has_value());
    const uint16_t peerCount = tracks->UploadCount();
    const std::vector<SimTrack> peer = tracks->UploadedTracks();

    // The control uploads the same tracks from its store.
    tracks->SetTracks(SampleTracks());
    ASSERT_EQ(zub.DownloadTrack(PortSettings{}), 1);
    ASSERT_EQ(zub.UploadTrack(PortSettings{}), 1);
    const std::vector<SimTrack> ours = tracks->UploadedTracks();
    EXPECT_EQ(tracks->UploadCount(), peerCount);

    const std::vector<SimTrack> original = SampleTracks();
    ASSERT_EQ(peer.size(), original.size());
    ASSERT_EQ(ours.size(), original.size());
    for (size_t t = 0; t < original.size(); ++t) {
        EXPECT_EQ(peer[t].name, original[t].name);
        EXPECT_EQ(ours[t].name, original[t].name);
        ASSERT_EQ(peer[t].points.size(), original[t].points.size());
        ASSERT_EQ(ours[t].points.size(), original[t].points.size());
        for (size_t i = 0; i < original[t].points.size(); ++i) {
            const SimTrackPoint& want = original[t].points[i];
            for (const SimTrackPoint* p : {&peer[t].points[i], &ours[t].points[i]}) {
                EXPECT_EQ(sim::SimTracks::ToSemicircles(p->latitude),
                          sim::SimTracks::ToSemicircles(want.latitude));
                EXPECT_EQ(sim::SimTracks::ToSemicircles(p->longitude),
                          sim::SimTracks::ToSemicircles(want.longitude));
                EXPECT_EQ(p->time, want.time);
                EXPECT_EQ(p->newSegment, want.newSegment);
                if (want.altitude > 1e24f) {
                    EXPECT_GE(p->altitude, 1e24f);
                } else {
                    EXPECT_NEAR(p->altitude, want.altitude, 1e-3);
                }
            }
        }
    }
}

namespace {

// The rate request and rate checks among the host's frames.
std::vector<sim::Frame> RateFrames(const sim::GarminSimulator& receiver) {
    std::vector<sim::Frame> out;
    for (const sim::Frame& f : receiver.HostFrames()) {
        if (f[1] == Pid_Speed_Request ||
            (f[1] == Pid_Command_Data && sim::FrameWord(f) == Cmnd_Speed_Check)) {
            out.push_back(f);
        }
    }
    return out;
}

}  // namespace

TEST_F(GpsbabelTracks, RateChangeAgreesWithTheControls) {
    // gpsbabel asks for 38400 and checks it at the new rate, as the control does. (Whether its
    // download at 38400 then succeeds depends on how quickly this machine lets the simulator
    // follow gpsbabel's switch, so only the exchange is compared.)
    auto peerSpeed = std::make_shared<sim::SimSpeed>();
    receiver.AddFeature(peerSpeed);
    tracks->SetTracks(SampleTracks());
    const std::string file = (dir / "fast.gpx").string();
    ToolRun down = Gpsbabel(
        {"-t", "-i", "garmin,baud=38400", "-f", receiver.SlavePath(), "-o", "gpx", "-F", file});
    ASSERT_FALSE(down.timedOut) << down.output;
    ASSERT_FALSE(peerSpeed->Requests().empty()) << down.output;
    EXPECT_EQ(peerSpeed->Requests()[0], 38400u);
    std::vector<sim::Frame> peer = RateFrames(receiver);

    // The control against a receiver of its own that offers 9600 and 38400.
    sim::GarminSimulator own;
    auto speed = std::make_shared<sim::SimSpeed>();
    auto ownTracks = std::make_shared<sim::SimTracks>();
    own.AddFeature(speed);
    own.AddFeature(ownTracks);
    ownTracks->SetTracks(SampleTracks());
    speed->SetRates({9600, 38400});
    own.AttachAsComPort(2);
    PortSettings port;
    port.commPort = 2;
    zub.capWaypointType = 4108;
    zub.capRouteHeaderType = 4202;
    zub.speedSwitchDelay = 150ms;
    zub.SetLimitSpeed(38400);
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    EXPECT_EQ(zub.tracks.size(), 2u);
    std::vector<sim::Frame> ours = RateFrames(own);
    ASSERT_EQ(ours.size(), 3u);  // the request, two checks
    ASSERT_GE(peer.size(), 2u);
    EXPECT_EQ(peer[0], ours[0]);  // 10 30 04 00 96 00 00 36 10 03
    EXPECT_EQ(peer[1], ours[1]);  // 10 0A 02 3A 00 BA 10 03
}
