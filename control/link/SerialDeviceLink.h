// The link over a COM port with the Garmin serial framing: DLE framing and stuffing,
// acknowledgements, time-outs and retries.
#pragma once

#include <array>
#include <chrono>

#include "control/link/DeviceLink.h"
#include "platform/SerialPort.h"

class SerialDeviceLink final : public DeviceLink {
  public:
    explicit SerialDeviceLink(const LinkOptions& options = {});
    ~SerialDeviceLink() override;

    // Ports 1 to 9 ("COM1:" to "COM9:"); others are refused.
    bool Open(int16_t port, int32_t baudRate, int32_t parity, int32_t dataBits,
              int32_t stopBits) override;
    bool Close() override;
    int32_t ReadPacket(PacketSlot& frame) override;
    int32_t WritePacket(std::span<uint8_t> frame) override;
    bool WritePacketAcked(std::span<uint8_t> frame, PacketSlot& reply) override;
    bool ReadPacketAcked(PacketSlot& frame) override;

  private:
    using Clock = std::chrono::steady_clock;
    enum class Got { Frame, Corrupt, TimedOut, Failed };
    // What a read waits for: a packet (an abort ends the wait at once) or the ACK of a frame
    // already sent (after an abort it comes within moments, or not at all).
    enum class Wait { ForPacket, ForAck };
    static constexpr int kTimedOut = -1;
    static constexpr int kFailed = -2;

    int ReadByte(Clock::time_point callDeadline, Wait wait);
    Got ReadFrame(PacketSlot& frame, Clock::time_point callDeadline, Wait wait);
    void SendAck(uint8_t id, uint8_t ackId = Pid_Ack_Byte);
    bool Aborted() const;
    Clock::time_point CallDeadline() const { return Clock::now() + options_.timeouts.callDeadline; }

    serial::SerialPort port_;
    uint8_t lastAckedId_ = 0;
    LinkOptions options_;
    FrameDecoder decoder_;
    uint8_t corruptId_ = 0;
    // Bytes read from the port and not yet framed: one read takes all that is waiting.
    std::array<uint8_t, 4096> input_{};
    size_t inputPos_ = 0;
    size_t inputEnd_ = 0;
};
