/*
 * Tests ReceiveWaypoints and SendWaypoints without a serial port. A ScriptedLink plays the
 * receiver: the transfer reads the frames queued beforehand, and what it writes is kept in order
 * for the test to check. Hooks on reads and writes, and an index from which writes are refused,
 * let a test abort or break a transfer at an exact packet. A download replaces the store on
 * success and leaves it alone on failure; an upload broken off among its records still sends the
 * completion packet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/garmin/WaypointRecord.h"
#include "control/garmin/WaypointTransfer.h"
#include "control/store/ZubData.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/ScriptedLink.h"

namespace {

// The members are public because the scripts in FailuresLeaveTheStore reach them through a
// WaypointTransfer reference. A derived test class can't use protected members through a reference
// to its base, so those lambdas wouldn't compile.
class WaypointTransfer : public ::testing::Test {
  public:
    WaypointTransfer() { data.SetProductID(173); }  // GPS76: 4109

    // Waypoint i is named WPi, with latitude 35 + i * 0.01 and altitude 10 * i, so a record tells
    // its place in the queue. The layout is that of the model set in data when this is called.
    void QueueWaypoints(int n, uint8_t id = Pid_Wpt_Data) {
        for (int i = 0; i < n; ++i) {
            std::string ident = "WP" + std::to_string(i);
            WaypointPacket p(data.GetWaypointType(), id, 35.0 + i * 0.01, 139.0, 10.0 * i,
                             ident.c_str(), "c", 18, 0, 0);
            link.QueueFrame(p.GetFrame());
        }
    }
    void StoreOne(const char* ident) {
        GpsWaypoint w;
        std::strcpy(w.ident, ident);
        data.waypoints.push_back(w);
    }

    RecordingEvents events;
    ZubData data{&events};
    ScriptedLink link;
};

using Events = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(WaypointTransfer, DownloadOf25) {
    StoreOne("OLD");
    link.QueueWord(Pid_Records, 25);
    QueueWaypoints(25);
    link.QueueWord(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt);
    EXPECT_EQ(ReceiveWaypoints(data, link), 1);
    ASSERT_EQ(data.waypoints.size(), 25u);
    EXPECT_STREQ(data.waypoints[24].ident, "WP24");
    EXPECT_NEAR(data.waypoints[24].latitude, 35.24, 1e-6);
    EXPECT_EQ(data.waypoints[24].altitude, 240.5);
    EXPECT_EQ(events.receiving, (Events{{10, 25}, {20, 25}}));
    ASSERT_EQ(link.written.size(), 1u);  // the command; the link acknowledges the rest itself
    EXPECT_EQ(FrameId(link.written[0]), Pid_Command_Data);
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), Cmnd_Transfer_Wpt);
}

TEST_F(WaypointTransfer, CountZeroEmptiesTheStore) {
    StoreOne("OLD");
    // A count of zero is a valid answer: the download succeeds, the old waypoint goes and no
    // progress is reported.
    link.QueueWord(Pid_Records, 0);
    link.QueueWord(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt);
    EXPECT_EQ(ReceiveWaypoints(data, link), 1);
    EXPECT_TRUE(data.waypoints.empty());
    EXPECT_TRUE(events.receiving.empty());
}

// Every failed download leaves the store as it was.
TEST_F(WaypointTransfer, FailuresLeaveTheStore) {
    struct Case {
        const char* what;
        std::function<void(WaypointTransfer&)> script;
    };
    const Case cases[] = {
        {"count FF FF", [](WaypointTransfer& t) { t.link.QueueWord(Pid_Records, 0xFFFF); }},
        {"no count", [](WaypointTransfer&) {}},
        {"completion after 3 of 5",
         [](WaypointTransfer& t) {
             t.link.QueueWord(Pid_Records, 5);
             t.QueueWaypoints(3);
             t.link.QueueWord(Pid_Xfer_Cmplt, 7);
         }},
        {"silence after 3 of 5",
         [](WaypointTransfer& t) {
             t.link.QueueWord(Pid_Records, 5);
             t.QueueWaypoints(3);
         }},
        {"other packets are not counted",
         [](WaypointTransfer& t) {
             t.link.QueueWord(Pid_Records, 2);
             t.QueueWaypoints(1);
             // The same kind of record under a route id. If it were counted, the 2 announced would
             // be reached and the download would pass.
             t.QueueWaypoints(1, Pid_Rte_Wpt_Data);
             t.link.QueueWord(Pid_Xfer_Cmplt, 7);
         }},
    };
    for (const Case& c : cases) {
        data.waypoints.clear();
        StoreOne("OLD");
        link = ScriptedLink{};
        c.script(*this);
        EXPECT_EQ(ReceiveWaypoints(data, link), 0) << c.what;
        ASSERT_EQ(data.waypoints.size(), 1u) << c.what;
        EXPECT_STREQ(data.waypoints[0].ident, "OLD") << c.what;
    }
    link = ScriptedLink{};
    link.refuseWritesFrom = 0;  // the command is not acknowledged
    EXPECT_EQ(ReceiveWaypoints(data, link), 0);
    EXPECT_STREQ(data.waypoints[0].ident, "OLD");
}

TEST_F(WaypointTransfer, SilenceAfterTheAnnouncedRecordsIsSuccess) {
    // No completion packet is queued, so the read after the third record finds nothing. All
    // announced records are in, which is enough; with 3 of 5 the same silence is a failure.
    link.QueueWord(Pid_Records, 3);
    QueueWaypoints(3);
    EXPECT_EQ(ReceiveWaypoints(data, link), 1);
    EXPECT_EQ(data.waypoints.size(), 3u);
}

TEST_F(WaypointTransfer, RecordsPastTheCountAreKeptSafely) {
    link.QueueWord(Pid_Records, 2);
    // The count is no upper limit: records are taken until the completion packet, so the store
    // grows past the 2 announced.
    QueueWaypoints(40);
    link.QueueWord(Pid_Xfer_Cmplt, 7);
    EXPECT_EQ(ReceiveWaypoints(data, link), 1);
    EXPECT_EQ(data.waypoints.size(), 40u);
    EXPECT_STREQ(data.waypoints[39].ident, "WP39");
}

TEST_F(WaypointTransfer, AbortSendsTheAbortCommandAndKeepsTheStore) {
    StoreOne("OLD");
    link.QueueWord(Pid_Records, 25);
    QueueWaypoints(25);
    // Raises the abort from inside a read among the records, so the transfer has to notice it
    // between two packets.
    link.onRead = [&](size_t n) {
        if (n == 5) data.AbortTransfer();
    };
    EXPECT_EQ(ReceiveWaypoints(data, link), 0);
    ASSERT_EQ(link.written.size(), 2u);
    EXPECT_EQ(FrameId(link.written[1]), Pid_Command_Data);
    EXPECT_EQ(ScriptedLink::Word(link.written[1]), Cmnd_Abort_Transfer);
    ASSERT_EQ(data.waypoints.size(), 1u);
    EXPECT_STREQ(data.waypoints[0].ident, "OLD");
}

TEST_F(WaypointTransfer, UploadOf25) {
    for (int i = 0; i < 25; ++i) StoreOne(("UP" + std::to_string(i)).c_str());
    EXPECT_EQ(SendWaypoints(data, link), 1);
    EXPECT_EQ(events.receiving, (Events{{0, 25}, {10, 25}, {20, 25}}));
    ASSERT_EQ(link.written.size(), 27u);
    EXPECT_EQ(FrameId(link.written[0]), Pid_Records);
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), 25);
    for (size_t i = 1; i <= 25; ++i) {
        EXPECT_EQ(FrameId(link.written[i]), Pid_Wpt_Data);
        // The size does not follow the name: UP0 and UP24 give records of equal length.
        EXPECT_EQ(FrameSize(link.written[i]), 152);
    }
    EXPECT_EQ(FrameId(link.written[26]), Pid_Xfer_Cmplt);
    EXPECT_EQ(ScriptedLink::Word(link.written[26]), Cmnd_Transfer_Wpt);
    GpsWaypoint back;
    DecodeWaypointRecord(4109, FrameData(link.written[25]), {}, back);
    EXPECT_STREQ(back.ident, "UP24");
}

TEST_F(WaypointTransfer, UploadFailures) {
    for (int i = 0; i < 5; ++i) StoreOne("W");
    // The count refused: nothing more is sent.
    link.refuseWritesFrom = 0;
    EXPECT_EQ(SendWaypoints(data, link), 0);
    EXPECT_EQ(link.written.size(), 1u);
    // A record refused: the completion packet still closes the transfer, the answer is 0.
    link = ScriptedLink{};
    // Write 0 is the count, so write 3 is the third record. It alone is refused; write 4 is
    // accepted again, which lets the completion packet through. The refused frame is still listed
    // in written.
    link.onWrite = [&](size_t i) {
        if (i == 3) link.refuseWritesFrom = 3;
        if (i == 4) link.refuseWritesFrom.reset();
    };
    EXPECT_EQ(SendWaypoints(data, link), 0);
    EXPECT_EQ(link.WrittenIds(), (std::vector<uint8_t>{Pid_Records, Pid_Wpt_Data, Pid_Wpt_Data,
                                                       Pid_Wpt_Data, Pid_Xfer_Cmplt}));
    // Aborted: closed with the completion packet, which the receiver acknowledges; still 0.
    link = ScriptedLink{};
    // Aborts during write 2, the second record, which still goes out. The write after it is the
    // completion packet.
    link.onWrite = [&](size_t i) {
        if (i == 2) data.AbortTransfer();
    };
    EXPECT_EQ(SendWaypoints(data, link), 0);
    EXPECT_EQ(link.WrittenIds(),
              (std::vector<uint8_t>{Pid_Records, Pid_Wpt_Data, Pid_Wpt_Data, Pid_Xfer_Cmplt}));
    // The completion packet refused.
    data.abortFlag.Reset();
    link = ScriptedLink{};
    // The count and 5 records are writes 0 to 5, so only the completion packet is refused.
    link.refuseWritesFrom = 6;
    EXPECT_EQ(SendWaypoints(data, link), 0);
    EXPECT_EQ(link.written.size(), 7u);
}

TEST_F(WaypointTransfer, KatakanaModelBothWays) {
    ASSERT_TRUE(data.SetProductID(105));  // GPS12XLJ: 4103, charset kind 2
    StoreOne("12-9");
    EXPECT_EQ(SendWaypoints(data, link), 1);
    auto rec = FrameData(link.written[1]);
    ASSERT_EQ(rec.size(), 60u);
    // The ident takes 6 bytes and is filled up with spaces: 12-9 gives four codes and two spaces.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), 6), "\x53\x54\x2D\x52  ");
    // What the receiver sends back: its bytes, one above 0x7F, trimmed and translated.
    ScriptedLink down;
    std::vector<uint8_t> r(rec.begin(), rec.end());
    r[3] = 0xC8;
    down.QueueWord(Pid_Records, 1);
    down.Queue(Pid_Wpt_Data, r);
    down.QueueWord(Pid_Xfer_Cmplt, 7);
    EXPECT_EQ(ReceiveWaypoints(data, down), 1);
    // The receiver's minus (0x2D) reads back as katakana 0xBD; the byte past the table and the
    // trimmed spaces come out as spaces.
    EXPECT_STREQ(data.waypoints[0].ident, "12\xBD   ");
}

}  // namespace

namespace {

// More records than the 16-bit count can announce: nothing is sent rather than a wrong count.
TEST(WaypointUploadLimits, CountThatDoesNotFitIsRefused) {
    RecordingEvents events;
    ZubData data(&events);
    // 65536 is one more than 16 bits can hold; cut to size it would go out as a count of 0.
    data.waypoints.resize(0x10000);
    ScriptedLink link;
    EXPECT_EQ(SendWaypoints(data, link), 0);
    EXPECT_TRUE(link.written.empty());
    data.waypoints.resize(0xFFFF);
    ScriptedLink fits;
    fits.refuseWritesFrom = 1;  // the count goes out; stop there
    SendWaypoints(data, fits);
    EXPECT_EQ(ScriptedLink::Word(fits.written[0]), 0xFFFF);
}

}  // namespace
