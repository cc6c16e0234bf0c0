/*
 * Checks UsbDeviceLink against the simulated device: how it opens, turns frames into USB packets
 * and back, gathers bursts, and fails. A test queues transfers on the device, calls the link, then
 * compares the return value, the slot, the last error and the recorded writes. The device sends
 * nothing by itself but the session answer and the chatter, so what a read should find has to be
 * queued before the call. The last tests cover the choice of link by port number, an abort, and
 * the libusb driver with no receiver attached.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>

#include "SimUsbDevice.h"
#include "control/link/LinkFactory.h"
#include "control/link/UsbDeviceLink.h"
#include "platform/LastError.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short waits keep the silent-receiver cases quick; the rules are the same as the defaults'.
constexpr LinkTimeouts kWaits{5ms, 100, 60ms};

LinkOptions SimOptions(SimUsbDevice& device) {
    LinkOptions options;
    options.timeouts = kWaits;
    options.usbDriver = [&device] { return device.MakeDriver(); };
    return options;
}

// A packet slot on the heap, so that the address sanitizer sees a write past its end.
using Slot = std::unique_ptr<PacketSlot>;
// 0xAA marks bytes no read has touched; tests look for it to prove that a refused packet left the
// slot alone.
Slot NewSlot() {
    auto slot = std::make_unique<PacketSlot>();
    slot->fill(0xAA);
    return slot;
}

// Counts up from first and wraps after 255, so a lost or shifted byte shows in a comparison.
// Filled(52, 7) runs from 7 to 58.
Bytes Filled(size_t n, uint8_t first = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}

class UsbLinkTest : public ::testing::Test {
  protected:
    std::unique_ptr<UsbDeviceLink> NewLink() {
        return std::make_unique<UsbDeviceLink>(SimOptions(device));
    }
    // An open link whose session start is already written and forgotten.
    std::unique_ptr<UsbDeviceLink> OpenLink() {
        auto link = NewLink();
        EXPECT_TRUE(link->Open(0, 9600, 0, 8, 0));
        device.writes.clear();
        return link;
    }
    // The frame a packet slot holds after a read of `length` bytes.
    static Bytes Held(const Slot& slot, int32_t length) {
        return Bytes(slot->begin(), slot->begin() + length);
    }

    SimUsbDevice device;
};

TEST_F(UsbLinkTest, OpenStartsTheSessionAndLearnsThePacketSize) {
    auto link = NewLink();
    ASSERT_TRUE(link->Open(0, 9600, 0, 8, 0));
    EXPECT_EQ(link->PacketSize(), 64u);
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0], (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(link->Open(0, 9600, 0, 8, 0)) << "a second Open on an open link";
    EXPECT_TRUE(link->Close());
    EXPECT_FALSE(device.open);
}

TEST_F(UsbLinkTest, OpenWaitsPastOtherPacketsForTheSessionStarted) {
    device.answersSessionStart = false;
    // What the receiver still had to say from before, then the answer to the session start.
    device.SendInterrupt(UsbPacket(0, 99));
    device.SendInterrupt(AppPacket(12, Bytes{1, 2}));
    // Queued by hand, as the device's own answer is off. Open reads the three in order and must
    // pass over the first two, or it would fail here.
    device.SendInterrupt(UsbPacket(0, 6, Bytes{1, 2, 3, 4}));
    auto link = NewLink();
    EXPECT_TRUE(link->Open(0, 9600, 0, 8, 0));
}

TEST_F(UsbLinkTest, OpenFailsClosedWithTheReason) {
    struct Case {
        const char* what;
        void (*setUp)(SimUsbDevice&);
        uint32_t lastError;
    };
    // With a packet size of 0 the driver call succeeds and sets no error, so the 31 must come from
    // the link; in the other cases the simulated driver sets the code itself.
    const Case cases[] = {
        {"the user may not open the device", [](SimUsbDevice& d) { d.openError = 5; }, 5},
        {"no receiver present", [](SimUsbDevice& d) { d.openError = 259; }, 259},
        {"the driver gives no packet size", [](SimUsbDevice& d) { d.answersPacketSize = false; },
         31},
        {"a packet size of 0", [](SimUsbDevice& d) { d.packetSize = 0; }, 31},
        {"no answer to the session start", [](SimUsbDevice& d) { d.answersSessionStart = false; },
         121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimUsbDevice dev;
        c.setUp(dev);
        UsbDeviceLink link(SimOptions(dev));
        // Clears what the case before left, so the code read below comes from this Open.
        lasterror::Set(0);
        EXPECT_FALSE(link.Open(0, 9600, 0, 8, 0));
        EXPECT_EQ(lasterror::Get(), c.lastError);
        EXPECT_FALSE(dev.open) << "the device is left closed";
        auto slot = NewSlot();
        EXPECT_EQ(link.ReadPacket(*slot), 0);
    }
}

TEST_F(UsbLinkTest, ZeroLengthPacketFollowsAPacketThatFillsItsLastUsbPacket) {
    struct Case {
        uint32_t packetSize;
        size_t dataBytes;
        bool zeroLength;
    };
    // 52 data bytes make a 64-byte packet, 64 data bytes a 76-byte one.
    for (Case c : {Case{64, 52, true}, Case{64, 64, false}, Case{64, 116, true}, Case{64, 0, false},
                   Case{4, 0, true}, Case{512, 250, false}}) {
        SCOPED_TRACE(testing::Message() << c.packetSize << "/" << c.dataBytes);
        SimUsbDevice dev;
        dev.packetSize = c.packetSize;
        UsbDeviceLink link(SimOptions(dev));
        ASSERT_TRUE(link.Open(0, 9600, 0, 8, 0));
        dev.writes.clear();
        Bytes frame = MakeFrame(35, Filled(c.dataBytes));
        int32_t written = link.WritePacket(frame);
        // The count covers the 12-byte header and the data but not the ending packet: 52 data
        // bytes give 64. That packet is due when this count divides by packetSize, as 128 does by
        // 64 and 12 by 4, but not 262 by 512.
        EXPECT_EQ(written, static_cast<int32_t>(c.dataBytes + 12));
        ASSERT_EQ(dev.writes.size(), c.zeroLength ? 2u : 1u);
        if (c.zeroLength) {
            EXPECT_TRUE(dev.writes[1].empty());
        }
    }
}

TEST_F(UsbLinkTest, AFrameGoesOutAsOneApplicationPacket) {
    auto link = OpenLink();
    Bytes frame = MakeCommandFrame(6);
    EXPECT_EQ(link->WritePacket(frame), 14);
    ASSERT_EQ(device.writes.size(), 1u);
    // Only the frame's id, size and data go over, so 2 data bytes make 12 + 2 = 14. The command 6
    // is a little-endian word.
    EXPECT_EQ(device.writes[0], (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 6, 0}));

    Bytes empty = MakeFrame(254);
    auto reply = NewSlot();
    EXPECT_TRUE(link->WritePacketAcked(empty, *reply));
    EXPECT_EQ(device.writes.back(), (Bytes{20, 0, 0, 0, 254, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ((*reply)[0], 0xAA) << "the reply slot is left as it was";
}

TEST_F(UsbLinkTest, AckFramesNeverReachTheDevice) {
    auto link = OpenLink();
    Bytes ack = MakeAckFrame(35);
    EXPECT_EQ(link->WritePacket(ack), 6);
    auto reply = NewSlot();
    EXPECT_TRUE(link->WritePacketAcked(ack, *reply));
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(UsbLinkTest, AnApplicationPacketBecomesAFrameWithTheLowBytesOfItsId) {
    auto link = OpenLink();
    device.SendInterrupt(AppPacket(0x0123, Bytes{0x10, 0x20, 0x30}));
    auto slot = NewSlot();
    // A frame adds 6 bytes: 3 before the data and 3 after. The data byte 0x10 stands once, not
    // doubled, and of id 0x0123 only 0x23 is kept.
    ASSERT_EQ(link->ReadPacket(*slot), 9);
    // Checksum: -(0x23 + 3 + 0x10 + 0x20 + 0x30) mod 256.
    EXPECT_EQ(Held(slot, 9), (Bytes{0x10, 0x23, 3, 0x10, 0x20, 0x30, 0x7A, 0x10, 0x03}));
}

TEST_F(UsbLinkTest, PacketsOfTheProtocolLayerAreSkipped) {
    auto link = OpenLink();
    device.SendInterrupt(UsbPacket(0, 99, Bytes{1, 2, 3}));
    device.SendInterrupt(UsbPacket(7, 34, Bytes{1}));  // neither layer
    device.SendInterrupt(Bytes{20, 0, 0});             // too short to be a packet
    // The id 6 packet shows that skipping applies to the bulk pipe as well; one ReadPacket call
    // passes four unwanted packets and the announcement.
    device.SendBulk({UsbPacket(0, 6), AppPacket(34, Bytes{9})});
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 7);
    EXPECT_EQ((*slot)[1], 34);
    EXPECT_EQ((*slot)[3], 9);
}

TEST_F(UsbLinkTest, InterruptPiecesMakeOnePacket) {
    auto link = OpenLink();
    Bytes data = Filled(100);
    device.SendInterrupt(AppPacket(35, data));  // 112 bytes: a piece of 64, one of 48
    Bytes exact = Filled(52, 7);
    device.SendInterrupt(AppPacket(36, exact));  // 64 bytes, ended by an empty piece
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 106);
    EXPECT_EQ(Bytes(slot->begin() + 3, slot->begin() + 103), data);
    ASSERT_EQ(link->ReadPacket(*slot), 58);
    EXPECT_EQ(Bytes(slot->begin() + 3, slot->begin() + 55), exact);
}

TEST_F(UsbLinkTest, ABurstOfThreeIsReadFromTheDeviceOnce) {
    auto link = OpenLink();
    device.SendBulk(
        {AppPacket(27, Bytes{3, 0}), AppPacket(34, Filled(13)), AppPacket(12, Bytes{6, 0})});
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 8);
    EXPECT_EQ((*slot)[1], 27);
    // Taken after the first read, which has already drained the burst into the link's own queue;
    // the next two reads must leave both counters alone.
    int interruptReads = device.interruptReads;
    int bulkReads = device.bulkReads;
    EXPECT_EQ(bulkReads, 4) << "three packets and the zero-length end";
    ASSERT_EQ(link->ReadPacket(*slot), 19);
    EXPECT_EQ((*slot)[1], 34);
    ASSERT_TRUE(link->ReadPacketAcked(*slot));
    EXPECT_EQ((*slot)[1], 12);
    EXPECT_EQ(device.interruptReads, interruptReads);
    EXPECT_EQ(device.bulkReads, bulkReads);
}

TEST_F(UsbLinkTest, CloseDropsWhatABurstLeftQueued) {
    auto link = OpenLink();
    device.SendBulk({AppPacket(34, Bytes{1}), AppPacket(34, Bytes{2})});
    auto slot = NewSlot();
    // This read has taken the whole burst off the device, so the second packet waits only in the
    // link. A 0 after reopening shows that Close dropped it.
    ASSERT_EQ(link->ReadPacket(*slot), 7);
    link->Close();
    ASSERT_TRUE(link->Open(0, 9600, 0, 8, 0));
    EXPECT_EQ(link->ReadPacket(*slot), 0);
}

// Faults the link must survive.

TEST_F(UsbLinkTest, AnApplicationPacketWithoutDataIsAPacket) {
    auto link = OpenLink();
    device.SendInterrupt(AppPacket(12));
    device.SendBulk({AppPacket(254)});
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 6);
    EXPECT_EQ(Held(slot, 6), (Bytes{0x10, 12, 0, 0xF4, 0x10, 0x03}));
    EXPECT_TRUE(link->ReadPacketAcked(*slot));
    EXPECT_EQ((*slot)[1], 254);
}

TEST_F(UsbLinkTest, APacketTooBigForASlotIsRefusedNotCopied) {
    auto link = OpenLink();
    // A slot holds 256 bytes and a frame adds 6, so 250 data bytes just fit and 251 do not. Each
    // refused packet ends one call with 0 and is used up, so the third read gets the good one.
    device.SendInterrupt(AppPacket(34, Filled(251)));
    device.SendBulk({AppPacket(35, Filled(300))});
    device.SendInterrupt(AppPacket(34, Filled(250)));
    auto slot = NewSlot();
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ(lasterror::Get(), 234u);
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    ASSERT_TRUE(link->ReadPacketAcked(*slot));
    EXPECT_EQ((*slot)[1], 34);
    // The largest packet that fits comes through whole, up to the slot's last byte.
    EXPECT_EQ((*slot)[2], 250);
    EXPECT_EQ((*slot)[255], 0x03);
}

TEST_F(UsbLinkTest, AnInterruptPacketLongerThanTheDriverBufferIsRefused) {
    auto link = OpenLink();
    // 80 full pieces (5120 bytes) and a short one: more than the 4096-byte buffer.
    std::vector<Bytes> pieces(80, Bytes(64, 0x14));
    pieces.push_back(Bytes(5, 0x14));
    // The link has to read on to the 5-byte piece after its buffer is full. If it stopped at 4096
    // bytes, the 17 pieces left over would be taken for the start of the next packet.
    device.SendInterruptPieces(pieces);
    device.SendInterrupt(AppPacket(34, Bytes{1}));
    auto slot = NewSlot();
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ(link->ReadPacket(*slot), 7) << "the next packet reads normally";
}

TEST_F(UsbLinkTest, APacketShorterThanItsDataSizeIsRefused) {
    auto link = OpenLink();
    // The whole packet has 32 bytes while its size field promises 200; the link must not fill the
    // missing 180 from whatever its buffer holds.
    device.SendInterrupt(UsbPacketDeclaring(20, 34, 200, Filled(20)));
    auto slot = NewSlot();
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ((*slot)[0], 0xAA) << "nothing of it is stored";
}

TEST_F(UsbLinkTest, AnEmptyBurstWaitsForTheNextPacket) {
    auto link = OpenLink();
    // Each call adds an announcement and a zero-length end with nothing between. The link goes
    // back to the interrupt pipe instead of returning 0.
    device.SendBulk({});
    device.SendBulk({});
    device.SendInterrupt(AppPacket(12, Bytes{6, 0}));
    auto slot = NewSlot();
    EXPECT_EQ(link->ReadPacket(*slot), 8);
    EXPECT_EQ((*slot)[1], 12);
}

TEST_F(UsbLinkTest, ASilentReceiverEndsTheReadWithFailure) {
    auto link = OpenLink();
    device.SendBulk({AppPacket(34, Bytes{1})});
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 7);
    auto start = Clock::now();
    // The link's queue is empty and the interrupt pipe silent, so the driver's time-out, 121,
    // becomes the result of the read.
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ(lasterror::Get(), 121u);
    EXPECT_FALSE(link->ReadPacketAcked(*slot));
    EXPECT_LT(Clock::now() - start, 5s);
}

TEST_F(UsbLinkTest, AReceiverThatOnlyChattersEndsTheReadAtTheDeadline) {
    auto link = OpenLink();
    // Every interrupt read now succeeds, so no driver time-out can end the call; only callDeadline
    // can.
    device.chatter = UsbPacket(0, 99);
    auto slot = NewSlot();
    auto start = Clock::now();
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_GE(Clock::now() - start, kWaits.callDeadline);
    EXPECT_LT(Clock::now() - start, 5s);
}

TEST_F(UsbLinkTest, AnUnpluggedReceiverFailsEveryCall) {
    auto link = OpenLink();
    device.SendBulk({AppPacket(34, Bytes{1}), AppPacket(34, Bytes{2})});
    auto slot = NewSlot();
    ASSERT_EQ(link->ReadPacket(*slot), 7);
    device.Unplug();
    // What the burst brought before the receiver went is still handed out...
    EXPECT_EQ(link->ReadPacket(*slot), 7);
    // ...and then every call fails.
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ(lasterror::Get(), 1167u);
    EXPECT_FALSE(link->ReadPacketAcked(*slot));
    Bytes frame = MakeCommandFrame(6);
    EXPECT_EQ(link->WritePacket(frame), -1);
    EXPECT_FALSE(link->WritePacketAcked(frame, *slot));
}

TEST_F(UsbLinkTest, AClosedLinkRefusesEverything) {
    auto link = NewLink();
    auto slot = NewSlot();
    Bytes frame = MakeCommandFrame(6);
    EXPECT_EQ(link->ReadPacket(*slot), 0);
    EXPECT_EQ(link->WritePacket(frame), -1);
    EXPECT_FALSE(link->WritePacketAcked(frame, *slot));
    EXPECT_FALSE(link->ReadPacketAcked(*slot));
    // A raw packet write fails with 0, where WritePacket fails with -1; callers must not mix the
    // two tests.
    EXPECT_EQ(link->WriteUsbPacket(UsbPacket(0, 5)), 0);
    EXPECT_FALSE(link->ReadUsbPacket(Clock::now() + 10ms));
    EXPECT_FALSE(link->Close());
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(UsbLinkTest, AFrameShorterThanItsSizeByteIsNotSent) {
    auto link = OpenLink();
    Bytes frame = MakeFrame(35, Filled(20));
    // Ten bytes leave room for at most 7 data bytes, while the size byte still says 20.
    EXPECT_EQ(link->WritePacket(std::span(frame).first(10)), -1);
    EXPECT_TRUE(device.writes.empty());
}

}  // namespace

namespace {

TEST(UsbLinkChoice, PortsBelowOneChooseTheUsbLink) {
    for (int32_t port : {0, -1, -32768}) {
        auto link = CreateDeviceLink(port, LinkOptions{});
        EXPECT_NE(dynamic_cast<UsbDeviceLink*>(link.get()), nullptr) << "port " << port;
    }
    EXPECT_EQ(dynamic_cast<UsbDeviceLink*>(CreateDeviceLink(1, LinkOptions{}).get()), nullptr);
}

TEST(UsbLinkAbort, AnAbortEndsAWaitingRead) {
    SimUsbDevice device;
    waitable::ManualResetEvent abortFlag;
    LinkOptions options = SimOptions(device);
    // With the deadline at 60 s and the chatter below, only the abort can end the read inside the
    // 5 s allowed.
    options.timeouts.callDeadline = 60s;
    options.abortFlag = &abortFlag;
    UsbDeviceLink link(options);
    ASSERT_TRUE(link.Open(0, 9600, 0, 8, 0));
    device.chatter = UsbPacket(0, 99);
    // Set after Open, so that it concerns the read alone, and before the read; a manual-reset
    // event stays set until it is reset.
    abortFlag.Set();
    auto slot = NewSlot();
    auto start = Clock::now();
    EXPECT_EQ(link.ReadPacket(*slot), 0);
    EXPECT_LT(Clock::now() - start, 5s);
}

TEST(LibusbDriver, WithoutAReceiverNothingOpens) {
    auto driver = garminusb::CreateLibusbDriver();
    uint8_t buffer[64];
    lasterror::Set(0);
    EXPECT_FALSE(driver->PacketSize());
    EXPECT_EQ(lasterror::Get(), 6u);
    EXPECT_FALSE(driver->InterruptRead(buffer, 10ms));
    EXPECT_FALSE(driver->BulkRead(buffer, 10ms));
    EXPECT_FALSE(driver->BulkWrite({}, 10ms));
    // With a receiver attached the check below cannot hold, so the test closes it and skips. Close
    // comes first because GTEST_SKIP returns from the test.
    if (driver->Open()) {
        driver->Close();
        GTEST_SKIP() << "a Garmin receiver is attached to this machine";
    }
    EXPECT_NE(lasterror::Get(), 0u);
    EXPECT_FALSE(driver->Close());
}

}  // namespace
