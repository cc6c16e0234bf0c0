#include "control/link/SerialDeviceLink.h"

#include <algorithm>

#include "platform/LastError.h"

namespace {

// How long, once the transfer is aborted, the ACK of a frame already sent is waited for: a
// receiver that answers does so within milliseconds, and Cancel must not wait for a silent one.
constexpr std::chrono::milliseconds kAckWaitAfterAbort{150};

}  // namespace

SerialDeviceLink::SerialDeviceLink(const LinkOptions& options) : options_(options) {}

SerialDeviceLink::~SerialDeviceLink() {
    if (port_.IsOpen()) port_.Close();
}

bool SerialDeviceLink::Aborted() const {
    return options_.abortFlag && options_.abortFlag->IsSet();
}

bool SerialDeviceLink::Open(int16_t port, int32_t baudRate, int32_t parity, int32_t dataBits,
                            int32_t stopBits) {
    if (port_.IsOpen()) return false;
    // The port name holds one digit; "COM::" and beyond name no port.
    if (port < 1 || port > 9) {
        lasterror::Set(lasterror::kFileNotFound);
        return false;
    }
    const char name[] = {'C', 'O', 'M', static_cast<char>('0' + port), ':', 0};
    if (!port_.Open(name)) return false;
    serial::Dcb dcb;
    bool configured = port_.GetCommState(dcb);
    if (configured) {
        bool fits = baudRate > 0 && dataBits >= 0 && dataBits <= 255 && parity >= 0 &&
                    parity <= 255 && stopBits >= 0 && stopBits <= 255;
        dcb.BaudRate = static_cast<uint32_t>(baudRate);
        dcb.ByteSize = static_cast<uint8_t>(dataBits);
        dcb.Parity = static_cast<uint8_t>(parity);
        dcb.StopBits = static_cast<uint8_t>(stopBits);
        if (!fits) lasterror::Set(lasterror::kInvalidParameter);
        configured = fits && port_.SetCommState(dcb);
    }
    if (!configured) {
        uint32_t error = lasterror::Get();
        port_.Close();
        lasterror::Set(error);
        return false;
    }
    lastAckedId_ = 0;
    decoder_.Reset();
    inputPos_ = inputEnd_ = 0;
    return true;
}

bool SerialDeviceLink::Close() {
    return port_.Close();
}

int SerialDeviceLink::ReadByte(Clock::time_point callDeadline, Wait wait) {
    if (inputPos_ < inputEnd_) return input_[inputPos_++];
    Clock::time_point window = std::min(Clock::now() + options_.timeouts.byteTimeout, callDeadline);
    // The port's wait wakes when the abort is set.
    const waitable::ManualResetEvent* wake = options_.abortFlag;
    for (;;) {
        if (wake && wake->IsSet()) {
            if (wait == Wait::ForPacket) return kFailed;
            window = std::min(window, Clock::now() + kAckWaitAfterAbort);
            wake = nullptr;  // it stays set: the rest is a plain wait
        }
        auto left = std::chrono::ceil<std::chrono::milliseconds>(window - Clock::now());
        if (left.count() <= 0) {
            lasterror::Set(lasterror::kSemTimeout);
            return kTimedOut;
        }
        ptrdiff_t n = port_.Read(input_, left, wake);
        if (n < 0) return kFailed;
        if (n > 0) {
            inputPos_ = 1;
            inputEnd_ = static_cast<size_t>(n);
            return input_[0];
        }
    }
}

SerialDeviceLink::Got SerialDeviceLink::ReadFrame(PacketSlot& frame, Clock::time_point callDeadline,
                                                  Wait wait) {
    for (;;) {
        int byte = ReadByte(callDeadline, wait);
        if (byte < 0) {
            decoder_.Reset();  // a frame broken off by the time-out is never completed later
            return byte == kTimedOut ? Got::TimedOut : Got::Failed;
        }
        switch (decoder_.Feed(static_cast<uint8_t>(byte))) {
            case FrameDecoder::Status::Frame:
                std::copy_n(decoder_.frame().begin(), decoder_.length(), frame.begin());
                return Got::Frame;
            case FrameDecoder::Status::Corrupt:
                corruptId_ = decoder_.corruptId();
                return Got::Corrupt;
            case FrameDecoder::Status::More:
                break;
        }
    }
}

void SerialDeviceLink::SendAck(uint8_t id, uint8_t ackId) {
    std::vector<uint8_t> ack = MakeAckFrame(id, ackId);
    WritePacket(ack);
}

int32_t SerialDeviceLink::WritePacket(std::span<uint8_t> frame) {
    if (!port_.IsOpen() || !SealFrame(frame)) return -1;
    std::vector<uint8_t> wire = StuffFrame(frame);
    ptrdiff_t n = port_.Write(wire, options_.timeouts.callDeadline);
    return n < 0 ? -1 : static_cast<int32_t>(n);
}

int32_t SerialDeviceLink::ReadPacket(PacketSlot& frame) {
    if (!port_.IsOpen()) return 0;
    Clock::time_point deadline = CallDeadline();
    bool skippedAck = false;
    for (int attempt = 0; attempt < options_.timeouts.attempts;) {
        switch (ReadFrame(frame, deadline, Wait::ForPacket)) {
            case Got::TimedOut:
            case Got::Failed:
                return 0;
            case Got::Corrupt:
                // Never hand on a broken frame; the NAK asks the receiver to send it again.
                SendAck(corruptId_, Pid_Nak_Byte);
                ++attempt;
                break;
            case Got::Frame:
                // The receiver's ACK of the packet just written comes first; skip one.
                if (FrameId(frame) == Pid_Ack_Byte && !skippedAck) {
                    skippedAck = true;
                    break;
                }
                return static_cast<int32_t>(FrameLength(frame));
        }
    }
    return 0;
}

bool SerialDeviceLink::WritePacketAcked(std::span<uint8_t> frame, PacketSlot& reply) {
    if (!port_.IsOpen() || frame.size() < kFrameOverhead) return false;
    Clock::time_point deadline = CallDeadline();
    const uint8_t id = FrameId(frame);
    // An abort stops the retries and leaves the ACK of a frame already sent a moment more,
    // however many packets still come: so the abort command itself goes out, a receiver still
    // answering has its ACK taken, and a silent one keeps nobody waiting.
    bool aborted = false;
    auto noteAbort = [&] {
        if (aborted || !Aborted()) return;
        aborted = true;
        deadline = std::min(deadline, Clock::now() + kAckWaitAfterAbort);
    };
    for (int attempt = 0; attempt < options_.timeouts.attempts; ++attempt) {
        noteAbort();
        if (attempt > 0 && (aborted || Clock::now() >= deadline)) return false;
        if (WritePacket(frame) < 0) return false;
        for (;;) {
            Got got = ReadFrame(reply, deadline, Wait::ForAck);
            noteAbort();
            if (got == Got::Failed) return false;
            if (got != Got::Frame) break;
            if (FrameId(reply) == Pid_Ack_Byte) {
                std::span<const uint8_t> data = FrameData(reply);
                if (!data.empty() && data[0] == id) return true;
                continue;  // a late ACK of an earlier packet: wait for ours
            }
            if (FrameId(reply) == Pid_Nak_Byte) break;  // send again
            // Another packet: a receiver still sending (the abort command meets the packet
            // under way). Our ACK may follow it; a silence sends again.
        }
    }
    return false;
}

bool SerialDeviceLink::ReadPacketAcked(PacketSlot& frame) {
    if (!port_.IsOpen()) return false;
    Clock::time_point deadline = CallDeadline();
    for (int pass = 0; pass < options_.timeouts.attempts; ++pass) {
        switch (ReadFrame(frame, deadline, Wait::ForPacket)) {
            case Got::Failed:
                return false;
            case Got::TimedOut:
                if (Clock::now() >= deadline) return false;
                // Perhaps our last ACK was lost: repeat it so that the receiver goes on.
                SendAck(lastAckedId_);
                break;
            case Got::Corrupt:
                SendAck(corruptId_, Pid_Nak_Byte);
                break;
            case Got::Frame:
                if (FrameId(frame) == Pid_Nak_Byte) {
                    SendAck(lastAckedId_);
                    break;
                }
                SendAck(FrameId(frame));
                lastAckedId_ = FrameId(frame);
                return true;
        }
    }
    return false;
}
