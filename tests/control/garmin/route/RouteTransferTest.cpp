/*
 * Plays scripted receiver packets to ReceiveRoutes and checks what SendRoutes and SendSingleRoute
 * write, with no port or thread involved. ScriptedLink hands out the queued frames in order and
 * keeps each frame written, ZubData holds the routes on both sides, and RecordingEvents collects
 * the progress reports. The product id in the store decides the record layouts and whether link
 * records stand between waypoints, so it has to be set before a packet is queued or a transfer
 * starts. The tests compare counts, packet order, progress and the routes left in the store after
 * success, failure and abort.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/garmin/RouteRecord.h"
#include "control/garmin/RouteTransfer.h"
#include "control/garmin/WaypointRecord.h"
#include "control/store/ZubData.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/ScriptedLink.h"

namespace {

using Events = std::vector<std::pair<int32_t, int32_t>>;
using Ids = std::vector<uint8_t>;

// The members are public because the case table in FailuresLeaveTheStore reaches them through a
// RouteTransfer reference, which protected access would forbid from the derived test class.
class RouteTransfer : public ::testing::Test {
  public:
    RouteTransfer() { data.SetProductID(130); }  // eTrex: 4108 waypoints, 4202 headers

    // The record layout comes from the store's current header type, so change the product or
    // capability types before calling this, not after.
    void QueueHeader(const char* name, uint8_t number = 0) {
        RouteHeaderPacket h(data.GetRouteHeaderType(), Pid_Rte_Hdr, number, name);
        link.QueueFrame(h.GetFrame());
    }
    // The altitude goes in as 5.0; DownloadOfTwoRoutes finds it in the store as 5.5.
    void QueueWaypoint(const char* ident, double lat) {
        WaypointPacket p(data.GetWaypointType(), Pid_Rte_Wpt_Data, lat, 139.5, 5.0, ident, "", 18,
                         0, 0);
        link.QueueFrame(p.GetFrame());
    }
    void QueueLink() { link.QueueFrame(RouteLinkFrame(Pid_Rte_Link_Data)); }
    // H W L W L W H W L W C: routes of 3 and 2 waypoints, count 10.
    void QueueTwoRoutes() {
        // The count covers 2 headers, 5 waypoints and 3 links; neither itself nor the completion
        // packet is included.
        link.QueueWord(Pid_Records, 10);
        QueueHeader("FIRST");
        QueueWaypoint("A1", 35.1);
        QueueLink();
        QueueWaypoint("A2", 35.2);
        QueueLink();
        QueueWaypoint("A3", 35.3);
        QueueHeader("SECOND");
        QueueWaypoint("B1", 36.1);
        QueueLink();
        QueueWaypoint("B2", 36.2);
        link.QueueWord(Pid_Xfer_Cmplt, Cmnd_Transfer_Rte);
    }
    // Appends, so routes are indexed in call order. Idents and latitudes follow the position:
    // StoreRoute("FIRST", 3) gives FIRST0 to FIRST2 at latitudes 10 to 12.
    void StoreRoute(const char* name, int waypoints, uint16_t number = 0) {
        GpsRoute r;
        r.number = number;
        std::strcpy(r.name, name);
        for (int i = 0; i < waypoints; ++i) {
            GpsWaypoint w;
            std::snprintf(w.ident, sizeof w.ident, "%s%d", name, i);
            w.latitude = 10 + i;
            r.waypoints.push_back(w);
        }
        data.routes.push_back(r);
    }

    // Declared before data, which keeps a pointer to it: members are destroyed in reverse order,
    // so the store goes first.
    RecordingEvents events;
    ZubData data{&events};
    ScriptedLink link;
};

TEST_F(RouteTransfer, DownloadOfTwoRoutes) {
    // An old route shows that a good download replaces the store's routes instead of adding to
    // them.
    StoreRoute("OLD", 1);
    QueueTwoRoutes();
    EXPECT_EQ(ReceiveRoutes(data, link), 1);
    ASSERT_EQ(data.routes.size(), 2u);
    EXPECT_STREQ(data.routes[0].name, "FIRST");
    EXPECT_STREQ(data.routes[1].name, "SECOND");
    EXPECT_EQ(data.routes[0].number, 0);
    ASSERT_EQ(data.routes[0].waypoints.size(), 3u);
    ASSERT_EQ(data.routes[1].waypoints.size(), 2u);
    EXPECT_STREQ(data.routes[0].waypoints[2].ident, "A3");
    EXPECT_NEAR(data.routes[1].waypoints[1].latitude, 36.2, 1e-6);
    EXPECT_EQ(data.routes[1].waypoints[1].altitude, 5.5);
    // A download reports 0 of 10 at the start; the tenth record and the end coincide, giving a
    // single 10 of 10.
    EXPECT_EQ(events.receiving, (Events{{0, 10}, {10, 10}}));
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), Cmnd_Transfer_Rte);
}

TEST_F(RouteTransfer, OlderFamilyDownloadKeepsIdentSpaces) {
    ASSERT_TRUE(data.SetProductID(87));  // GPS12: 4103, 4201
    // One header and one waypoint: the older family has no link records to count.
    link.QueueWord(Pid_Records, 2);
    QueueHeader("HOME", 3);
    QueueWaypoint("AB", 35.0);
    link.QueueWord(Pid_Xfer_Cmplt, 4);
    EXPECT_EQ(ReceiveRoutes(data, link), 1);
    ASSERT_EQ(data.routes.size(), 1u);
    EXPECT_EQ(data.routes[0].number, 3);
    // The padding stays in the store: the name is filled with spaces to 63 characters and the
    // ident to 6.
    EXPECT_EQ(std::string(data.routes[0].name), "HOME" + std::string(59, ' '));
    EXPECT_STREQ(data.routes[0].waypoints[0].ident, "AB    ");
}

TEST_F(RouteTransfer, FifthRecordInsteadOfCompletionEndsTheTransfer) {
    // Header, W1, link and W2 make up the four, so the completion packet is due next.
    link.QueueWord(Pid_Records, 4);
    QueueHeader("R");
    QueueWaypoint("W1", 1);
    QueueLink();
    QueueWaypoint("W2", 2);
    QueueWaypoint("W3", 3);  // the fifth packet
    QueueWaypoint("W4", 4);  // never read
    // W3 arrives in the completion's place and is still stored, giving three waypoints and a
    // successful result. Only W4 is left in the queue.
    EXPECT_EQ(ReceiveRoutes(data, link), 1);
    ASSERT_EQ(data.routes.size(), 1u);
    EXPECT_EQ(data.routes[0].waypoints.size(), 3u);
    EXPECT_EQ(link.incoming.size(), 1u);
}

TEST_F(RouteTransfer, AFirstPacketThatIsNoHeaderOpensNoRoute) {
    // The stray waypoint uses up one of the three counted records although it is dropped.
    link.QueueWord(Pid_Records, 3);
    QueueWaypoint("STRAY", 1);
    QueueHeader("REAL");
    QueueWaypoint("W1", 2);
    link.QueueWord(Pid_Xfer_Cmplt, 4);
    EXPECT_EQ(ReceiveRoutes(data, link), 1);
    ASSERT_EQ(data.routes.size(), 1u);
    EXPECT_STREQ(data.routes[0].name, "REAL");
    ASSERT_EQ(data.routes[0].waypoints.size(), 1u);
    EXPECT_STREQ(data.routes[0].waypoints[0].ident, "W1");
}

// Every failed download leaves the old routes in place.
TEST_F(RouteTransfer, FailuresLeaveTheStore) {
    struct Case {
        const char* what;
        std::function<void(RouteTransfer&)> script;
    };
    // Each script sets up one way to fail. A count of 0x8000 is negative when read as a signed
    // 16-bit number.
    const Case cases[] = {
        {"no routes",
         [](RouteTransfer& t) {
             t.link.QueueWord(Pid_Records, 0);
             t.link.QueueWord(Pid_Xfer_Cmplt, 4);
         }},
        {"negative count", [](RouteTransfer& t) { t.link.QueueWord(Pid_Records, 0x8000); }},
        {"completion too early",
         [](RouteTransfer& t) {
             // Five records are promised, but completion follows the first.
             t.link.QueueWord(Pid_Records, 5);
             t.QueueHeader("R");
             t.link.QueueWord(Pid_Xfer_Cmplt, 4);
         }},
        {"silence",
         [](RouteTransfer& t) {
             // Two of three promised records arrive, then the queue is empty.
             t.link.QueueWord(Pid_Records, 3);
             t.QueueHeader("R");
             t.QueueWaypoint("W", 1);
         }},
        {"waypoints that cannot be decoded",  // capability mode without a waypoint type
         [](RouteTransfer& t) {
             // The types must be in place before QueueHeader asks for them. The header can then be
             // decoded as 4201, while the waypoint has no type; its payload is raw bytes since
             // QueueWaypoint needs a type to build one.
             t.data.productId = 0;
             t.data.capWaypointType = -1;
             t.data.capRouteHeaderType = 4201;
             t.link.QueueWord(Pid_Records, 2);
             t.QueueHeader("R");
             t.link.Queue(Pid_Rte_Wpt_Data, std::vector<uint8_t>(58, 'x'));
             t.link.QueueWord(Pid_Xfer_Cmplt, 4);
         }},
        {"aborted",
         [](RouteTransfer& t) {
             t.QueueTwoRoutes();
             // Cancels from inside a read, while the first route is still arriving.
             t.link.onRead = [&t](size_t n) {
                 if (n == 4) t.data.AbortTransfer();
             };
         }},
    };
    // Product, abort flag, routes and link are all renewed, because the scripts change them and a
    // leftover abort or product id 0 would decide the next case.
    for (const Case& c : cases) {
        data.SetProductID(130);
        data.abortFlag.Reset();
        data.routes.clear();
        StoreRoute("OLD", 2);
        link = ScriptedLink{};
        c.script(*this);
        EXPECT_EQ(ReceiveRoutes(data, link), 0) << c.what;
        ASSERT_EQ(data.routes.size(), 1u) << c.what;
        EXPECT_STREQ(data.routes[0].name, "OLD") << c.what;
    }
    // The abort was told to the receiver.
    EXPECT_EQ(ScriptedLink::Word(link.written.back()), Cmnd_Abort_Transfer);
}

TEST_F(RouteTransfer, UploadOfTwoRoutes) {
    StoreRoute("FIRST", 3);
    StoreRoute("SECOND", 2);
    EXPECT_EQ(SendRoutes(data, link), 1);
    const uint8_t H = Pid_Rte_Hdr, W = Pid_Rte_Wpt_Data, L = Pid_Rte_Link_Data;
    EXPECT_EQ(link.WrittenIds(), (Ids{Pid_Records, H, W, L, W, L, W, H, W, L, W, Pid_Xfer_Cmplt}));
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), 10);
    // An upload ends with 0x1D, unlike the downloads, whose completion packets carry the transfer
    // command.
    EXPECT_EQ(ScriptedLink::Word(link.written.back()), 0x1D);
    EXPECT_EQ(link.written[3], RouteLinkFrame(Pid_Rte_Link_Data));
    // Unlike a download, an upload reports no 0 of 10 at the start.
    EXPECT_EQ(events.receiving, (Events{{10, 10}}));
    GpsRoute back;
    // Frame 7 is the second header: the count is frame 0, and the first route's header, three
    // waypoints and two links fill 1 to 6.
    DecodeRouteHeader(true, FrameData(link.written[7]), back);
    EXPECT_STREQ(back.name, "SECOND");
}

TEST_F(RouteTransfer, SingleRoutes) {
    // An empty route of a newer model: count 1, the header, the completion packet.
    StoreRoute("EMPTY", 0);
    EXPECT_EQ(SendSingleRoute(data, link, 0), 1);
    EXPECT_EQ(link.WrittenIds(), (Ids{Pid_Records, Pid_Rte_Hdr, Pid_Xfer_Cmplt}));
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), 1);
    EXPECT_EQ(events.receiving, (Events{{1, 1}}));
    // Twelve waypoints to an older model: count 13, progress after the tenth and at the end.
    ASSERT_TRUE(data.SetProductID(87));
    StoreRoute("LONG", 12, 7);
    link = ScriptedLink{};
    events.receiving.clear();
    // Index 1, as the empty route still occupies 0.
    EXPECT_EQ(SendSingleRoute(data, link, 1), 1);
    EXPECT_EQ(ScriptedLink::Word(link.written[0]), 13);
    // The count packet, 13 records without links, and the completion packet.
    EXPECT_EQ(link.written.size(), 15u);
    EXPECT_EQ(events.receiving, (Events{{10, 13}, {13, 13}}));
    EXPECT_EQ(FrameData(link.written[1])[0], 7);  // the route number in the 4201 header
    // Out of range: nothing is sent.
    link = ScriptedLink{};
    EXPECT_EQ(SendSingleRoute(data, link, 2), 0);
    EXPECT_TRUE(link.written.empty());
}

TEST_F(RouteTransfer, AbortAndRefusalInBothUploads) {
    StoreRoute("FIRST", 3);
    StoreRoute("SECOND", 2);
    // Writes are numbered from 0: count, header, first waypoint, so abortAt(2) cancels during the
    // first waypoint. The hook copies write, since the parameter is gone by the time the hook
    // runs.
    auto abortAt = [&](size_t write) {
        link = ScriptedLink{};
        data.abortFlag.Reset();
        link.onWrite = [&, write](size_t i) {
            if (i == write) data.AbortTransfer();
        };
    };
    // All routes: after the first waypoint the loop ends, the completion packet still goes out.
    abortAt(2);
    EXPECT_EQ(SendRoutes(data, link), 0);
    EXPECT_EQ(link.WrittenIds(), (Ids{Pid_Records, Pid_Rte_Hdr, Pid_Rte_Wpt_Data, Pid_Xfer_Cmplt}));
    // One route: it ends without a completion packet.
    abortAt(2);
    EXPECT_EQ(SendSingleRoute(data, link, 0), 0);
    EXPECT_EQ(link.WrittenIds(), (Ids{Pid_Records, Pid_Rte_Hdr, Pid_Rte_Wpt_Data}));
    // A refused link record.
    data.abortFlag.Reset();
    link = ScriptedLink{};
    // Write 3 is the first link record. Refused frames are still listed in written, which is why
    // the checks below can see them.
    link.refuseWritesFrom = 3;
    EXPECT_EQ(SendRoutes(data, link), 0);
    EXPECT_EQ(link.WrittenIds().back(), Pid_Xfer_Cmplt);
    link = ScriptedLink{};
    link.refuseWritesFrom = 3;
    EXPECT_EQ(SendSingleRoute(data, link, 0), 0);
    EXPECT_EQ(link.written.size(), 4u);
    // The count refused: no completion packet.
    link = ScriptedLink{};
    link.refuseWritesFrom = 0;
    EXPECT_EQ(SendRoutes(data, link), 0);
    EXPECT_EQ(link.written.size(), 1u);
}

}  // namespace

namespace {

TEST(RouteUploadLimits, CountThatDoesNotFitIsRefused) {
    RecordingEvents events;
    ZubData data(&events);  // older family: 1 + w records per route
    data.routes.resize(2);
    // With the header this makes 65536 records, one more than a 16-bit count can hold. The check
    // comes before the first write, so the link stays empty.
    data.routes[0].waypoints.resize(0xFFFF);
    ScriptedLink link;
    EXPECT_EQ(SendRoutes(data, link), 0);
    EXPECT_EQ(SendSingleRoute(data, link, 0), 0);
    EXPECT_TRUE(link.written.empty());
    EXPECT_EQ(SendSingleRoute(data, link, 1), 1);  // the empty route still fits
}

}  // namespace
