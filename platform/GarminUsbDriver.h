// A stand-in for Garmin's USB driver: the few operations the USB link calls (find and open the
// receiver, the packet-size and interrupt-read control codes, bulk reads and writes), behind a
// small interface so that a simulated receiver can take the driver's place. Every call that
// fails stores a Win32 code in the thread's last error (platform/LastError.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace garminusb {

constexpr uint16_t kGarminVendorId = 0x091E;
// The driver's two control codes.
constexpr uint32_t kIoctlPacketSize = 0x222144;
constexpr uint32_t kIoctlInterruptRead = 0x222140;
// The largest piece one interrupt read returns, and the buffer of one bulk read.
constexpr size_t kInterruptPieceSize = 64;
constexpr size_t kBulkReadSize = 4096;

class Driver {
public:
    virtual ~Driver() = default;

    // Opens the first present receiver for this process alone. Fails when none is present
    // (last error 259), when the user may not open it or another program holds it (5).
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // Control code 0x222144: the device's USB packet size.
    virtual std::optional<uint32_t> PacketSize() = 0;
    // Control code 0x222140: one piece of a packet from the interrupt pipe, at most
    // kInterruptPieceSize bytes; a piece shorter than that ends the packet.
    virtual std::optional<size_t> InterruptRead(std::span<uint8_t> piece,
                                                std::chrono::milliseconds timeout) = 0;
    // One read of the bulk pipe (one packet); 0 bytes ends a burst.
    virtual std::optional<size_t> BulkRead(std::span<uint8_t> buffer,
                                           std::chrono::milliseconds timeout) = 0;
    // One write to the bulk pipe; an empty write sends a zero-length packet.
    virtual std::optional<size_t> BulkWrite(std::span<const uint8_t> data,
                                            std::chrono::milliseconds timeout) = 0;
};

// The driver over libusb: a device of Garmin's vendor id with a vendor-specific interface that
// has an interrupt-in, a bulk-in and a bulk-out endpoint.
std::unique_ptr<Driver> CreateLibusbDriver();

}  // namespace garminusb
