/*
 * Runs track transfers of ZubData against a simulated receiver that can change its baud rate, and
 * checks how the rate is raised and brought back. A negotiated transfer queries the offered rates,
 * requests one, pauses, checks the new rate twice, transfers, and finally sends a reset that
 * returns the receiver to 9600. The rate feature counts requests, checks and resets, the receiver
 * keeps the host's frames, and the recorded events show which rates the control announced. The
 * receiver works concurrently with the host, so a test waits for a reset or frame before relying
 * on it.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

#include "CommonLib/ByteOrder.h"
#include "control/store/ZubData.h"
#include "platform/LastError.h"
#include "tests/support/GarminSim.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/SimTracks.h"

namespace {

using namespace std::chrono_literals;
using sim::Frame;

// The receiver's pause to change its rate, shortened; long enough that a busy machine's
// simulator has taken the host's last byte at the old rate before the host switches.
constexpr auto kSwitchPause = 150ms;

// Negotiation needs a limit above 9600, known capability types and a model that allows it. SetUp
// supplies the last two; each test chooses its limit.
class SpeedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        receiver.AttachAsComPort(1);
        receiver.AddFeature(speed);
        receiver.AddFeature(tracks);
        // Short time-outs keep the failure tests quick; the silent-receiver Cancel test puts the
        // normal ones back.
        zub.linkTimeouts = FastTimeouts();
        zub.speedSwitchDelay = kSwitchPause;
        // An eTrex after identification: capability types known, speed change allowed.
        ASSERT_TRUE(zub.SetProductID(130));
        zub.capWaypointType = 4108;
        zub.capRouteHeaderType = 4202;
        zub.trackPointType = 4301;
        sim::SimTrack track;
        track.name = "ACTIVE LOG";
        track.points.resize(15);
        for (size_t i = 0; i < track.points.size(); ++i)
            track.points[i].time = static_cast<uint32_t>(i);
        // Only the first point opens a segment, so a download must give one segment of 15 points.
        track.points[0].newSegment = true;
        tracks->SetTracks({track});
    }
    // The frames the host sent, without the ACKs.
    std::vector<Frame> HostPackets() {
        // Byte 1 of a frame is the packet id, after the leading 0x10.
        std::vector<Frame> out;
        for (const Frame& f : receiver.HostFrames())
            if (f[1] != Pid_Ack_Byte) out.push_back(f);
        return out;
    }

    sim::GarminSimulator receiver;
    std::shared_ptr<sim::SimSpeed> speed = std::make_shared<sim::SimSpeed>();
    std::shared_ptr<sim::SimTracks> tracks = std::make_shared<sim::SimTracks>();
    RecordingEvents events;
    ZubData zub{&events};
    PortSettings port;
};

// Id, size, data, checksum, then 0x10 0x03. The checksum brings the sum of id, size and data to
// zero in 8 bits: 0A + 02 + 06 + 00 = 12, and 12 + EE = 100 hex.
const Frame kTrackCommand = {0x10, 0x0A, 0x02, 0x06, 0x00, 0xEE, 0x10, 0x03};

// The receiver files a reset after acknowledging it: wait until it has.
bool ResetsReach(const sim::SimSpeed& speed, int count) {
    for (auto until = std::chrono::steady_clock::now() + 2s;
         std::chrono::steady_clock::now() < until;) {
        if (speed.Resets() >= count) return true;
        std::this_thread::yield();
    }
    // One last look, in case this thread was held up past the deadline between a check and the
    // loop condition.
    return speed.Resets() >= count;
}

// Counts repeats too, so a retransmitted packet shows up as more than one.
int HostFramesWithId(const sim::GarminSimulator& receiver, uint8_t id) {
    int n = 0;
    for (const Frame& f : receiver.HostFrames()) n += f[1] == id ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(SpeedTest, NegotiatedDownloadRunsAtTheNewRateAndGoesBack) {
    zub.SetLimitSpeed(38400);
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    EXPECT_EQ(zub.tracks.at(0).segments.at(0).points.size(), 15u);
    // One event when the raised rate is confirmed, one when the transfer goes back.
    EXPECT_EQ(events.speeds, (std::vector<int32_t>{38400, 9600}));
    EXPECT_EQ(speed->Requests(), (std::vector<uint32_t>{38400}));
    EXPECT_EQ(speed->Checks(), 2);
    EXPECT_TRUE(ResetsReach(*speed, 1));  // heard at 38400, or it would not count
    // Read only after the wait above, since the download can return before the receiver has
    // carried out the reset.
    EXPECT_EQ(receiver.BaudRate(), 9600u);
    std::vector<Frame> packets = HostPackets();
    ASSERT_EQ(packets.size(), 6u);
    EXPECT_EQ(packets[0], (Frame{0x10, 0x0A, 0x02, 0x39, 0x00, 0xBB, 0x10, 0x03}));  // query
    // The requested rate travels as four bytes, lowest first: 38400 is 0x9600, hence 00 96 00 00.
    EXPECT_EQ(packets[1], (Frame{0x10, 0x30, 0x04, 0x00, 0x96, 0x00, 0x00, 0x36, 0x10, 0x03}));
    EXPECT_EQ(packets[2], (Frame{0x10, 0x0A, 0x02, 0x3A, 0x00, 0xBA, 0x10, 0x03}));  // check
    EXPECT_EQ(packets[3], packets[2]);
    EXPECT_EQ(packets[4], kTrackCommand);
    EXPECT_EQ(packets[5], (Frame{0x10, 0x2D, 0x02, 0x0C, 0x00, 0xC5, 0x10, 0x03}));  // reset
}

TEST_F(SpeedTest, NothingIsNegotiatedWithoutLimitCapabilitiesOrModel) {
    struct Case {
        const char* what;
        int32_t limit, capWaypoint, productId;
    };
    const Case cases[] = {
        {"limit 9600", 9600, 4108, 130},
        {"limit below 9600", 4800, 4108, 130},
        {"no protocol array", 115200, -1, 130},
        {"model without speed change", 115200, 4108, 119},
    };
    for (const Case& c : cases) {
        // Without this the first packet checked below would be one from the previous case.
        receiver.ClearHostFrames();
        events.speeds.clear();
        zub.SetLimitSpeed(c.limit);
        zub.capWaypointType = c.capWaypoint;
        ASSERT_TRUE(zub.SetProductID(c.productId));
        port.baudRate = 19200;  // ignored: the transfer runs at 9600
        ASSERT_EQ(zub.DownloadTrack(port), 1) << c.what;
        EXPECT_TRUE(events.speeds.empty()) << c.what;
        ASSERT_FALSE(HostPackets().empty());
        // The track command comes first, so not even the query for supported rates was sent.
        EXPECT_EQ(HostPackets()[0], kTrackCommand) << c.what;
    }
}

TEST_F(SpeedTest, PicksTheHighestOfferedRateWithinTheLimit) {
    struct Case {
        std::vector<uint32_t> offered;
        int32_t limit;
        int32_t want;  // 9600: nothing requested
    };
    // The list need not be sorted, and rates above the limit are passed over: with 0, 14400, 28800
    // and 200000 under a limit of 57600, 28800 wins.
    const Case cases[] = {
        {{9600, 19200, 57600}, 38400, 19200},
        {{57600, 9600}, 38400, 9600},  // the limit itself is never asked for unlisted
        {{115200, 57600, 38400}, 115200, 115200},
        {{0, 14400, 28800, 200000}, 57600, 28800},
        {{9600}, 115200, 9600},
    };
    for (const Case& c : cases) {
        events.speeds.clear();
        speed->SetRates(c.offered);
        zub.SetLimitSpeed(c.limit);
        // Requests() accumulates over the cases, so only its growth tells what this one asked for.
        std::vector<uint32_t> before = speed->Requests();
        EXPECT_EQ(zub.NegotiateSpeed(port), c.want) << c.limit;
        std::vector<uint32_t> after = speed->Requests();
        if (c.want == 9600) {
            EXPECT_EQ(after.size(), before.size());
            EXPECT_TRUE(events.speeds.empty());
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), static_cast<uint32_t>(c.want));
            EXPECT_EQ(events.speeds, (std::vector<int32_t>{c.want}));
            // The receiver now listens at the raised rate, so the reset has to be sent at that
            // rate; otherwise the next case would start with the two sides apart.
            PortSettings raised = port;
            raised.baudRate = c.want;
            zub.ResetSpeed(raised);
        }
    }
}

TEST_F(SpeedTest, ListedRatesSnapToTheStandardOnes) {
    // A rate snaps when it lies less than 4 percent from a standard one. For 115200 the lower
    // bound is 110592, itself excluded, so 110592 becomes 0 and 110593 becomes 115200; 27700 is
    // near enough to 28800.
    speed->SetRates(
        {110592, 110593, 119807, 9216, 9217, 14400, 27700, 0, 1, 2, 3, 4, 38400, 57600, 115200});
    std::array<int32_t, 12> rates{};
    // The array bounds the result: the last three listed rates, 38400, 57600 and 115200, are
    // dropped. Unusable rates keep their slot as 0 and still count.
    ASSERT_EQ(zub.QuerySupportedSpeeds(port, rates), 12);  // 15 listed, 12 kept
    EXPECT_EQ(rates,
              (std::array<int32_t, 12>{0, 115200, 115200, 0, 9600, 14400, 28800, 0, 0, 0, 0, 0}));
    EXPECT_EQ(zub.lastError, 0);
}

TEST_F(SpeedTest, AcceptedRateMustBeNearTheRequestedOne) {
    struct Case {
        uint32_t answer;
        uint8_t id;
        bool accepted;
    };
    // For 9600 the 4 percent margin is 384, so 9217 and 9983 pass while 9215 and 9985 fail. The
    // last case has the exact rate but the wrong packet id.
    const Case cases[] = {{9217, Pid_Speed_Accept, true},
                          {9983, Pid_Speed_Accept, true},
                          {9215, Pid_Speed_Accept, false},
                          {9985, Pid_Speed_Accept, false},
                          {9600, 0x32, false}};
    for (const Case& c : cases) {
        speed->SetAcceptAnswer(c.answer, c.id);
        // The receiver stays where it is whatever it answers, so each case finds it at the same
        // rate.
        speed->SetStayAtOldRate(true);
        EXPECT_EQ(zub.RequestSpeed(port, 9600), c.accepted) << c.answer;
    }
}

TEST_F(SpeedTest, FailedConfirmationSendsTheResetAtTheNewRate) {
    zub.SetLimitSpeed(57600);
    // The receiver accepts and switches but the checks fail. It is already at 57600 by then, so a
    // reset sent at 9600 would not be heard.
    speed->SetMissChecks(true);
    port.baudRate = 9600;
    EXPECT_EQ(zub.NegotiateSpeed(port), 9600);
    EXPECT_TRUE(events.speeds.empty());
    EXPECT_TRUE(ResetsReach(*speed, 1));  // heard at 57600
    EXPECT_EQ(receiver.BaudRate(), 9600u);
    // The transfer then runs at 9600 and works.
    speed->SetMissChecks(false);
    // A limit of 9600 turns negotiation off for this download.
    zub.SetLimitSpeed(9600);
    EXPECT_EQ(zub.DownloadTrack(port), 1);
}

TEST_F(SpeedTest, ReceiverThatNeverSwitchesLeavesTheTransferAtItsRate) {
    zub.SetLimitSpeed(115200);
    speed->SetStayAtOldRate(true);
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    // No event although a rate was requested: the change is announced only once it has been
    // confirmed.
    EXPECT_TRUE(events.speeds.empty());
    EXPECT_EQ(speed->Requests(), (std::vector<uint32_t>{115200}));
}

TEST_F(SpeedTest, UploadAtARaisedRateEndsWithTheReset) {
    zub.SetLimitSpeed(115200);
    zub.tracks.resize(1);
    zub.tracks[0].segments.resize(1);
    zub.tracks[0].segments[0].points.resize(3);
    // Refusing the track header makes the upload fail after the rate was raised; the end of the
    // transfer and the reset must follow all the same.
    receiver.RefusePackets(Pid_Trk_Hdr);
    EXPECT_EQ(zub.UploadTrack(port), 0);
    EXPECT_EQ(tracks->UploadEnd(), std::optional<uint16_t>(34));
    EXPECT_EQ(events.speeds, (std::vector<int32_t>{115200, 9600}));
    EXPECT_TRUE(ResetsReach(*speed, 1));
}

TEST_F(SpeedTest, CancelDuringNegotiationIsNotLost) {
    zub.SetLimitSpeed(38400);
    struct CancelOnSpeed : RecordingEvents {
        ZubData* zub = nullptr;
        void ChangeTransferSpeed(int32_t s) override {
            RecordingEvents::ChangeTransferSpeed(s);
            // The return to 9600 is announced through the same call, so it is left out to cancel
            // just once, between negotiation and transfer.
            if (s != 9600) zub->AbortTransfer();  // Cancel pressed while the rate changed
        }
    } cancelling;
    ZubData z(&cancelling);
    // Set after construction because the two point at each other: the store takes the events
    // object, which in turn cancels the store.
    cancelling.zub = &z;
    z.linkTimeouts = FastTimeouts();
    z.speedSwitchDelay = kSwitchPause;
    ASSERT_TRUE(z.SetProductID(130));
    z.capWaypointType = 4108;
    z.capRouteHeaderType = 4202;
    z.SetLimitSpeed(38400);
    // Together with the Cancel in the callback this fixes where the abort flag is cleared: at the
    // start of the call, before the rate changes. Clearing it after negotiation would lose the
    // second Cancel.
    z.AbortTransfer();  // an earlier Cancel does not stop this transfer
    EXPECT_EQ(z.DownloadTrack(port), 0);
    EXPECT_EQ(cancelling.speeds, (std::vector<int32_t>{38400, 9600}));
    // The transfer began, saw the Cancel and sent the abort command, then the reset.
    const Frame abortCommand = {0x10, 0x0A, 0x02, 0x00, 0x00, 0xF4, 0x10, 0x03};
    const Frame reset = {0x10, 0x2D, 0x02, 0x0C, 0x00, 0xC5, 0x10, 0x03};
    // The reset is the last frame expected, so once it has arrived the abort command before it is
    // in the list too.
    ASSERT_TRUE(receiver.WaitForHostFrame(reset, 2s));
    std::vector<Frame> packets = HostPackets();
    ASSERT_GE(packets.size(), 2u);
    EXPECT_EQ(packets[packets.size() - 2], abortCommand);
    EXPECT_EQ(packets.back(), reset);
    EXPECT_TRUE(z.tracks.empty());
}

// A receiver that stopped answering is asked once to go back to 9600, not for the whole call
// deadline again; the transfer keeps its own error.
TEST_F(SpeedTest, AReceiverThatFellSilentIsAskedOnceToGoBack) {
    tracks->StopAnsweringAfter(15, 5);
    zub.SetLimitSpeed(38400);
    EXPECT_EQ(zub.DownloadTrack(port), 0);
    EXPECT_EQ(zub.lastError, static_cast<int32_t>(lasterror::kSemTimeout));
    EXPECT_EQ(HostFramesWithId(receiver, Pid_Speed_Reset), 1);
    // The return to 9600 is announced even though the receiver never answered the reset.
    EXPECT_EQ(events.speeds, (std::vector<int32_t>{38400, 9600}));
}

// With the receiver's own time-outs: Cancel wakes the wait for the next packet, and neither
// the abort command nor the rate reset waits for a receiver that answers nothing.
TEST_F(SpeedTest, CancelWhileTheReceiverIsSilentEndsTheTransferAtOnce) {
    tracks->StopAnsweringAfter(15, 5);
    // With the shortened time-outs a wait that Cancel failed to wake would also end soon, and the
    // timing below would prove nothing.
    zub.linkTimeouts = LinkTimeouts{};
    zub.SetLimitSpeed(38400);
    std::chrono::steady_clock::time_point cancelled;
    std::thread user([&] {
        // The limit keeps the thread from running forever, and join from hanging, if the receiver
        // never falls silent.
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!receiver.SwitchedOffAt() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        cancelled = std::chrono::steady_clock::now();
        zub.AbortTransfer();
    });
    EXPECT_EQ(zub.DownloadTrack(port), 0);
    // Taken before join, so that waiting for the thread is not measured. The join also makes it
    // safe to read cancelled, which the thread writes.
    const auto ended = std::chrono::steady_clock::now();
    user.join();
    // Comes after join because a failed ASSERT returns, and destroying a thread that is still
    // joinable ends the program. It also rules out that the 30 s limit, not the silence, triggered
    // the Cancel.
    ASSERT_TRUE(receiver.SwitchedOffAt());
    // The read's 5 s time-out, or the reset's, took 5.5 s.
    EXPECT_LT(ended - cancelled, 2500ms);
    const Frame abortCommand = {0x10, 0x0A, 0x02, 0x00, 0x00, 0xF4, 0x10, 0x03};
    EXPECT_TRUE(receiver.WaitForHostFrame(abortCommand, 0ms));
    EXPECT_EQ(HostFramesWithId(receiver, Pid_Speed_Reset), 1);
    EXPECT_EQ(events.speeds, (std::vector<int32_t>{38400, 9600}));
}
