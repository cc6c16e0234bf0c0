/*
 * Plays the receiver's end of the USB pipes in memory. Packets for the host wait in two queues,
 * one for the interrupt pipe and one for the bulk pipe, and a driver object made by MakeDriver
 * takes them from the front, one transfer per read. A host write is recorded and then handled
 * within the same call, so an answer is already queued when the write returns. Queues, counters
 * and the open and plugged flags live in the device, so they outlast the driver.
 */
#include "SimUsbDevice.h"

#include <algorithm>
#include <thread>

#include "CommonLib/ByteOrder.h"
#include "platform/LastError.h"

// The header is 12 bytes, little-endian: type, 3 zeros, id, 2 zeros and the size. declaredSize is
// not checked against data, so a test can send a packet that announces 200 bytes and holds 20.
Bytes UsbPacketDeclaring(uint8_t type, uint16_t id, uint32_t declaredSize,
                         std::span<const uint8_t> data) {
    Bytes out;
    le::Writer w(out);
    w.U8(type);
    w.Zeros(3);
    w.U16(id);
    w.Zeros(2);
    w.U32(declaredSize);
    w.Bytes(data.data(), data.size());
    return out;
}

Bytes UsbPacket(uint8_t type, uint16_t id, std::span<const uint8_t> data) {
    return UsbPacketDeclaring(type, id, static_cast<uint32_t>(data.size()), data);
}

Bytes AppPacket(uint16_t id, std::span<const uint8_t> data) {
    return UsbPacket(20, id, data);
}

void SimUsbDevice::SendInterrupt(const Bytes& packet) {
    const size_t piece = garminusb::kInterruptPieceSize;
    for (size_t at = 0; at < packet.size(); at += piece)
        interrupt_.emplace_back(packet.begin() + at,
                                packet.begin() + std::min(packet.size(), at + piece));
    // Only a piece below 64 bytes ends a packet: 112 bytes go as 64 and 48, but 64 bytes need an
    // empty piece after them, or the reader would join the next packet on.
    if (packet.size() % piece == 0) interrupt_.emplace_back();
}

void SimUsbDevice::SendInterruptPieces(std::vector<Bytes> pieces) {
    for (auto& p : pieces) interrupt_.push_back(std::move(p));
}

void SimUsbDevice::SendBulk(const std::vector<Bytes>& packets) {
    SendInterrupt(UsbPacket(0, 2));
    for (const auto& p : packets) bulk_.push_back(p);
    bulk_.emplace_back();
}

void SimUsbDevice::SendBulkReads(std::vector<Bytes> reads) {
    for (auto& r : reads) bulk_.push_back(std::move(r));
}

std::vector<Bytes> SimUsbDevice::PacketsWritten() const {
    std::vector<Bytes> out;
    for (const auto& w : writes)
        if (!w.empty()) out.push_back(w);
    return out;
}

void SimUsbDevice::Received(const Bytes& packet) {
    bool sessionStart = packet.size() >= 12 && packet[0] == 0 && packet[4] == 5 && packet[5] == 0;
    if (sessionStart) {
        if (answersSessionStart) {
            const uint8_t unitId[4] = {0x78, 0x56, 0x34, 0x12};
            SendInterrupt(UsbPacket(0, 6, unitId));
        }
        // onPacket never sees a session start, even when answersSessionStart is off and the host
        // gets no answer.
        return;
    }
    if (onPacket) onPacket(*this, packet);
}

// The driver's face of the simulated device; the device itself belongs to the test.
class SimUsbDriver final : public garminusb::Driver {
  public:
    explicit SimUsbDriver(SimUsbDevice& device) : dev_(device) {}
    ~SimUsbDriver() override { Close(); }

    bool Open() override {
        if (dev_.openError != 0) {
            lasterror::Set(dev_.openError);
            return false;
        }
        if (dev_.open || !dev_.plugged_) {
            lasterror::Set(dev_.open ? lasterror::kAccessDenied : lasterror::kNoMoreItems);
            return false;
        }
        dev_.open = true;
        mine_ = true;
        return true;
    }

    bool Close() override {
        bool was = mine_;
        // Only the driver that opened the device may mark it closed; one whose Open was refused
        // leaves the other's session alone.
        if (mine_) dev_.open = false;
        mine_ = false;
        return was;
    }

    std::optional<uint32_t> PacketSize() override {
        if (!Usable()) return std::nullopt;
        if (!dev_.answersPacketSize) {
            lasterror::Set(lasterror::kGenFailure);
            return std::nullopt;
        }
        return dev_.packetSize;
    }

    std::optional<size_t> InterruptRead(std::span<uint8_t> piece,
                                        std::chrono::milliseconds timeout) override {
        if (!Usable()) return std::nullopt;
        ++dev_.interruptReads;
        if (dev_.interrupt_.empty() && !dev_.chatter.empty()) {
            // The pause keeps a host that reads in a loop from spinning. With chatter set this
            // pipe never runs dry, so no read on it times out.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            dev_.SendInterrupt(dev_.chatter);
        }
        return Take(dev_.interrupt_, piece.first(std::min(piece.size(), size_t{64})), timeout);
    }

    std::optional<size_t> BulkRead(std::span<uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override {
        // Checked before the read counts: with unplugAtBulkRead = 10, the tenth read fails and
        // bulkReads stays 9. The default 0 never matches.
        if (dev_.unplugAtBulkRead == dev_.bulkReads + 1) dev_.Unplug();
        if (!Usable()) return std::nullopt;
        ++dev_.bulkReads;
        return Take(dev_.bulk_, buffer, timeout);
    }

    std::optional<size_t> BulkWrite(std::span<const uint8_t> data,
                                    std::chrono::milliseconds) override {
        if (!Usable()) return std::nullopt;
        Bytes packet(data.begin(), data.end());
        dev_.writes.push_back(packet);
        if (!packet.empty()) dev_.Received(packet);
        return data.size();
    }

  private:
    bool Usable() {
        if (!mine_) {
            lasterror::Set(lasterror::kInvalidHandle);
            return false;
        }
        if (!dev_.plugged_) {
            lasterror::Set(lasterror::kDeviceNotConnected);
            return false;
        }
        return true;
    }

    // The next queued transfer; a silent pipe waits out the time-out and fails.
    std::optional<size_t> Take(std::deque<Bytes>& pipe, std::span<uint8_t> into,
                               std::chrono::milliseconds timeout) {
        if (pipe.empty()) {
            // Counted before the sleep, so that another thread can tell a wait is under way.
            ++dev_.silentWaits;
            std::this_thread::sleep_for(timeout);
            lasterror::Set(lasterror::kSemTimeout);
            return std::nullopt;
        }
        Bytes next = std::move(pipe.front());
        pipe.pop_front();
        // Bytes beyond the buffer are lost with the transfer. A zero-length transfer gives 0,
        // which is not the nullopt of a time-out.
        size_t n = std::min(next.size(), into.size());
        std::copy_n(next.begin(), n, into.begin());
        return n;
    }

    SimUsbDevice& dev_;
    bool mine_ = false;
};

std::unique_ptr<garminusb::Driver> SimUsbDevice::MakeDriver() {
    return std::make_unique<SimUsbDriver>(*this);
}
