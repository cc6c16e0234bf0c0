/*
 * Tests packet framing for the serial line in both directions: building, checksumming and byte
 * stuffing on the way out, and the decoder that takes one byte at a time on the way in. A frame is
 * DLE, id, size, data, checksum, DLE and ETX. It has to be sealed before it is stuffed, because
 * the checksum itself may need doubling, and Wire keeps that order. Decode collects good frames
 * and faults separately, so a test can check both the kind of fault and the recovery after it.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "control/link/GarminPacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Works on its own copy, since SealFrame stores the checksum into the frame it is given. A refusal
// is reported as a failure of the calling test.
Bytes Sealed(Bytes frame) {
    EXPECT_TRUE(SealFrame(frame));
    return frame;
}

Bytes Wire(uint8_t id, const Bytes& data) {
    return StuffFrame(Sealed(MakeFrame(id, data)));
}

// corruptIds and faults grow together, so the same index in both describes one broken frame.
struct Decoded {
    std::vector<Bytes> frames;
    std::vector<uint8_t> corruptIds;
    std::vector<FrameDecoder::Fault> faults;
};

Decoded Decode(const Bytes& wire) {
    FrameDecoder decoder;
    Decoded out;
    for (uint8_t b : wire) {
        switch (decoder.Feed(b)) {
            case FrameDecoder::Status::Frame:
                // Copied before the next byte is fed, and cut to length(), which marks the end of
                // the frame within the decoder's buffer.
                out.frames.emplace_back(decoder.frame().begin(),
                                        decoder.frame().begin() + decoder.length());
                break;
            case FrameDecoder::Status::Corrupt:
                out.corruptIds.push_back(decoder.corruptId());
                out.faults.push_back(decoder.fault());
                break;
            case FrameDecoder::Status::More:
                break;
        }
    }
    return out;
}

}  // namespace

TEST(GarminPacket, GoldenWireFrames) {
    struct Case {
        const char* what;
        Bytes wire, want;
    };
    // The checksum brings the sum of id, size, data and checksum to 0 modulo 256. For the ACK of
    // id 10, 0x06 + 0x02 + 0x0A + 0x00 is 0x12, which gives 0xEE.
    const Case cases[] = {
        {"product request",
         StuffFrame(Sealed(MakeFrame(Pid_Product_Rqst))),
         {0x10, 0xFE, 0x00, 0x02, 0x10, 0x03}},
        {"ACK of id 10",
         StuffFrame(Sealed(MakeAckFrame(10))),
         {0x10, 0x06, 0x02, 0x0A, 0x00, 0xEE, 0x10, 0x03}},
        {"NAK of id 34",
         StuffFrame(Sealed(MakeAckFrame(34, Pid_Nak_Byte))),
         {0x10, 0x15, 0x02, 0x22, 0x00, 0xC7, 0x10, 0x03}},
        {"track command",
         StuffFrame(Sealed(MakeCommandFrame(Cmnd_Transfer_Trk))),
         {0x10, 0x0A, 0x02, 0x06, 0x00, 0xEE, 0x10, 0x03}},
        {"data byte 0x10 doubled",
         Wire(0x22, {0x10}),
         {0x10, 0x22, 0x01, 0x10, 0x10, 0xCD, 0x10, 0x03}},
        {"size byte 16 doubled", Wire(0x01, Bytes(16, 0)),
         [] {
             // Size 16 is 0x10 and goes out twice, but the checksum counts it once: 0x01 + 0x10 is
             // 0x11, which gives 0xEF.
             Bytes w = {0x10, 0x01, 0x10, 0x10};
             w.insert(w.end(), 16, 0);
             w.insert(w.end(), {0xEF, 0x10, 0x03});
             return w;
         }()},
        {"checksum 0x10 doubled",
         Wire(0xED, {0x02}),
         {0x10, 0xED, 0x01, 0x02, 0x10, 0x10, 0x10, 0x03}},
        {"id 0x10 never doubled", Wire(0x10, {}), {0x10, 0x10, 0x00, 0xF0, 0x10, 0x03}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.wire, c.want) << c.what;
}

TEST(GarminPacket, ChecksumAndEmptyFrame) {
    Bytes empty = Sealed(MakeFrame(0x30));
    EXPECT_EQ(empty.size(), 6u);
    EXPECT_EQ(empty[3], 0xD0);  // the negated id
    // Chosen to overflow a byte: 34 + 4 + 1 + 2 + 3 + 250 is 294, the checksum is 218 and the
    // total of 512 is a multiple of 256.
    Bytes frame = Sealed(MakeFrame(0x22, Bytes{1, 2, 3, 250}));
    unsigned sum = 0;
    // Leaves out the leading DLE and the closing DLE ETX, which the checksum does not cover.
    for (size_t i = 1; i < frame.size() - 2; ++i) sum += frame[i];
    EXPECT_EQ(sum % 256, 0u);
    Bytes wrongLength = MakeFrame(1, Bytes{1, 2});
    // The size byte still says 2, so the frame's length no longer agrees with it.
    wrongLength.pop_back();
    EXPECT_FALSE(SealFrame(wrongLength));
    EXPECT_EQ(CalcPacketChecksum(Bytes{0x10}), 0);  // too short: reads nothing
}

TEST(GarminPacket, RandomFramesRoundTripThroughTheLine) {
    // The fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(20261221);
    Bytes line, junk = {0x00, 0x03, 0xFF};  // line noise before the first frame
    line = junk;
    std::vector<Bytes> sent;
    for (int i = 0; i < 500; ++i) {
        size_t n = rng() % (kSlotMaxData + 1);
        Bytes data(n);
        // Plenty of DLE and ETX to exercise the stuffing.
        for (auto& b : data)
            b = rng() % 3 == 0 ? (rng() % 2 ? DLE : ETX) : static_cast<uint8_t>(rng());
        uint8_t id = static_cast<uint8_t>(rng());
        if (id == ETX) id = 0;  // DLE ETX never starts a frame; no packet has id 3
        sent.push_back(Sealed(MakeFrame(id, data)));
        Bytes wire = StuffFrame(sent.back());
        line.insert(line.end(), wire.begin(), wire.end());
    }
    Decoded got = Decode(line);
    EXPECT_TRUE(got.corruptIds.empty());
    EXPECT_EQ(got.frames, sent);
}

TEST(GarminPacket, BrokenFramesAreReportedAndTheNextFrameIsFound) {
    // On the line this is 10 22 03 01 02 03 D5 10 03 in hex; index 4 is the second data byte and
    // index 6 the checksum.
    Bytes good = Wire(0x22, {1, 2, 3});
    struct Case {
        const char* what;
        Bytes line;
        FrameDecoder::Fault fault;
    };
    Bytes badChecksum = good;
    badChecksum[6] ^= 0x55;
    Bytes dropped = good;
    // The checksum D5 now counts as the third data byte and the trailer's DLE as the checksum; the
    // 03 after it is not the second DLE of a pair, hence a framing fault.
    dropped.erase(dropped.begin() + 4);
    Bytes noEtx = good;
    noEtx.erase(noEtx.end() - 1);
    Bytes lostTrailer = good;
    // The next frame's DLE and id now stand where the trailer should be, so the decoder has to
    // treat them as a new start instead of dropping them.
    lostTrailer.erase(lostTrailer.end() - 2, lostTrailer.end());
    // The payload is all DLE bytes, so the skipped data must not be mistaken for the start of a
    // frame.
    Bytes oversized = Wire(0x22, Bytes(251, 0x10));
    const Case cases[] = {
        {"bad checksum", badChecksum, FrameDecoder::Fault::Checksum},
        {"dropped data byte", dropped, FrameDecoder::Fault::Framing},
        {"lost ETX", noEtx, FrameDecoder::Fault::Framing},
        {"lost DLE ETX", lostTrailer, FrameDecoder::Fault::Framing},
        {"251 data bytes", oversized, FrameDecoder::Fault::Oversized},
    };
    for (const Case& c : cases) {
        Bytes line = c.line;
        // The first data byte is a DLE, which shows that unstuffing works again right after the
        // fault.
        Bytes next = Wire(0x23, {0x10, 9});
        line.insert(line.end(), next.begin(), next.end());
        Decoded got = Decode(line);
        ASSERT_EQ(got.corruptIds.size(), 1u) << c.what;
        EXPECT_EQ(got.corruptIds[0], 0x22) << c.what;
        EXPECT_EQ(got.faults[0], c.fault) << c.what;
        ASSERT_EQ(got.frames.size(), 1u) << c.what;
        EXPECT_EQ(FrameId(got.frames[0]), 0x23) << c.what;
        EXPECT_EQ(FrameData(got.frames[0])[0], 0x10) << c.what;
    }
}

TEST(GarminPacket, LargestFrameFillsASlot) {
    // Every data byte is doubled on the line, yet the decoded frame holds them once and just fills
    // the slot.
    Bytes data(kSlotMaxData, 0x10);
    Decoded got = Decode(Wire(0x22, data));
    ASSERT_EQ(got.frames.size(), 1u);
    EXPECT_EQ(got.frames[0].size(), kPacketSlotSize);
    EXPECT_EQ(Bytes(FrameData(got.frames[0]).begin(), FrameData(got.frames[0]).end()), data);
}
