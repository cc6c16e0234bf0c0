// The registered Zelnik module driven as the map program drives it: created by class id,
// every call an Invoke through the host wrapper, data from the simulated receiver on a
// pseudo-terminal, events back through the connection point.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/host/ZelnikHost.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/SimTracks.h"

namespace {

// The simulator answers on this port. Other tests use 3 for a pseudo-terminal of their own and 6
// for a port with nothing behind it.
constexpr int16_t kComPort = 5;

// Every waypoint follows from its index, so the tests can work out what to expect: number 24 is
// "WP24" at 35.24, 139.48.
std::vector<sim::SimWaypoint> Waypoints(int n) {
    std::vector<sim::SimWaypoint> out;
    for (int i = 0; i < n; ++i) {
        sim::SimWaypoint w;
        w.ident = "WP" + std::to_string(i);
        // A semicircle is 180 / 2^31 degrees, about 8.4e-8, so the rounding here stays well within
        // the 1e-6 the tests allow.
        w.lat = sim::ToSemicircles(35.0 + i * 0.01);
        w.lon = sim::ToSemicircles(139.0 + i * 0.02);
        w.alt = 100.0f + i;
        w.smbl = 18;
        out.push_back(w);
    }
    return out;
}

// Events as the wrapper delivers them, with the threads they came on.
struct EventLog {
    // Guards all the lists below, since handlers run on whichever thread raises the event.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int32_t, int32_t>> receiving;
    std::vector<std::thread::id> receivingThreads;
    std::vector<int32_t> speeds;
    std::vector<std::thread::id> speedThreads;
    std::vector<std::vector<double>> fixes;  // valid, lat, lon, alt, t, vel, dir
    std::vector<std::thread::id> fixThreads;

    // The handlers keep a pointer to this log, so it must outlive the host it is wired to.
    void Wire(TZelnik& host) {
        host.OnReceiving = [this](int32_t n, int32_t total) {
            std::lock_guard lock(mutex);
            receiving.emplace_back(n, total);
            receivingThreads.push_back(std::this_thread::get_id());
            changed.notify_all();
        };
        // Does not signal the condition, as no test waits for a speed change.
        host.OnChangeTransferSpeed = [this](int32_t speed) {
            std::lock_guard lock(mutex);
            speeds.push_back(speed);
            speedThreads.push_back(std::this_thread::get_id());
        };
        host.OnNMEAReceived = [this](int16_t valid, double lat, double lon, double alt, int32_t t,
                                     double vel, int16_t dir) {
            std::lock_guard lock(mutex);
            fixes.push_back({double(valid), lat, lon, alt, double(t), vel, double(dir)});
            fixThreads.push_back(std::this_thread::get_id());
            changed.notify_all();
        };
    }
};

class ZelnikEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // The module has to be registered before host.Create, which finds the control by its class
        // id.
        ASSERT_EQ(Tool(""), 0);
        // The model comes first because the waypoint and route features are built from its record
        // types.
        model = sim::ETrex();
        sim.SetProduct(model.product);
        waypoints = std::make_shared<sim::WaypointFeature>(model.types);
        routes = std::make_shared<sim::RouteFeature>(model.types);
        sim.AddFeature(waypoints);
        sim.AddFeature(routes);
        sim.AddFeature(tracks);
        sim.AddFeature(speed);
        sim.AttachAsComPort(kComPort);
        log.Wire(host);
        ASSERT_EQ(host.Create(), com::S_OK);
        host.SetCommPort(kComPort);
        // Compare in WGS 84, as the receiver sends it.
        host.SelectDatumByName(u"WGS 84");
    }
    // Unregistering leaves a control that is alive working: the module stays loaded.
    void TearDown() override { EXPECT_EQ(Tool("-u "), 0); }
    // Runs the registration tool on the module and returns its exit code. The paths are quoted
    // because the command goes through the shell. A tool that did not exit normally gives -1, so
    // it cannot pass for the 0 of a success.
    static int Tool(const std::string& option) {
        const std::string command =
            std::string("'") + REGSVR_TOOL_PATH + "' -s " + option + "'" + ZELNIK_MODULE_PATH + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempConfig config;
    sim::Model model;
    sim::GarminSimulator sim;
    std::shared_ptr<sim::WaypointFeature> waypoints;
    std::shared_ptr<sim::RouteFeature> routes;
    std::shared_ptr<sim::SimTracks> tracks = std::make_shared<sim::SimTracks>();
    std::shared_ptr<sim::SimSpeed> speed = std::make_shared<sim::SimSpeed>();
    EventLog log;
    // Declared last and so destroyed first: the log its handlers write to and the simulator behind
    // the port still exist while the control goes away.
    TZelnik host;
};

}  // namespace

TEST_F(ZelnikEndToEnd, IdentifiesAndDownloadsWaypointsAndRoutes) {
    waypoints->Set(Waypoints(25));
    sim::SimRoute route;
    route.name = "HOME";
    route.points = Waypoints(3);
    routes->Set({route});

    int32_t id = 0, ver = 0;
    EXPECT_EQ(host.ReadProductID(id, ver), u"eTrex Software Version 3.00");
    // The simulated model's product number, and its version in hundredths: 300 stands for the 3.00
    // in the text.
    EXPECT_EQ(id, 130);
    EXPECT_EQ(ver, 300);
    EXPECT_EQ(host.GetErrorCode(), 0);

    ASSERT_EQ(host.DownloadWaypoint(), 1);
    ASSERT_EQ(host.GetWaypointCount(), 25);
    EXPECT_EQ(host.GetWaypointID(24), u"WP24");
    EXPECT_NEAR(host.GetWaypointLatitude(24), 35.24, 1e-6);
    EXPECT_NEAR(host.GetWaypointLongitude(24), 139.48, 1e-6);
    EXPECT_EQ(host.GetWaypointSmbl(24), 18);
    {
        std::lock_guard lock(log.mutex);
        // Progress comes with every tenth waypoint, so 25 of them give events at 10 and 20 and
        // none at the end.
        EXPECT_EQ(log.receiving, (std::vector<std::pair<int32_t, int32_t>>{{10, 25}, {20, 25}}));
        // The download blocks its caller and raises its events on that same thread.
        for (auto t : log.receivingThreads) EXPECT_EQ(t, std::this_thread::get_id());
        log.receiving.clear();
    }

    ASSERT_EQ(host.DownloadRoute(), 1);
    ASSERT_EQ(host.GetRouteCount(), 1);
    EXPECT_EQ(host.GetRouteName(0), u"HOME");
    ASSERT_EQ(host.GetRouteWaypointCount(0), 3);
    EXPECT_EQ(host.GetRouteWaypointID(0, 2), u"WP2");
    EXPECT_NEAR(host.GetRouteWaypointLatitude(0, 2), 35.02, 1e-6);

    // Back to the receiver: the stores go up as they came down.
    waypoints->Set({});
    // The receiver's waypoints were emptied just before, so the 25 found afterwards can only come
    // from this upload.
    EXPECT_TRUE(host.UploadWaypoint());
    // The simulator is a separate party on the line, so the test waits until it has taken in the
    // upload before reading its store.
    ASSERT_TRUE(waypoints->WaitForUploads(1));
    ASSERT_EQ(waypoints->Get().size(), 25u);
    EXPECT_EQ(waypoints->Get()[7].ident, "WP7");
    EXPECT_TRUE(host.UploadSingleRoute(0));
    EXPECT_FALSE(host.UploadSingleRoute(1));  // no such route: the port is not touched
}

TEST_F(ZelnikEndToEnd, DownloadsTracksAtANegotiatedSpeed) {
    sim::SimTrack track;
    track.name = "ACTIVE LOG";
    for (int i = 0; i < 24; ++i) {
        sim::SimTrackPoint p;
        p.latitude = 35.0 + i * 0.001;
        p.longitude = 139.0 - i * 0.001;
        p.altitude = 50.0f + i;
        p.time = 1000000u + static_cast<uint32_t>(i);
        // Segments start at points 0 and 12, which makes two segments of 12 points each.
        p.newSegment = i == 0 || i == 12;
        track.points.push_back(p);
    }
    tracks->SetTracks({track});
    int32_t id = 0, ver = 0;
    ASSERT_EQ(host.ReadProductID(id, ver), u"eTrex Software Version 3.00");
    // Allows a transfer to go above 9600. Each one then switches to 38400 and back, which the
    // event list at the end shows.
    host.SetLimitSpeed(38400);

    ASSERT_EQ(host.DownloadTrack(), 1);
    ASSERT_EQ(host.GetTrackCount(), 1);
    EXPECT_EQ(host.GetTrackName(0), u"ACTIVE LOG");
    ASSERT_EQ(host.GetTrackSegmentCount(0), 2);
    EXPECT_EQ(host.GetTrackDataCount(0), 24);
    EXPECT_EQ(host.GetTrackSegmentDataCount(0, 1), 12);
    double lat = 0, lon = 0, alt = 0;
    // Point 3 of the second segment is point 12 + 3 = 15 of the track, hence 35.015, 138.985 and
    // time 1000015 below.
    ASSERT_TRUE(host.GetTrackPosition(0, 1, 3, lat, lon, alt));
    EXPECT_NEAR(lat, 35.015, 1e-6);
    EXPECT_NEAR(lon, 138.985, 1e-6);
    EXPECT_EQ(host.GetTrackGarminTime(0, 1, 3), 1000015);
    EXPECT_FALSE(host.GetTrackPosition(0, 2, 0, lat, lon, alt));
    // lat held 35.015 from the call before, so the 0 shows that the failed call cleared it.
    EXPECT_EQ(lat, 0.0);
    EXPECT_TRUE(host.UploadTrack());
    ASSERT_EQ(tracks->UploadedTracks().size(), 1u);
    EXPECT_EQ(tracks->UploadedTracks()[0].points.size(), 24u);

    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.speeds, (std::vector<int32_t>{38400, 9600, 38400, 9600}));  // down, then up
    for (auto t : log.speedThreads) EXPECT_EQ(t, std::this_thread::get_id());
    EXPECT_FALSE(log.receiving.empty());
    for (auto t : log.receivingThreads) EXPECT_EQ(t, std::this_thread::get_id());
    // The receiver was asked for 38400 once per transfer. The return to 9600 appears among the
    // events but not as a request of this kind.
    EXPECT_EQ(speed->Requests(), (std::vector<uint32_t>{38400, 38400}));
}

TEST_F(ZelnikEndToEnd, AbortFromTheUserInterfaceThreadEndsTheDownload) {
    waypoints->Set(Waypoints(300));
    sim.SetPacing(true);  // 9600 baud on the wire: the download takes seconds
    // Put into the control's own store only; the receiver never sees it. It is there to show
    // whether an aborted download leaves earlier data alone.
    host.AddWaypoint(u"KEEP", u"", 1, 2, 3, 18, 0, 0);
    int32_t result = -1;
    std::thread::id transferThread;
    // DownloadWaypoint blocks until it ends, so it runs on a second thread while this one plays
    // the user interface.
    std::thread worker([&] {
        transferThread = std::this_thread::get_id();
        result = host.DownloadWaypoint();
    });
    {
        std::unique_lock lock(log.mutex);
        // Waits for the first progress event, so that the abort meets a transfer that is really
        // under way.
        ASSERT_TRUE(log.changed.wait_for(lock, std::chrono::seconds(20),
                                         [&] { return !log.receiving.empty(); }));
    }
    // The log's lock has been released by now. The worker's event handler needs it, and a download
    // stuck there could not go on to end.
    host.AbortTransfer();
    // result and transferThread are written by the worker without a lock, so they may be read only
    // after the join.
    worker.join();
    EXPECT_EQ(result, 0);
    // The store is as it was before the download.
    ASSERT_EQ(host.GetWaypointCount(), 1);
    EXPECT_EQ(host.GetWaypointID(0), u"KEEP");
    std::lock_guard lock(log.mutex);
    // At one event for every ten waypoints, all 300 would give 30; fewer means that the download
    // was cut short.
    EXPECT_LT(log.receiving.size(), 30u);
    for (auto t : log.receivingThreads) EXPECT_EQ(t, transferThread);
}

// A position sentence with its checksum and line end.
std::string Sentence(const std::string& body) {
    // NMEA 0183 defines the checksum as the XOR of all characters between "$" and "*", sent as two
    // hexadecimal digits. The cast to unsigned char keeps a byte above 0x7F from being
    // sign-extended, which would add digits.
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

TEST_F(ZelnikEndToEnd, NmeaPositionsArriveOnTheReceiversThread) {
    // The test holds the master side and plays the receiver, and the control opens the other side
    // by name as COM port 3. grantpt and unlockpt must come first, as that side cannot be opened
    // while it is locked.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    ASSERT_EQ(::ptsname_r(master, name, sizeof name), 0);
    ::setenv("ZELNIK_COM3", name, 1);
    host.SetCommPort(3);
    host.SetBaudRate(4800);
    EXPECT_EQ(host.GetNumSatellite(), 0);
    ASSERT_TRUE(host.StartNMEAReceiving());
    EXPECT_FALSE(host.StartNMEAReceiving());  // one receiver at a time
    // NMEA writes degrees and minutes together: 3539.000 is 35 degrees 39 minutes, or 35.65, and
    // 13945.000 is 139.75.
    const std::string rmc =
        Sentence("GPRMC,123519,A,3539.000,N,13945.000,E,010.0,090.0,230394,,,A");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool arrived = false;
    // The sentence is sent again about every 100 ms until a fix arrives, so one that is lost while
    // the receiver starts does no harm. The deadline of 10 seconds ends the loop if none ever
    // comes.
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(::write(master, rmc.data(), rmc.size()), ssize_t(rmc.size()));
        std::unique_lock lock(log.mutex);
        arrived = log.changed.wait_for(lock, std::chrono::milliseconds(100),
                                       [&] { return !log.fixes.empty(); });
    }
    host.StopNMEAReceiving();
    ::close(master);
    // Checked only after the receiver is stopped and the master closed, because a failed ASSERT
    // leaves the test at once and would skip that cleanup.
    ASSERT_TRUE(arrived);
    std::lock_guard lock(log.mutex);
    // Unlike the transfer events, a fix comes on the receiver's own thread, so a handler must not
    // assume the thread that called StartNMEAReceiving.
    EXPECT_NE(log.fixThreads[0], std::this_thread::get_id());
    EXPECT_EQ(log.fixes[0][0], 1);
    EXPECT_NEAR(log.fixes[0][1], 35.65, 0.01);
    EXPECT_NEAR(log.fixes[0][2], 139.75, 0.01);
}

TEST_F(ZelnikEndToEnd, NoReceiverOnThePort) {
    host.SetCommPort(kComPort + 1);
    ::setenv("ZELNIK_COM6", "/nonexistent/zelnik-port", 1);
    // The two start values differ so that the outcomes can be told apart: a failed read sets id to
    // -1 and leaves ver at 77.
    int32_t id = 0, ver = 77;
    // The text is empty and not "ERROR", because the data object exists and only the receiver is
    // missing.
    EXPECT_EQ(host.ReadProductID(id, ver), u"");
    EXPECT_EQ(id, -1);
    EXPECT_EQ(ver, 77);
    EXPECT_NE(host.GetErrorCode(), 0);
    EXPECT_EQ(host.DownloadWaypoint(), 0);
    EXPECT_EQ(host.DownloadRoute(), 0);
}
