/*
 * Checks the track records byte by byte, without a receiver or a transfer. Points and headers are
 * encoded and compared with frames written out by hand, then decoded again, including records that
 * are too short or idents that are too long. The last two tests cover the conversions between wire
 * and store: the altitude that stands for "unknown", and degrees to semicircles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "control/garmin/Semicircles.h"
#include "control/garmin/TrackRecord.h"
#include "control/link/GarminPacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::span<const uint8_t> s) {
    return Bytes(s.begin(), s.end());
}

// The third byte from the end is the checksum, before the closing 10 03. Encode is expected to
// leave FF there, so the real checksum from MakeFrame is overwritten before the comparison.
Bytes Framed(uint8_t id, const Bytes& data) {
    Bytes f = MakeFrame(id, data);
    f[f.size() - 3] = 0xFF;
    return f;
}

// The bytes of each number differ where possible, so a wrong byte order or a swapped field shows
// in the frame.
template <typename Codec>
void SetPoint(Codec& c) {
    c.latitude = 0x01020304;
    c.longitude = -2;  // FE FF FF FF
    c.time = 0x0A0B0C0D;
    c.altitude = 1.0f;  // 00 00 80 3F
    c.newSegment = 1;
}

}  // namespace

TEST(TrackRecord, GoldenFramesOfEachRecordType) {
    TrackPointD300 d300;
    TrackPointD301 d301;
    TrackPointD302 d302;
    SetPoint(d300);
    SetPoint(d301);
    SetPoint(d302);
    const Bytes position = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x0D, 0x0C, 0x0B, 0x0A};
    Bytes want300 = position;
    want300.push_back(1);
    EXPECT_EQ(Of(d300.Encode()), Framed(Pid_Trk_Data, want300));
    // After the 12 bytes of position and time come the altitude, four zero bytes and the flag, 21
    // bytes in all. D302 has eight zero bytes there and comes to 25; D300 has only the flag and
    // comes to 13.
    Bytes want301 = position;
    want301.insert(want301.end(), {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 1});
    EXPECT_EQ(Of(d301.Encode()), Framed(Pid_Trk_Data, want301));
    Bytes want302 = position;
    want302.insert(want302.end(), {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(Of(d302.Encode()), Framed(Pid_Trk_Data, want302));

    TrackHeaderD310 d310;
    TrackHeaderD312 d312;
    for (TrackHeaderD310* h : {&d310, static_cast<TrackHeaderD310*>(&d312)}) {
        h->SetIdent("ABCD");
        h->display = 1;
    }
    EXPECT_EQ(Of(d310.Encode()), Framed(Pid_Trk_Hdr, {1, 255, 'A', 'B', 'C', 'D', 0}));
    // D312 goes out at its full 53 bytes, padded with zeros, while D310 ends right after the NUL
    // of its ident.
    Bytes want312 = {1, 255, 'A', 'B', 'C', 'D'};
    want312.resize(53, 0);
    EXPECT_EQ(Of(d312.Encode()), Framed(Pid_Trk_Hdr, want312));
    EXPECT_EQ(FrameSize(d312.Encode()), 53);
    EXPECT_EQ(FrameSize(d310.Encode()), 7);
}

TEST(TrackRecord, DecodeReadsBackAndRefusesShortRecords) {
    for (int type : {4300, 4301, 4302}) {
        auto codec = MakeTrackPointCodec(type);
        SetPoint(*codec);
        Bytes frame = Of(codec->Encode());
        auto back = MakeTrackPointCodec(type);
        ASSERT_TRUE(back->Decode(frame)) << type;
        EXPECT_EQ(back->latitude, 0x01020304);
        EXPECT_EQ(back->longitude, -2);
        EXPECT_EQ(back->time, 0x0A0B0C0Du);
        EXPECT_EQ(back->altitude, type == 4300 ? 0.0f : 1.0f);  // D300 has no altitude
        EXPECT_EQ(back->newSegment, 1);
        Bytes shortFrame = MakeFrame(Pid_Trk_Data, Bytes(FrameSize(frame) - 1, 0));
        EXPECT_FALSE(back->Decode(shortFrame)) << type;
    }
    TrackHeaderD312 header;
    // Sixty characters are more than the ident can hold: Decode keeps 50 and does not refuse the
    // record.
    Bytes longIdent(60, 'X');
    longIdent.insert(longIdent.begin(), {0, 7});
    ASSERT_TRUE(header.Decode(MakeFrame(Pid_Trk_Hdr, longIdent)));
    EXPECT_EQ(header.GetIdent(), std::string(50, 'X'));
    EXPECT_EQ(header.color, 7);
    // An ident that runs to the end of the packet without its NUL ends there.
    ASSERT_TRUE(header.Decode(MakeFrame(Pid_Trk_Hdr, Bytes{0, 0, 'A', 'B'})));
    EXPECT_EQ(header.GetIdent(), "AB");
    EXPECT_FALSE(header.Decode(MakeFrame(Pid_Trk_Hdr, Bytes{0})));
    // A null pointer leaves the ident unchanged, and so did the refused one-byte record before it.
    header.SetIdent(nullptr);
    EXPECT_EQ(header.GetIdent(), "AB");
}

TEST(TrackRecord, UnknownAltitudeBecomesNoAltitude) {
    TrackPointD301 p;
    struct Case {
        float wire;
        double stored;
    };
    // The limit lies at 1.0e25: 9.9e24 is still stored as a number, while NaN and infinity count
    // as unknown.
    const Case cases[] = {{1.0e25f, kNoAltitude},
                          {std::numeric_limits<float>::quiet_NaN(), kNoAltitude},
                          {std::numeric_limits<float>::infinity(), kNoAltitude},
                          {9.9e24f, 9.9e24f},
                          {-12.5f, -12.5}};
    for (const Case& c : cases) {
        p.altitude = c.wire;
        EXPECT_EQ(p.StoreAltitude(), c.stored) << c.wire;
    }
    p.SetStoreAltitude(kNoAltitude);
    EXPECT_EQ(p.altitude, 1.0e25f);  // goes back to the receiver as "unknown"
    p.SetStoreAltitude(1234.5);
    EXPECT_EQ(p.altitude, 1234.5f);
}

TEST(TrackRecord, DegreesToSemicirclesRoundToNearest) {
    const double perSemicircle = 180.0 / 2147483648.0;
    struct Case {
        double degrees;
        int32_t want;
    };
    // The value 2.5 is an exact tie and goes away from zero. Cutting off would turn -2.7 into -2,
    // and rounding down would turn -2.2 into -3. 180 degrees would be 2147483648, one more than an
    // int32_t holds, so it becomes the minimum; 500 is held at the maximum.
    const Case cases[] = {
        {2.5 * perSemicircle, 3},
        {-2.7 * perSemicircle, -3},
        {-2.2 * perSemicircle, -2},
        {0, 0},
        {90, 1073741824},
        {-180, std::numeric_limits<int32_t>::min()},
        {180, std::numeric_limits<int32_t>::min()},  // the same meridian, no overflow
        {500, std::numeric_limits<int32_t>::max()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DegreesToSemicirclesNearest(c.degrees), c.want) << c.degrees;
    // Every semicircle a receiver can send survives the trip through degrees.
    for (int32_t s : {-1, -123456789, 987654321, -2147483647, 2147483647, 1}) {
        EXPECT_EQ(DegreesToSemicirclesNearest(s * 8.381903171539307e-8), s) << s;
    }
}
