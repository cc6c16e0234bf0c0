// Every byte a receiver sends is untrusted: whatever arrives on the interrupt and bulk pipes,
// the USB link hands out only whole frames that fit a packet slot, and every read ends.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "control/link/UsbDeviceLink.h"
#include "platform/LastError.h"

namespace {

// Plays the input as the receiver's side of the pipes: each read takes a length byte and that
// many bytes; at the end of the input the receiver is gone.
class ScriptedDriver final : public garminusb::Driver {
  public:
    explicit ScriptedDriver(std::span<const uint8_t> input) : in_(input) {}

    bool Open() override { return true; }
    bool Close() override { return true; }
    std::optional<uint32_t> PacketSize() override { return 64; }
    std::optional<size_t> InterruptRead(std::span<uint8_t> piece,
                                        std::chrono::milliseconds) override {
        if (!sessionAnswered_) {
            // The first read answers the session start, so that the link opens.
            sessionAnswered_ = true;
            const uint8_t started[12] = {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
            std::copy(std::begin(started), std::end(started), piece.begin());
            return sizeof started;
        }
        return Next(piece.first(std::min<size_t>(piece.size(), 64)));
    }
    std::optional<size_t> BulkRead(std::span<uint8_t> buffer, std::chrono::milliseconds) override {
        return Next(buffer);
    }
    std::optional<size_t> BulkWrite(std::span<const uint8_t> data,
                                    std::chrono::milliseconds) override {
        return data.size();
    }

  private:
    std::optional<size_t> Next(std::span<uint8_t> into) {
        if (in_.empty()) {
            lasterror::Set(lasterror::kDeviceNotConnected);
            return std::nullopt;
        }
        // A length byte of 255 stands for a full read of the whole buffer (repeating bytes).
        size_t want = in_[0] == 255 ? into.size() : std::min<size_t>(in_[0], into.size());
        in_ = in_.subspan(1);
        size_t n = 0;
        for (; n < want && !in_.empty(); ++n) {
            into[n] = in_[n % in_.size()];
        }
        in_ = in_.subspan(std::min(in_.size(), want));
        return n;
    }

    std::span<const uint8_t> in_;
    bool sessionAnswered_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LinkOptions options;
    options.timeouts.byteTimeout = std::chrono::milliseconds(1);
    options.timeouts.callDeadline = std::chrono::milliseconds(50);
    options.usbDriver = [data, size] {
        return std::make_unique<ScriptedDriver>(std::span(data, size));
    };
    UsbDeviceLink link(options);
    if (!link.Open(0, 9600, 0, 8, 0)) return 0;
    auto slot = std::make_unique<PacketSlot>();
    for (int reads = 0; reads < 10000; ++reads) {
        int32_t length = link.ReadPacket(*slot);
        if (length == 0) break;
        const PacketSlot& frame = *slot;
        bool whole = length == static_cast<int32_t>(frame[2] + kFrameOverhead) &&
                     length <= static_cast<int32_t>(kPacketSlotSize) && frame[0] == DLE &&
                     frame[length - 3] == CalcPacketChecksum(frame) && frame[length - 2] == DLE &&
                     frame[length - 1] == ETX;
        if (!whole) std::abort();
    }
    return 0;
}
