/*
 * Runs the track transfers of a ZubData against a simulated receiver on a COM port, so record
 * coding, link and store are tested together. A test loads the simulator with tracks or raw
 * packets, calls DownloadTrack or UploadTrack, and compares the store, the simulator's record of
 * the upload and the progress reports. Failed transfers are checked for what they leave behind:
 * the old store after a broken download, a closing packet after a broken upload. Host and
 * simulator must be set to matching record types before a transfer starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/TrackRecord.h"
#include "control/store/ZubData.h"
#include "tests/support/GarminSim.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/SimTracks.h"

namespace {

using namespace std::chrono_literals;
using sim::Fault;
using sim::Frame;
using sim::SimTrack;
using sim::SimTrackPoint;

// About 8.4e-8 degrees. Coordinates travel as 32-bit fractions of a half circle, so a value read
// back may differ by up to one such step.
constexpr double kDegree = 180.0 / 2147483648.0;  // one semicircle

// Gives the same points for the same arguments, so a test can call it again to get the values it
// expects. Point 2 of segment 1 has latitude lat0 + 0.012, longitude -139.504, altitude 102.25 and
// time 1000001002. The quarter in the altitudes is exact in a float, so tests can compare them for
// equality.
SimTrack MakeTrack(const std::string& name, int segments, int pointsPerSegment, double lat0) {
    SimTrack t;
    t.name = name;
    for (int s = 0; s < segments; ++s) {
        for (int i = 0; i < pointsPerSegment; ++i) {
            SimTrackPoint p;
            p.latitude = lat0 + s * 0.01 + i * 0.001;
            p.longitude = -(139.5 + i * 0.002);  // west: negative semicircles
            p.altitude = static_cast<float>(100 * s + i) + 0.25f;
            p.time = 1000000000u + static_cast<uint32_t>(s * 1000 + i);
            p.newSegment = i == 0;
            t.points.push_back(p);
        }
    }
    return t;
}

class TrackTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        receiver.AttachAsComPort(1);
        receiver.AddFeature(tracks);
        zub.linkTimeouts = FastTimeouts();
        ASSERT_TRUE(zub.SetProductID(130));  // eTrex: track headers
        zub.trackPointType = 4301;
        zub.trackHeaderType = 4310;
    }
    // Host and simulator change together, as the host would otherwise read the records by the
    // wrong layout. A failed ASSERT_TRUE in here leaves only this helper; the test itself runs on.
    void SetModelWithoutHeaders() {
        ASSERT_TRUE(zub.SetProductID(119));  // GPS III Plus
        zub.trackPointType = 4300;
        tracks->SetFormats(300, 310, false);
    }
    // A store holding one track, to see whether a failed download leaves it alone.
    void FillStore() {
        zub.tracks.clear();
        zub.tracks.emplace_back();
        std::strcpy(zub.tracks[0].name, "KEEP");
    }
    bool StoreKept() const {
        return zub.tracks.size() == 1 && std::strcmp(zub.tracks[0].name, "KEEP") == 0;
    }
    std::vector<Frame> HostFramesWithId(uint8_t id) {
        std::vector<Frame> out;
        for (const Frame& f : receiver.HostFrames())
            if (f[1] == id) out.push_back(f);
        return out;
    }

    sim::GarminSimulator receiver;
    std::shared_ptr<sim::SimTracks> tracks = std::make_shared<sim::SimTracks>();
    RecordingEvents events;
    // Declared after events, whose address it takes: members are destroyed in reverse order, so
    // the event sink outlives the store.
    ZubData zub{&events};
    PortSettings port;
};

}  // namespace

TEST_F(TrackTransferTest, DownloadsTwoTracksWithTwoSegmentsEach) {
    tracks->SetTracks({MakeTrack("ACTIVE LOG", 2, 3, 35.0),
                       MakeTrack("HOME-123456789012345678901", 2, 2, -33.9)});
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    EXPECT_EQ(zub.lastError, 0);
    EXPECT_EQ(zub.trackValid, 1);
    ASSERT_EQ(zub.tracks.size(), 2u);
    EXPECT_STREQ(zub.tracks[0].name, "ACTIVE LOG");
    EXPECT_STREQ(zub.tracks[1].name, "HOME-123456789012345678");  // 23 characters kept
    const std::vector<SimTrack> sent = {MakeTrack("", 2, 3, 35.0), MakeTrack("", 2, 2, -33.9)};
    for (size_t t = 0; t < 2; ++t) {
        ASSERT_EQ(zub.tracks[t].segments.size(), 2u);
        // Runs on across the segments of a track. The sent points are one flat list while the
        // store splits them, so point 0 of segment 1 in the first track is sent point 3.
        size_t k = 0;
        for (const GpsTrackSegment& segment : zub.tracks[t].segments) {
            ASSERT_EQ(segment.points.size(), t == 0 ? 3u : 2u);
            for (const GpsTrackPoint& p : segment.points) {
                const SimTrackPoint& want = sent[t].points[k++];
                EXPECT_NEAR(p.latitude, want.latitude, kDegree);
                EXPECT_NEAR(p.longitude, want.longitude, kDegree);
                EXPECT_EQ(p.altitude, want.altitude);
                EXPECT_EQ(p.time, want.time);
            }
        }
    }
    // Pid_Records announced 12 packets (2 headers, 10 points): Receiving at 0 and 10.
    EXPECT_EQ(events.receiving, (std::vector<std::pair<int32_t, int32_t>>{{0, 12}, {10, 12}}));
    EXPECT_TRUE(events.speeds.empty());  // no negotiation without capabilities
}

TEST_F(TrackTransferTest, ReceivingFiresEveryTenPackets) {
    SetModelWithoutHeaders();
    tracks->SetTracks({MakeTrack("", 1, 25, 10.0)});
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    EXPECT_EQ(events.receiving,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 25}, {10, 25}, {20, 25}}));
    // No header opens a track here, so the download makes one itself and puts the whole log in it.
    ASSERT_EQ(zub.tracks.size(), 1u);
    EXPECT_EQ(zub.tracks[0].segments.at(0).points.size(), 25u);
    EXPECT_EQ(zub.tracks[0].segments[0].points[3].altitude, 0.0);  // D300 has none
}

TEST_F(TrackTransferTest, RecordFormatsD302AndD312) {
    zub.trackPointType = 4302;
    zub.trackHeaderType = 4312;
    tracks->SetFormats(302, 312, true);
    tracks->SetTracks({MakeTrack("TRK", 1, 4, 1.0)});
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    ASSERT_EQ(zub.tracks.size(), 1u);
    EXPECT_STREQ(zub.tracks[0].name, "TRK");
    EXPECT_EQ(zub.tracks[0].segments.at(0).points.at(3).altitude, 3.25);
}

TEST_F(TrackTransferTest, EmptyLogWithAndWithoutHeaders) {
    FillStore();
    tracks->SetTracks({});
    // The answer is 0, but unlike a malformed download this one ran to its end, so the old track
    // goes and the store is left empty.
    EXPECT_EQ(zub.DownloadTrack(port), 0);  // a model with headers sent none
    EXPECT_TRUE(zub.tracks.empty());
    SetModelWithoutHeaders();
    // Without headers an empty log is a success, and the one track exists although no point
    // arrived for it.
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    ASSERT_EQ(zub.tracks.size(), 1u);
    EXPECT_TRUE(zub.tracks[0].segments.empty());
}

TEST_F(TrackTransferTest, MalformedDownloadsLeaveTheStoreAsItWas) {
    SimTrack one = MakeTrack("T", 1, 3, 5.0);
    Frame header = tracks->EncodeHeader(one);
    Frame point = tracks->EncodePoint(one.points[0]);
    Frame end = MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Trk);
    struct Case {
        const char* what;
        uint16_t count;
        std::vector<Frame> packets;
    };
    // In the last two cases the count of 2 is met by two packets before the end packet, so only
    // the length of one of them can make the download fail.
    const Case cases[] = {
        {"5 announced, end after 3", 5, {header, point, point, end}},
        {"FF FF announced", 0xFFFF, {header, point, end}},
        {"short record", 2, {header, MakeFrame(Pid_Trk_Data, std::vector<uint8_t>(12, 0)), end}},
        {"short header", 2, {MakeFrame(Pid_Trk_Hdr, std::vector<uint8_t>{1}), point, end}},
    };
    for (const Case& c : cases) {
        FillStore();
        tracks->SetRawDownload(c.count, c.packets);
        EXPECT_EQ(zub.DownloadTrack(port), 0) << c.what;
        EXPECT_TRUE(StoreKept()) << c.what;
    }
}

TEST_F(TrackTransferTest, MoreRecordsThanAnnouncedAreCutAtOneMore) {
    SimTrack one = MakeTrack("T", 1, 1, 5.0);
    // The first point of a segment, so its flag is set. Each copy that is read opens a segment,
    // and the segments count the points.
    Frame point = tracks->EncodePoint(one.points[0]);
    // Announces 2 but sends a header and 5 points, with no completion packet. The host reads 3
    // packets, the header and two points, and reports success.
    tracks->SetRawDownload(2, {tracks->EncodeHeader(one), point, point, point, point, point});
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    ASSERT_EQ(zub.tracks.size(), 1u);
    EXPECT_EQ(zub.tracks[0].segments.size(), 2u);  // count + 1 packets read, each flagged
}

TEST_F(TrackTransferTest, RunsWithoutTheFlagStartASegmentAndStayInTheirTrack) {
    SimTrack a = MakeTrack("A", 1, 3, 5.0), b = MakeTrack("B", 1, 2, 6.0);
    // Track A now has no flag at all, so its first point has to open a segment without being told
    // to.
    for (SimTrackPoint& p : a.points) p.newSegment = false;
    b.points[1].newSegment = true;
    // Both the number 1.0e25 and a NaN have to end up as kNoAltitude. A NaN equals nothing, so a
    // plain comparison with 1.0e25 would not catch it.
    b.points[0].altitude = 1.0e25f;
    b.points[1].altitude = std::nanf("");
    std::vector<Frame> packets = {tracks->EncodeHeader(a)};
    for (auto& p : a.points) packets.push_back(tracks->EncodePoint(p));
    packets.push_back(tracks->EncodeHeader(b));
    for (auto& p : b.points) packets.push_back(tracks->EncodePoint(p));
    packets.push_back(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Trk));
    tracks->SetRawDownload(7, packets);
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    ASSERT_EQ(zub.tracks.size(), 2u);
    ASSERT_EQ(zub.tracks[0].segments.size(), 1u);
    EXPECT_EQ(zub.tracks[0].segments[0].points.size(), 3u);
    ASSERT_EQ(zub.tracks[1].segments.size(), 2u);
    EXPECT_EQ(zub.tracks[1].segments[0].points.at(0).altitude, kNoAltitude);
    EXPECT_EQ(zub.tracks[1].segments[1].points.at(0).altitude, kNoAltitude);
}

TEST_F(TrackTransferTest, DownloadBrokenOffLeavesTheStore) {
    SimTrack one = MakeTrack("T", 1, 30, 5.0);
    // The receiver falls silent after 12 of 31 packets.
    std::vector<Frame> packets = {tracks->EncodeHeader(one)};
    for (int i = 0; i < 11; ++i) packets.push_back(tracks->EncodePoint(one.points[i]));
    tracks->SetRawDownload(31, packets);
    // Filled once for both halves: the second one finds KEEP only if the first left it there.
    FillStore();
    EXPECT_EQ(zub.DownloadTrack(port), 0);
    EXPECT_TRUE(StoreKept());
    EXPECT_NE(zub.lastError, 0);
    // The line hangs up after 12 packets.
    tracks->SetTracks({one});
    receiver.InjectFault(Fault::HangUp, 1, 12);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zub.DownloadTrack(port), 0);
    // The hang-up has to be noticed when it happens. A host that just waited for the next packet
    // would use up the whole deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - start, FastTimeouts().callDeadline);
    EXPECT_TRUE(StoreKept());
    EXPECT_NE(zub.lastError, 0);
}

TEST_F(TrackTransferTest, AbortMidDownloadSendsTheAbortCommand) {
    tracks->SetTracks({MakeTrack("T", 1, 40, 5.0)});
    FillStore();
    // A second store with its own events, wired so that the progress report at 10 packets aborts
    // z. The abort comes from inside the transfer at a fixed packet, so no thread or sleep is
    // needed.
    RecordingEvents cancelling;
    ZubData z(&cancelling);
    cancelling.cancel = &z;
    cancelling.abortAt = 10;
    z.linkTimeouts = FastTimeouts();
    z.tracks = zub.tracks;
    ASSERT_TRUE(z.SetProductID(130));
    z.trackPointType = 4301;
    EXPECT_EQ(z.DownloadTrack(port), 0);
    EXPECT_EQ(z.tracks.size(), 1u);
    EXPECT_STREQ(z.tracks[0].name, "KEEP");
    // The abort command went out, and the receiver stopped sending.
    const Frame abortCommand = {0x10, 0x0A, 0x02, 0x00, 0x00, 0xF4, 0x10, 0x03};
    EXPECT_TRUE(receiver.WaitForHostFrame(abortCommand, 2s));
    EXPECT_EQ(cancelling.receiving, (std::vector<std::pair<int32_t, int32_t>>{{0, 41}, {10, 41}}));
    // The abort flag is cleared by the next transfer.
    EXPECT_TRUE(z.abortFlag.IsSet());
    tracks->SetTracks({MakeTrack("T", 1, 3, 5.0)});
    cancelling.cancel = nullptr;
    EXPECT_EQ(z.DownloadTrack(port), 1);
    EXPECT_FALSE(z.abortFlag.IsSet());
}

TEST_F(TrackTransferTest, UploadSendsHeadersAndPoints) {
    ASSERT_TRUE(zub.AddTrack("Active Log"));
    zub.tracks.emplace_back();
    std::strcpy(zub.tracks[1].name, "morning-ride 1");
    SimTrack shape = MakeTrack("", 1, 25, -12.345678);
    zub.tracks[0].segments.emplace_back();
    for (const SimTrackPoint& p : shape.points)
        zub.tracks[0].segments[0].points.push_back({p.latitude, p.longitude, p.altitude, p.time});
    zub.tracks[1].segments = {zub.tracks[0].segments[0], zub.tracks[0].segments[0]};
    zub.tracks[1].segments[1].points.resize(2);
    zub.tracks[1].segments[1].points[1].altitude = kNoAltitude;
    ASSERT_EQ(zub.UploadTrack(port), 1);
    EXPECT_EQ(zub.lastError, 0);
    EXPECT_EQ(tracks->UploadCount(), 25 + 25 + 2 + 2);
    ASSERT_EQ(tracks->UploadEnd(), std::optional<uint16_t>(34));
    std::vector<SimTrack> got = tracks->UploadedTracks();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "ACTIVE LOG");
    EXPECT_EQ(got[0].display, 1);
    EXPECT_EQ(got[0].color, 255);
    EXPECT_EQ(got[1].name, "MORNING-RIDE 1");
    EXPECT_EQ(got[1].display, 0);
    // The simulator lists points without segments, so the border shows only in the flags: point 25
    // is the first of the second segment.
    ASSERT_EQ(got[1].points.size(), 27u);
    EXPECT_TRUE(got[1].points[0].newSegment);
    EXPECT_FALSE(got[1].points[1].newSegment);
    EXPECT_TRUE(got[1].points[25].newSegment);
    EXPECT_EQ(got[1].points[26].altitude, 1.0e25f);
    for (size_t i = 0; i < 25; ++i) {
        // Compared as whole semicircles, the unit on the wire, since degrees may change slightly
        // on the way there and back.
        EXPECT_EQ(sim::SimTracks::ToSemicircles(got[0].points[i].latitude),
                  sim::SimTracks::ToSemicircles(shape.points[i].latitude));
        EXPECT_EQ(got[0].points[i].time, shape.points[i].time);
    }
    // Receiving counts the points of all tracks against points plus headers.
    ASSERT_GE(events.receiving.size(), 3u);
    // Upload reports come with points 1, 11 and 21, while a download starts at 0. The total is 52
    // points and 2 headers.
    EXPECT_EQ(events.receiving[0], std::make_pair(1, 54));
    EXPECT_EQ(events.receiving[1], std::make_pair(11, 54));
    EXPECT_EQ(events.receiving[2], std::make_pair(21, 54));
}

// The second bytes of ト (83 67) and ッ (83 62) have the values of g and b: upper-casing them
// would make 東京トラック arrive as 東京エラィク.
TEST_F(TrackTransferTest, UploadKeepsJapaneseNamesWhileItUpperCasesLetters) {
    // Six characters of two bytes each in Shift-JIS. Small letters are 0x61 to 0x7A, so 0x67 and
    // 0x62 would be changed by code that looks at single bytes instead of whole characters.
    const std::string tokyo = "\x93\x8C\x8B\x9E\x83\x67\x83\x89\x83\x62\x83\x4E";
    ASSERT_TRUE(zub.AddTrack(tokyo.c_str()));
    // Letters stand on both sides: the last b is raised only if the scan is still in step after
    // the two-byte characters.
    ASSERT_TRUE(zub.AddTrack(("walk " + tokyo + " b").c_str()));
    for (GpsTrack& track : zub.tracks) track.segments.emplace_back().points.resize(1);
    ASSERT_EQ(zub.UploadTrack(port), 1);
    std::vector<SimTrack> got = tracks->UploadedTracks();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, tokyo);
    EXPECT_EQ(got[1].name, "WALK " + tokyo + " B");
}

TEST_F(TrackTransferTest, UploadOfOneTrackOf25PointsReportsAsItGoes) {
    zub.tracks.emplace_back();
    zub.tracks[0].segments.emplace_back();
    zub.tracks[0].segments[0].points.resize(25);
    ASSERT_EQ(zub.UploadTrack(port), 1);
    EXPECT_EQ(events.receiving,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 26}, {11, 26}, {21, 26}}));
}

TEST_F(TrackTransferTest, DownloadUploadCycleKeepsEverySemicircle) {
    // This latitude is no whole number of semicircles. The download turns the rounded integer into
    // degrees, and the upload has to turn those back into the same integer.
    tracks->SetTracks({MakeTrack("CYCLE", 2, 5, -45.123456789)});
    ASSERT_EQ(zub.DownloadTrack(port), 1);
    ASSERT_EQ(zub.UploadTrack(port), 1);
    std::vector<SimTrack> back = tracks->UploadedTracks();
    ASSERT_EQ(back.size(), 1u);
    SimTrack original = MakeTrack("CYCLE", 2, 5, -45.123456789);
    ASSERT_EQ(back[0].points.size(), original.points.size());
    for (size_t i = 0; i < original.points.size(); ++i) {
        EXPECT_EQ(sim::SimTracks::ToSemicircles(back[0].points[i].latitude),
                  sim::SimTracks::ToSemicircles(original.points[i].latitude));
        EXPECT_EQ(sim::SimTracks::ToSemicircles(back[0].points[i].longitude),
                  sim::SimTracks::ToSemicircles(original.points[i].longitude));
        EXPECT_EQ(back[0].points[i].newSegment, original.points[i].newSegment);
        EXPECT_EQ(back[0].points[i].altitude, original.points[i].altitude);
    }
}

TEST_F(TrackTransferTest, RefusedOrAbortedUploadFailsButStillCloses) {
    zub.tracks.emplace_back();
    zub.tracks[0].segments.emplace_back();
    zub.tracks[0].segments[0].points.resize(30);
    {
        sim::GarminSimulator refusing;
        auto store = std::make_shared<sim::SimTracks>();
        refusing.AddFeature(store);
        refusing.AttachAsComPort(2);
        refusing.RefusePackets(Pid_Trk_Hdr);
        PortSettings second = port;
        second.commPort = 2;
        EXPECT_EQ(zub.UploadTrack(second), 0);
        EXPECT_EQ(store->UploadEnd(), std::optional<uint16_t>(34));
        // The header was refused, so no point may follow it without a track to belong to.
        EXPECT_TRUE(store->UploadPackets().empty());
    }
    RecordingEvents cancelling;
    ZubData z(&cancelling);
    cancelling.cancel = &z;
    // Upload reports come at points 1, 11 and 21, so this aborts at the second one. Point 11 still
    // arrives, point 12 does not.
    cancelling.abortAt = 11;
    z.linkTimeouts = FastTimeouts();
    z.tracks = zub.tracks;
    ASSERT_TRUE(z.SetProductID(130));
    EXPECT_EQ(z.UploadTrack(port), 0);
    EXPECT_EQ(tracks->UploadEnd(), std::optional<uint16_t>(34));
    EXPECT_EQ(tracks->UploadPackets().size(), 12u);  // the header and 11 points
}

// A poll that timed out and was retried sets the thread's last error; the good download that
// follows must not report it.
TEST_F(TrackTransferTest, GoodDownloadAfterARetriedPollReportsNoError) {
    tracks->SetTracks({MakeTrack("T", 1, 20, 5.0)});
    // The command, then an acknowledgement, goes unanswered; the host sends it again.
    for (int after : {0, 5}) {
        // A stale value, so the 0 below shows that the download wrote the field.
        zub.lastError = 77;
        receiver.InjectFault(Fault::Silence, 1, after);
        ASSERT_EQ(zub.DownloadTrack(port), 1) << after;
        EXPECT_EQ(zub.lastError, 0) << after;
        ASSERT_EQ(zub.tracks.size(), 1u);
        EXPECT_EQ(zub.tracks[0].segments.at(0).points.size(), 20u);
    }
}
