// A Garmin receiver on USB, simulated in-process where the driver would be: the test queues what
// the receiver sends on its interrupt and bulk pipes and sees every bulk write the host makes.
// The device object outlives the links that use it, so a test can look at it afterwards.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/GarminUsbDriver.h"

using Bytes = std::vector<uint8_t>;

// One USB packet: type, id, the data size field (the data's length unless given) and the data.
Bytes UsbPacket(uint8_t type, uint16_t id, std::span<const uint8_t> data = {});
Bytes UsbPacketDeclaring(uint8_t type, uint16_t id, uint32_t declaredSize,
                         std::span<const uint8_t> data);
Bytes AppPacket(uint16_t id, std::span<const uint8_t> data = {});

class SimUsbDevice {
  public:
    // What the device does at the start.
    uint32_t openError = 0;  // non-zero: Open fails with this last error
    bool answersPacketSize = true;
    uint32_t packetSize = 64;
    bool answersSessionStart = true;

    // Every bulk write of the host, in order; a zero-length packet is an empty entry.
    std::vector<Bytes> writes;
    // Called for every non-empty packet the host writes, after the session start is handled.
    std::function<void(SimUsbDevice&, const Bytes&)> onPacket;

    // When set, an empty interrupt pipe returns this packet again and again, as a receiver that
    // keeps chattering on its protocol layer.
    Bytes chatter;

    int interruptReads = 0;
    int bulkReads = 0;
    // Reads that found their pipe empty and waited out their time-out; any thread may look.
    std::atomic<int> silentWaits{0};
    bool open = false;

    // One packet on the interrupt pipe, in 64-byte pieces (and an empty piece after a packet
    // whose length is a multiple of 64, as the pipe ends such a packet).
    void SendInterrupt(const Bytes& packet);
    void SendInterruptPieces(std::vector<Bytes> pieces);
    // Packets on the bulk pipe, announced on the interrupt pipe, then a zero-length packet.
    void SendBulk(const std::vector<Bytes>& packets);
    // Raw reads of the bulk pipe, without the announcement.
    void SendBulkReads(std::vector<Bytes> reads);
    // From now on every driver call fails as for a receiver pulled out of its socket.
    void Unplug() { plugged_ = false; }
    // The receiver is pulled out when the host makes its bulk read number n (counted from 1).
    int unplugAtBulkRead = 0;

    // Host-written packets without the zero-length ones.
    std::vector<Bytes> PacketsWritten() const;

    std::unique_ptr<garminusb::Driver> MakeDriver();

  private:
    friend class SimUsbDriver;
    void Received(const Bytes& packet);

    bool plugged_ = true;
    std::deque<Bytes> interrupt_;
    std::deque<Bytes> bulk_;
};
