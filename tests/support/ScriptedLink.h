// An in-memory DeviceLink for protocol tests: it hands out queued frames as the receiver's
// packets and records every frame the protocol code writes. Hooks let a test refuse a write or
// raise the abort flag at a chosen moment.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CommonLib/ByteOrder.h"
#include "control/link/DeviceLink.h"
#include "control/link/GarminPacket.h"
#include "tests/support/RecordingEvents.h"

class ScriptedLink : public DeviceLink {
  public:
    bool Open(int16_t, int32_t, int32_t, int32_t, int32_t) override { return opened = true; }
    bool Close() override { return true; }
    int32_t ReadPacket(PacketSlot& frame) override { return ReadPacketAcked(frame) ? 1 : 0; }
    int32_t WritePacket(std::span<uint8_t> frame) override {
        written.emplace_back(frame.begin(), frame.end());
        return static_cast<int32_t>(frame.size());
    }
    bool WritePacketAcked(std::span<uint8_t> frame, PacketSlot& reply) override {
        size_t index = written.size();
        written.emplace_back(frame.begin(), frame.end());
        if (onWrite) onWrite(index);
        bool acked = !(refuseWritesFrom && index >= *refuseWritesFrom);
        reply = {};
        auto ack = MakeAckFrame(FrameId(frame), acked ? Pid_Ack_Byte : Pid_Nak_Byte);
        std::copy(ack.begin(), ack.end(), reply.begin());
        return acked;
    }
    bool ReadPacketAcked(PacketSlot& frame) override {
        // Like the real links, a frame too big for a packet slot is refused, never cut.
        while (!incoming.empty() && incoming.front().size() > frame.size()) incoming.pop_front();
        if (incoming.empty()) return false;
        frame = {};
        std::copy(incoming.front().begin(), incoming.front().end(), frame.begin());
        incoming.pop_front();
        if (onRead) onRead(reads);
        ++reads;
        return true;
    }

    // Queues a packet of the receiver.
    void Queue(uint8_t id, std::span<const uint8_t> data = {}) {
        incoming.push_back(MakeFrame(id, data));
    }
    void QueueWord(uint8_t id, uint16_t word) { incoming.push_back(MakeWordFrame(id, word)); }
    void QueueFrame(std::span<const uint8_t> frame) {
        incoming.emplace_back(frame.begin(), frame.end());
    }

    // The ids of the frames written, in order.
    std::vector<uint8_t> WrittenIds() const {
        std::vector<uint8_t> ids;
        for (auto& f : written) ids.push_back(FrameId(f));
        return ids;
    }
    static uint16_t Word(const std::vector<uint8_t>& frame) {
        return le::Reader(FrameData(frame)).U16();
    }

    std::deque<std::vector<uint8_t>> incoming;
    std::vector<std::vector<uint8_t>> written;
    std::optional<size_t> refuseWritesFrom;
    std::function<void(size_t)> onWrite, onRead;
    size_t reads = 0;
    bool opened = false;
};
