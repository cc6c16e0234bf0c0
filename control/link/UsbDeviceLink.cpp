#include "control/link/UsbDeviceLink.h"

#include <algorithm>

#include "CommonLib/ByteOrder.h"
#include "platform/LastError.h"

namespace {

using Clock = std::chrono::steady_clock;
using Packet = std::vector<uint8_t>;

// The driver's reads cannot be woken: while an abort may come, each waits at most this long at a
// time, so that Cancel ends a wait within one slice.
constexpr std::chrono::milliseconds kAbortSlice{50};

// USB packet layout: type u8, 3 reserved, id u16, 2 reserved, data size u32, data.
constexpr size_t kHeaderSize = 12;
constexpr uint8_t kProtocolLayer = 0;
constexpr uint8_t kApplicationLayer = 20;

struct Header {
    uint8_t type = 0;
    uint16_t id = 0;
    uint32_t size = 0;
};

std::optional<Header> ReadHeader(std::span<const uint8_t> packet) {
    le::Reader r(packet);
    Header h;
    h.type = r.U8();
    r.Skip(3);
    h.id = r.U16();
    r.Skip(2);
    h.size = r.U32();
    if (!r.ok()) return std::nullopt;
    return h;
}

Packet BuildPacket(uint8_t type, uint16_t id, std::span<const uint8_t> data) {
    Packet out;
    out.reserve(kHeaderSize + data.size());
    le::Writer w(out);
    w.U8(type);
    w.Zeros(3);
    w.U16(id);
    w.Zeros(2);
    w.U32(static_cast<uint32_t>(data.size()));
    w.Bytes(data.data(), data.size());
    return out;
}

bool Is(const Packet& packet, uint8_t type, uint16_t id) {
    auto h = ReadHeader(packet);
    return h && h->type == type && h->id == id;
}

}  // namespace

UsbDeviceLink::UsbDeviceLink(const LinkOptions& options)
    : driver_(options.usbDriver ? options.usbDriver() : garminusb::CreateLibusbDriver()),
      options_(options) {}

bool UsbDeviceLink::Aborted() const {
    return options_.abortFlag && options_.abortFlag->IsSet();
}

bool UsbDeviceLink::MustStop(Clock::time_point deadline) const {
    return Clock::now() >= deadline || Aborted();
}

template <typename Read>
std::optional<size_t> UsbDeviceLink::ReadWithinByteTimeout(Read read) {
    const Clock::time_point window = Clock::now() + options_.timeouts.byteTimeout;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(window - Clock::now());
        if (options_.abortFlag) left = std::min(left, kAbortSlice);
        std::optional<size_t> got = read(std::max(left, std::chrono::milliseconds{1}));
        if (got || lasterror::Get() != lasterror::kSemTimeout) return got;
        if (Clock::now() >= window || Aborted()) return got;
    }
}

UsbDeviceLink::~UsbDeviceLink() {
    if (open_) Close();
}

bool UsbDeviceLink::Open(int16_t, int32_t, int32_t, int32_t, int32_t) {
    if (open_) return false;
    if (!driver_->Open()) return false;
    auto size = driver_->PacketSize();
    // A packet size of 0 would leave the zero-length-packet rule undefined.
    if (!size || *size == 0) {
        if (size) lasterror::Set(lasterror::kGenFailure);
        driver_->Close();
        return false;
    }
    packetSize_ = *size;
    open_ = true;
    if (!AwaitSessionStarted()) {
        Close();
        return false;
    }
    return true;
}

bool UsbDeviceLink::AwaitSessionStarted() {
    if (WriteUsbPacket(BuildPacket(kProtocolLayer, Pid_Start_Session, {})) == 0) return false;
    auto deadline = Clock::now() + options_.timeouts.callDeadline;
    for (;;) {
        auto packet = ReadUsbPacket(deadline);
        if (!packet) return false;
        if (Is(*packet, kProtocolLayer, Pid_Session_Started)) return true;
    }
}

bool UsbDeviceLink::Close() {
    queue_.clear();
    open_ = false;
    packetSize_ = 0;
    return driver_->Close();
}

int32_t UsbDeviceLink::WriteUsbPacket(std::span<const uint8_t> packet) {
    if (!open_) {
        lasterror::Set(lasterror::kInvalidHandle);
        return 0;
    }
    auto written = driver_->BulkWrite(packet, options_.timeouts.byteTimeout);
    if (!written || *written != packet.size()) {
        if (written) lasterror::Set(lasterror::kGenFailure);
        return 0;
    }
    // A packet that fills its last USB packet exactly is ended by a zero-length packet.
    if (packet.size() % packetSize_ == 0 && !driver_->BulkWrite({}, options_.timeouts.byteTimeout))
        return 0;
    return static_cast<int32_t>(*written);
}

std::optional<Packet> UsbDeviceLink::ReadInterruptPacket(Clock::time_point deadline) {
    // Pieces of 64 bytes make up one packet until a shorter piece ends it. A packet longer than
    // the driver's 4096-byte buffer is read to its end and refused, never stored past the buffer.
    Packet packet;
    bool tooLong = false;
    uint8_t piece[garminusb::kInterruptPieceSize];
    for (;;) {
        auto got = ReadWithinByteTimeout(
            [&](std::chrono::milliseconds slice) { return driver_->InterruptRead(piece, slice); });
        if (!got) {
            // Silence before the first piece is waited out up to the deadline; silence inside a
            // packet, or any other failure, ends the read.
            bool silent = lasterror::Get() == lasterror::kSemTimeout;
            if (silent && packet.empty() && !tooLong && !MustStop(deadline)) continue;
            return std::nullopt;
        }
        if (!tooLong && packet.size() + *got > garminusb::kBulkReadSize) tooLong = true;
        if (!tooLong) packet.insert(packet.end(), piece, piece + *got);
        if (*got < garminusb::kInterruptPieceSize) break;
        if (MustStop(deadline)) {
            lasterror::Set(lasterror::kSemTimeout);
            return std::nullopt;
        }
    }
    if (tooLong) {
        lasterror::Set(lasterror::kMoreData);
        return std::nullopt;
    }
    return packet;
}

bool UsbDeviceLink::ReadBulkBurst(Clock::time_point deadline) {
    for (;;) {
        Packet buffer(garminusb::kBulkReadSize);
        auto got = ReadWithinByteTimeout(
            [&](std::chrono::milliseconds slice) { return driver_->BulkRead(buffer, slice); });
        if (!got) {
            // A receiver that does not end its burst with a zero-length packet ends it by going
            // quiet; a receiver gone away fails the read.
            return lasterror::Get() == lasterror::kSemTimeout;
        }
        if (*got == 0) return true;
        buffer.resize(std::min(*got, buffer.size()));
        queue_.push_back(std::move(buffer));
        if (MustStop(deadline)) return true;
    }
}

std::optional<Packet> UsbDeviceLink::ReadUsbPacket(Clock::time_point deadline) {
    if (!open_) {
        lasterror::Set(lasterror::kInvalidHandle);
        return std::nullopt;
    }
    for (;;) {
        auto packet = ReadInterruptPacket(deadline);
        if (!packet) return std::nullopt;
        if (!Is(*packet, kProtocolLayer, Pid_Data_Available)) return packet;
        if (!ReadBulkBurst(deadline)) return std::nullopt;
        if (!queue_.empty()) {
            Packet front = std::move(queue_.front());
            queue_.pop_front();
            return front;
        }
        // An announced burst that brought nothing: wait for the next announcement.
        if (MustStop(deadline)) {
            lasterror::Set(lasterror::kSemTimeout);
            return std::nullopt;
        }
    }
}

int32_t UsbDeviceLink::ReadPacket(PacketSlot& frame) {
    if (!open_) {
        lasterror::Set(lasterror::kInvalidHandle);
        return 0;
    }
    auto deadline = Clock::now() + options_.timeouts.callDeadline;
    for (;;) {
        Packet packet;
        if (!queue_.empty()) {
            packet = std::move(queue_.front());
            queue_.pop_front();
        } else {
            if (MustStop(deadline)) {
                lasterror::Set(lasterror::kSemTimeout);
                return 0;
            }
            auto read = ReadUsbPacket(deadline);
            if (!read) return 0;
            packet = std::move(*read);
        }
        auto header = ReadHeader(packet);
        // Protocol-layer packets (and anything too short to be a packet) are not for the
        // protocol code, also when they come queued from a bulk burst.
        if (!header || header->type != kApplicationLayer) continue;
        if (header->size > kSlotMaxData || header->size > packet.size() - kHeaderSize) {
            lasterror::Set(header->size > kSlotMaxData ? lasterror::kMoreData
                                                       : lasterror::kInvalidData);
            return 0;
        }
        frame[0] = DLE;
        frame[1] = static_cast<uint8_t>(header->id);  // a frame carries the id's low byte
        frame[2] = static_cast<uint8_t>(header->size);
        std::copy_n(packet.begin() + kHeaderSize, header->size, frame.begin() + 3);
        frame[header->size + 3] = CalcPacketChecksum(frame);
        frame[header->size + 4] = DLE;
        frame[header->size + 5] = ETX;
        return static_cast<int32_t>(header->size + 6);
    }
}

int32_t UsbDeviceLink::WritePacket(std::span<uint8_t> frame) {
    if (!open_) {
        lasterror::Set(lasterror::kInvalidHandle);
        return -1;
    }
    if (frame.size() < kFrameOverhead || FrameLength(frame) > frame.size()) {
        lasterror::Set(lasterror::kInvalidData);
        return -1;
    }
    // USB has no acknowledgements; the receiver would take an ACK for a packet of its own.
    if (frame[1] == Pid_Ack_Byte) return 6;
    Packet packet = BuildPacket(kApplicationLayer, frame[1], FrameData(frame));
    int32_t written = WriteUsbPacket(packet);
    return written > 0 ? written : -1;
}

bool UsbDeviceLink::WritePacketAcked(std::span<uint8_t> frame, PacketSlot&) {
    // The frame may sit in a larger buffer; its size byte tells its length.
    if (frame.size() >= kFrameOverhead && FrameLength(frame) < frame.size())
        frame = frame.first(FrameLength(frame));
    return WritePacket(frame) != -1;
}

bool UsbDeviceLink::ReadPacketAcked(PacketSlot& frame) {
    return ReadPacket(frame) > 0;
}
