// The seam between the protocol operations and the wire: every receiver operation creates a
// link, opens it, exchanges frames (control/link/GarminPacket.h) and closes it. The protocol code
// never knows whether it talks to a serial port or to USB.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "control/link/GarminPacket.h"
#include "platform/GarminUsbDriver.h"
#include "platform/ManualResetEvent.h"

// How long a link waits. Tests shorten them; the defaults are the receiver's.
struct LinkTimeouts {
    std::chrono::milliseconds byteTimeout{500};  // each byte of a frame has this long to arrive
    int attempts = 100;                          // sends of one frame, or reads of one packet
    // No call of a link waits longer than this in all, so a silent or unplugged receiver ends
    // an operation within seconds.
    std::chrono::milliseconds callDeadline{5000};
};

struct LinkOptions {
    LinkTimeouts timeouts;
    // The transfer's abort: once it is set, a waiting read ends at once and an ACK of a frame
    // already sent is waited for only a moment more.
    const waitable::ManualResetEvent* abortFlag = nullptr;
    // The USB link's driver; when empty the link opens the receiver through libusb. Tests put a
    // simulated receiver here.
    std::function<std::unique_ptr<garminusb::Driver>()> usbDriver;
};

class DeviceLink {
  public:
    virtual ~DeviceLink() = default;

    // Parity, data bits and stop bits are the Win32 DCB codes (parity 0 none, 1 odd, 2 even,
    // 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two).
    virtual bool Open(int16_t port, int32_t baudRate, int32_t parity, int32_t dataBits,
                      int32_t stopBits) = 0;
    virtual bool Close() = 0;
    // The next frame into a packet slot: its length n + 6, or 0 when none arrived.
    virtual int32_t ReadPacket(PacketSlot& frame) = 0;
    // Sends a whole frame (length n + 6), storing its checksum into it first: the bytes
    // written, or -1 when nothing could be sent.
    virtual int32_t WritePacket(std::span<uint8_t> frame) = 0;
    // Sends the frame until the receiver acknowledges it by its id; the reply slot holds the
    // last frame read.
    virtual bool WritePacketAcked(std::span<uint8_t> frame, PacketSlot& reply) = 0;
    // Reads the next good packet and acknowledges it.
    virtual bool ReadPacketAcked(PacketSlot& frame) = 0;
};
