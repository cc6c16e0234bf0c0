// The data object's transfers on port 0: the same protocol code as on the serial line, over the
// USB link and a simulated receiver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "SimUsbReceiver.h"
#include "control/garmin/RouteRecord.h"
#include "control/garmin/TrackRecord.h"
#include "control/garmin/WaypointRecord.h"
#include "control/store/ZubData.h"
#include "tests/support/ScriptedLink.h"

namespace {

using namespace std::chrono_literals;
using Ids = std::vector<uint8_t>;

// Each test scripts the receiver's answer, runs a ZubData transfer through a link opened on port
// 0, and then looks at the store in data, the progress in events and the host's packets in
// receiver. Members are built in the order they stand, device before receiver and events before
// data, and go in reverse, so nothing refers to a dead member.
class UsbTransfer : public ::testing::Test {
  protected:
    UsbTransfer() {
        data.SetProductID(130);  // eTrex: D108 waypoints, D202 route headers
        data.linkTimeouts.byteTimeout = 5ms;
        data.linkTimeouts.callDeadline = 100ms;
        data.usbDriver = [this] { return device.MakeDriver(); };
        events.cancel = &data;
        usb.commPort = 0;
    }

    Bytes Waypoint(uint8_t packetId, const std::string& ident, double lat) {
        // The record type comes from data, so the answer has the layout the download will expect.
        // Tests that change the type fields have to do so before they build an answer.
        WaypointPacket p(data.GetWaypointType(), packetId, lat, 139.5, 12.0, ident.c_str(), "", 18,
                         0, 0);
        auto frame = p.GetFrame();
        return Bytes(frame.begin(), frame.end());
    }
    Bytes RouteHeader(const char* name) {
        RouteHeaderPacket h(data.GetRouteHeaderType(), Pid_Rte_Hdr, 0, name);
        auto frame = h.GetFrame();
        return Bytes(frame.begin(), frame.end());
    }
    // The receiver answers the waypoint command with n waypoints WP0, WP1, ...
    void AnswerWaypoints(int n) {
        // The receiver's sequence is a count of n, the n records, then the end mark naming the
        // command. So n waypoints take n + 2 packets, and the count leaves the end mark out.
        std::vector<Bytes> answer = {MakeWordFrame(Pid_Records, static_cast<uint16_t>(n))};
        for (int i = 0; i < n; ++i)
            answer.push_back(Waypoint(Pid_Wpt_Data, "WP" + std::to_string(i), 35.0 + i * 0.01));
        answer.push_back(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt));
        receiver.AnswerCommand(Cmnd_Transfer_Wpt, answer);
    }
    void StoreWaypoint(const char* ident) {
        GpsWaypoint w;
        std::strcpy(w.ident, ident);
        data.waypoints.push_back(w);
    }
    Ids HostIds() const {
        Ids ids;
        for (const auto& f : receiver.hostFrames) ids.push_back(FrameId(f));
        return ids;
    }

    SimUsbDevice device;
    SimUsbReceiver receiver{device};
    RecordingEvents events;
    ZubData data{&events};
    PortSettings usb;
};

TEST_F(UsbTransfer, WaypointDownloadInBursts) {
    AnswerWaypoints(25);  // 27 packets: three bursts of 8 and one of 3

    EXPECT_EQ(data.DownloadWaypoint(usb), 1);
    EXPECT_EQ(data.lastError, 0);
    EXPECT_FALSE(device.open) << "the transfer closed its link";
    ASSERT_EQ(data.waypoints.size(), 25u);
    EXPECT_STREQ(data.waypoints[24].ident, "WP24");
    EXPECT_NEAR(data.waypoints[24].latitude, 35.24, 1e-6);
    // Progress came at 10 and at 20 records, with none at the final 25.
    EXPECT_EQ(events.receiving, (std::vector<std::pair<int32_t, int32_t>>{{10, 25}, {20, 25}}));
    // Only the command reached the receiver: no acknowledgements on USB.
    EXPECT_EQ(HostIds(), (Ids{Pid_Command_Data}));
}

// A receiver that ends its bursts by going quiet, not with a zero-length packet: the timed-out
// read that ends each burst is part of a good download and leaves no error.
TEST_F(UsbTransfer, BurstsEndedBySilenceLeaveNoError) {
    std::vector<Bytes> answer = {MakeWordFrame(Pid_Records, 12)};
    for (int i = 0; i < 12; ++i)
        answer.push_back(Waypoint(Pid_Wpt_Data, "WP" + std::to_string(i), 35.0 + i * 0.01));
    answer.push_back(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt));
    // The handler keeps a copy of answer because the device is a fixture member and outlives this
    // function's locals. It replaces any handler set before.
    device.onPacket = [answer](SimUsbDevice& d, const Bytes& packet) {
        if (packet.size() < 6 || packet[0] != 20 || packet[4] != Pid_Command_Data) return;
        // 14 packets make groups of 5, 5 and 4. The handler runs inside the host's write, so all
        // of them are queued before the host reads the first.
        for (size_t at = 0; at < answer.size(); at += 5) {
            std::vector<Bytes> burst;
            for (size_t i = at; i < std::min(answer.size(), at + 5); ++i)
                burst.push_back(PacketOfFrame(answer[i]));
            d.SendInterrupt(UsbPacket(0, 2));
            // SendBulkReads adds no zero-length end, so the host learns that the pipe is dry only
            // from a time-out.
            d.SendBulkReads(burst);
        }
    };
    // A stale value, to prove that a good download resets lastError to 0.
    data.lastError = 77;
    EXPECT_EQ(data.DownloadWaypoint(usb), 1);
    EXPECT_EQ(data.lastError, 0);
    ASSERT_EQ(data.waypoints.size(), 12u);
    EXPECT_STREQ(data.waypoints[11].ident, "WP11");
}

TEST_F(UsbTransfer, RouteDownload) {
    // The count of 6 takes in headers, waypoints and the link record, but not the end mark.
    receiver.AnswerCommand(
        Cmnd_Transfer_Rte,
        {MakeWordFrame(Pid_Records, 6), RouteHeader("HOME"), Waypoint(Pid_Rte_Wpt_Data, "A1", 35.1),
         RouteLinkFrame(Pid_Rte_Link_Data), Waypoint(Pid_Rte_Wpt_Data, "A2", 35.2),
         RouteHeader("AWAY"), Waypoint(Pid_Rte_Wpt_Data, "B1", 36.1),
         MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Rte)});
    EXPECT_EQ(data.DownloadRoute(usb), 1);
    ASSERT_EQ(data.routes.size(), 2u);
    EXPECT_STREQ(data.routes[0].name, "HOME");
    ASSERT_EQ(data.routes[0].waypoints.size(), 2u);
    EXPECT_STREQ(data.routes[0].waypoints[1].ident, "A2");
    EXPECT_STREQ(data.routes[1].name, "AWAY");
    EXPECT_EQ(HostIds(), (Ids{Pid_Command_Data}));
}

TEST_F(UsbTransfer, TrackDownload) {
    data.trackPointType = 4301;  // as identification records it for D301 points
    TrackHeaderD310 header;
    header.SetIdent("ACTIVE LOG");
    std::vector<Bytes> answer = {MakeWordFrame(Pid_Records, 6)};
    auto encoded = header.Encode();
    answer.emplace_back(encoded.begin(), encoded.end());
    for (int i = 0; i < 5; ++i) {
        TrackPointD301 point;
        point.latitude = 0x19000000 + i;  // about 35.16 degrees
        point.longitude = 0x63000000;
        point.altitude = 100.0f + i;
        point.time = 1000000000u + i * 10;
        // Segments start at points 0 and 3, so the five points split into 3 and 2.
        point.newSegment = (i == 0 || i == 3) ? 1 : 0;
        auto frame = point.Encode();
        answer.emplace_back(frame.begin(), frame.end());
    }
    answer.push_back(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Trk));
    receiver.AnswerCommand(Cmnd_Transfer_Trk, answer);

    EXPECT_EQ(data.DownloadTrack(usb), 1);
    ASSERT_EQ(data.GetTrackCount(), 1);
    EXPECT_STREQ(data.GetTrackName(0), "ACTIVE LOG");
    ASSERT_EQ(data.GetTrackSegmentCount(0), 2);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 0), 3);
    EXPECT_EQ(data.GetTrackSegmentDataCount(0, 1), 2);
    const GpsTrackPoint& last = data.tracks[0].segments[1].points[1];
    // Positions are semicircles, 180 / 2^31 degrees each: 0x19000000 gives 35.15625. The last
    // point is i = 4, hence altitude 104 and time 1000000040, which is stored as it came.
    EXPECT_NEAR(last.latitude, (0x19000000 + 4) * 8.381903171539307e-8, 1e-9);
    EXPECT_NEAR(last.longitude, 0x63000000 * 8.381903171539307e-8, 1e-9);
    EXPECT_EQ(last.altitude, 104.0);
    EXPECT_EQ(last.time, 1000000040u);
    EXPECT_EQ(HostIds(), (Ids{Pid_Command_Data}));
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[0]), Cmnd_Transfer_Trk);
}

TEST_F(UsbTransfer, ASpeedQueryThatGetsNoAnswerOnUsbLeavesTheDownloadAtItsRate) {
    // Capability mode with a raised limit: the negotiation runs over USB like any exchange.
    data.productId = 0;
    data.capWaypointType = 4108;
    data.capRouteHeaderType = 4202;
    data.SetLimitSpeed(115200);
    AnswerWaypoints(2);
    EXPECT_EQ(data.DownloadWaypoint(usb), 1);
    EXPECT_EQ(data.waypoints.size(), 2u);
    // The query comes first, then the transfer command: the unanswered query does not stop the
    // download, and no speed change is reported.
    ASSERT_EQ(receiver.hostFrames.size(), 2u);
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[0]), Cmnd_Speed_Query);
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[1]), Cmnd_Transfer_Wpt);
    EXPECT_TRUE(events.speeds.empty());
}

TEST_F(UsbTransfer, AReceiverPulledOutDuringADownloadFailsIt) {
    AnswerWaypoints(20);
    StoreWaypoint("OLD");
    // The first burst of 8 packets arrives; the receiver is gone before the second.
    device.unplugAtBulkRead = 10;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(data.DownloadWaypoint(usb), 0);
    EXPECT_EQ(data.lastError, 1167);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // 8 packets and the zero-length end make 9 reads. The tenth, the first of the second burst,
    // unplugs the device and is not counted.
    EXPECT_EQ(device.bulkReads, 9);
    ASSERT_EQ(data.waypoints.size(), 1u) << "the store is kept";
    EXPECT_STREQ(data.waypoints[0].ident, "OLD");
}

TEST_F(UsbTransfer, WaypointUploadSendsNoAcknowledgements) {
    StoreWaypoint("ONE");
    StoreWaypoint("TWO");
    EXPECT_EQ(data.UploadWaypoint(usb), 1);
    EXPECT_EQ(HostIds(), (Ids{Pid_Records, Pid_Wpt_Data, Pid_Wpt_Data, Pid_Xfer_Cmplt}));
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[0]), 2);
    // An upload to a receiver that is gone fails.
    receiver.hostFrames.clear();
    // The packet that triggers this is itself written without error, as the device takes it before
    // it goes; the failure comes from a later driver call.
    device.onPacket = [](SimUsbDevice& d, const Bytes&) { d.Unplug(); };
    EXPECT_EQ(data.UploadWaypoint(usb), 0);
    EXPECT_EQ(data.lastError, 1167);
}

// The driver's reads cannot be woken: Cancel must not wait for a read's whole time-out.
TEST_F(UsbTransfer, CancelWhileTheReceiverIsSilentEndsTheDownloadAtOnce) {
    // Take in the simulated driver sleeps for the full time it is given, so the link has to wait
    // in shorter slices for the abort to end the call within 2.5 s.
    data.linkTimeouts.byteTimeout = 10s;
    data.linkTimeouts.callDeadline = 60s;
    data.trackPointType = 4301;
    std::vector<Bytes> answer = {MakeWordFrame(Pid_Records, 20)};
    for (int i = 0; i < 3; ++i) {
        TrackPointD301 point;
        point.newSegment = i == 0;
        auto frame = point.Encode();
        answer.emplace_back(frame.begin(), frame.end());
    }
    receiver.AnswerCommand(Cmnd_Transfer_Trk, answer);  // then nothing
    std::chrono::steady_clock::time_point cancelled;
    std::thread user([&] {
        const auto until = std::chrono::steady_clock::now() + 30s;
        // Waits for a read that has really gone silent, so the abort falls into a wait and not
        // between packets. The 30 s limit lets the thread end, and join return, if that never
        // comes.
        while (device.silentWaits == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        cancelled = std::chrono::steady_clock::now();
        data.AbortTransfer();
    });
    EXPECT_EQ(data.DownloadTrack(usb), 0);
    const auto ended = std::chrono::steady_clock::now();
    // The join comes before cancelled is read, as the other thread writes it without a lock; ended
    // is taken earlier so that the join does not count.
    user.join();
    EXPECT_LT(ended - cancelled, 2500ms);  // not the read's 10 s
    EXPECT_EQ(data.GetTrackCount(), 0);
    ASSERT_EQ(receiver.hostFrames.size(), 2u);
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[1]), Cmnd_Abort_Transfer);
}

TEST_F(UsbTransfer, AnAbortedDownloadTellsTheReceiverAndKeepsTheStore) {
    AnswerWaypoints(30);
    StoreWaypoint("OLD");
    // There is no second thread here: the events object, given data as its cancel target, ends the
    // download from inside. With 30 waypoints, many are still to come at 10.
    events.abortAt = 10;
    EXPECT_EQ(data.DownloadWaypoint(usb), 0);
    ASSERT_EQ(data.waypoints.size(), 1u);
    EXPECT_STREQ(data.waypoints[0].ident, "OLD");
    ASSERT_EQ(receiver.hostFrames.size(), 2u);
    EXPECT_EQ(ScriptedLink::Word(receiver.hostFrames[1]), Cmnd_Abort_Transfer);
}

}  // namespace
