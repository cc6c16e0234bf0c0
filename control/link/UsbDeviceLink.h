// The link to a receiver on USB through Garmin's driver. It carries the same in-memory frames as
// the serial link: a frame becomes one application packet of Garmin's USB protocol and back.
// USB has no stuffing, no checksum on the wire and no acknowledgements, so the ACK frames the
// protocol code writes are dropped and every acknowledged read and write counts as done.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "control/link/DeviceLink.h"
#include "platform/GarminUsbDriver.h"

class UsbDeviceLink : public DeviceLink {
  public:
    // The driver's calls would block for as long as the receiver stays silent; here each driver
    // call waits at most the byte time-out and a whole call of the link at most the call
    // deadline (also for the session start), so a receiver pulled out or gone quiet ends the
    // operation. Without a driver of the options the link uses the libusb one.
    explicit UsbDeviceLink(const LinkOptions& options);
    ~UsbDeviceLink() override;
    UsbDeviceLink(const UsbDeviceLink&) = delete;
    UsbDeviceLink& operator=(const UsbDeviceLink&) = delete;

    // Finds, opens and starts the receiver; the serial settings are not used.
    bool Open(int16_t port, int32_t baud, int32_t parity, int32_t dataBits,
              int32_t stopBits) override;
    bool Close() override;
    // The next application packet as a frame: its length n + 6; 0 when none arrived, it does
    // not fit a packet slot, or the link is not open.
    int32_t ReadPacket(PacketSlot& frame) override;
    // Sends the frame as an application packet: the bytes written, 6 for an ACK frame (never
    // sent), -1 when the link is not open or the write failed.
    int32_t WritePacket(std::span<uint8_t> frame) override;
    // The write alone: USB has no acknowledgement. The reply slot is left as it was.
    bool WritePacketAcked(std::span<uint8_t> frame, PacketSlot& reply) override;
    bool ReadPacketAcked(PacketSlot& frame) override;

    // One USB packet to the device: the bytes written, 0 when the link is not open or the write
    // failed.
    int32_t WriteUsbPacket(std::span<const uint8_t> packet);
    // One USB packet from the device, or nothing when the link is not open, nothing arrived
    // before the deadline or the device failed.
    std::optional<std::vector<uint8_t>> ReadUsbPacket(
        std::chrono::steady_clock::time_point deadline);

    uint32_t PacketSize() const { return packetSize_; }

  private:
    std::optional<std::vector<uint8_t>> ReadInterruptPacket(
        std::chrono::steady_clock::time_point deadline);
    bool ReadBulkBurst(std::chrono::steady_clock::time_point deadline);
    bool AwaitSessionStarted();
    bool Aborted() const;
    // The call must end: its deadline passed, or the transfer is being aborted.
    bool MustStop(std::chrono::steady_clock::time_point deadline) const;
    // One driver read (`read(timeout)`) that waits up to the byte time-out, in slices while an
    // abort may end it.
    template <typename Read>
    std::optional<size_t> ReadWithinByteTimeout(Read read);

    std::unique_ptr<garminusb::Driver> driver_;
    LinkOptions options_;
    bool open_ = false;
    uint32_t packetSize_ = 0;
    std::deque<std::vector<uint8_t>> queue_;  // bulk packets read but not yet handed out
};
