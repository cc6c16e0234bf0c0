/*
 * Turns packet ids and data into in-memory frames, converts these to serial bytes, and rebuilds
 * frames from such bytes. On the way out, MakeFrame lays out the bytes, SealFrame fills in the
 * checksum, and only then may StuffFrame double the DLEs, since it copies the checksum as it finds
 * it. On the way in, FrameDecoder takes one byte per Feed call and carries its state, running sum
 * and partly filled slot from call to call.
 */
#include "control/link/GarminPacket.h"

#include <algorithm>

uint8_t CalcPacketChecksum(std::span<const uint8_t> frame) {
    if (frame.size() < 3) return 0;
    size_t end = std::min(frame.size(), size_t{3} + frame[2]);
    uint8_t sum = 0;
    for (size_t i = 1; i < end; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
    // The negation makes id, size, data and checksum add up to 0 modulo 256, which the decoder
    // tests. Id 10, size 2 and data 7, 0 sum to 19, so the checksum is 237.
    return static_cast<uint8_t>(-sum);
}

// The result is a view into the caller's buffer and lives only as long as that buffer.
std::span<const uint8_t> FrameData(std::span<const uint8_t> frame) {
    if (frame.size() < 3) return {};
    return frame.subspan(3, std::min<size_t>(frame[2], frame.size() - 3));
}

std::vector<uint8_t> MakeFrame(uint8_t id, std::span<const uint8_t> data) {
    size_t n = std::min<size_t>(data.size(), 255);
    std::vector<uint8_t> frame;
    frame.reserve(n + kFrameOverhead);
    frame.push_back(DLE);
    frame.push_back(id);
    frame.push_back(static_cast<uint8_t>(n));
    frame.insert(frame.end(), data.begin(), data.begin() + n);
    frame.push_back(0xFF);
    frame.push_back(DLE);
    frame.push_back(ETX);
    return frame;
}

std::vector<uint8_t> MakeWordFrame(uint8_t id, uint16_t word) {
    // Low byte first: 300 goes out as 0x2C, 0x01.
    const uint8_t data[2] = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    return MakeFrame(id, data);
}

std::vector<uint8_t> MakeCommandFrame(uint16_t command) {
    return MakeWordFrame(Pid_Command_Data, command);
}

std::vector<uint8_t> MakeAckFrame(uint8_t ackedId, uint8_t ackId) {
    const uint8_t data[2] = {ackedId, 0};
    return MakeFrame(ackId, data);
}

bool SealFrame(std::span<uint8_t> frame) {
    if (frame.size() < kFrameOverhead || FrameLength(frame) != frame.size()) return false;
    frame[frame.size() - 3] = CalcPacketChecksum(frame);
    return true;
}

std::vector<uint8_t> StuffFrame(std::span<const uint8_t> frame) {
    std::vector<uint8_t> wire;
    if (frame.size() < kFrameOverhead) return wire;
    wire.reserve(frame.size() * 2);
    wire.push_back(DLE);
    wire.push_back(frame[1]);
    // Runs from the size byte through the checksum, leaving out the closing DLE ETX, which must
    // stay undoubled to mark the end.
    for (size_t i = 2; i + 2 < frame.size(); ++i) {
        wire.push_back(frame[i]);
        if (frame[i] == DLE) wire.push_back(DLE);
    }
    wire.push_back(DLE);
    wire.push_back(ETX);
    return wire;
}

void FrameDecoder::Reset() {
    state_ = State::Hunt;
    stuffed_ = false;
}

FrameDecoder::Status FrameDecoder::Broken(Fault fault) {
    // Saved here because a following Begin overwrites frame_[1] with the next frame's id.
    corruptId_ = frame_[1];
    fault_ = fault;
    state_ = State::Hunt;
    stuffed_ = false;
    return Status::Corrupt;
}

FrameDecoder::Status FrameDecoder::Begin(uint8_t id) {
    frame_[0] = DLE;
    frame_[1] = id;
    sum_ = id;
    size_ = 0;
    got_ = 0;
    state_ = State::Size;
    return Status::More;
}

FrameDecoder::Status FrameDecoder::Feed(uint8_t byte) {
    if (stuffed_) {
        stuffed_ = false;
        // The second DLE of a pair is dropped unstored and unsummed; the state already moved on
        // with the first.
        if (byte == DLE) return Status::More;
        // A lone DLE inside a frame: the frame lost bytes. DLE ETX ended it; anything else is
        // the id of the next frame.
        Status status = Broken(Fault::Framing);
        if (byte != ETX) Begin(byte);
        return status;
    }
    switch (state_) {
        case State::Hunt:
            if (byte == DLE) state_ = State::Id;
            return Status::More;
        case State::Id:
            // DLE ETX is the end of a frame we joined late, not a start.
            if (byte == ETX) {
                state_ = State::Hunt;
                return Status::More;
            }
            return Begin(byte);
        case State::Size:
            size_ = byte;
            frame_[2] = byte;
            sum_ = static_cast<uint8_t>(sum_ + byte);
            stuffed_ = byte == DLE;
            // An empty frame must skip Data, where got_ is compared only after a byte is counted
            // and so would never equal 0.
            state_ = size_ == 0 ? State::Check : State::Data;
            return Status::More;
        case State::Data:
            // Bytes beyond the slot are still counted and summed, so the decoder stays in step to
            // the end of an oversized frame.
            if (got_ < kSlotMaxData) frame_[3 + got_] = byte;
            ++got_;
            sum_ = static_cast<uint8_t>(sum_ + byte);
            stuffed_ = byte == DLE;
            if (got_ == size_) state_ = State::Check;
            return Status::More;
        case State::Check:
            if (size_ <= kSlotMaxData) frame_[3 + size_] = byte;
            sum_ = static_cast<uint8_t>(sum_ + byte);
            stuffed_ = byte == DLE;
            state_ = State::TrailDle;
            return Status::More;
        case State::TrailDle:
            if (byte != DLE) return Broken(Fault::Framing);
            state_ = State::TrailEtx;
            return Status::More;
        case State::TrailEtx:
            if (byte != ETX) {
                // The ETX was lost: this DLE, or the one before it, starts the next frame.
                Status status = Broken(Fault::Framing);
                if (byte == DLE)
                    state_ = State::Id;
                else
                    Begin(byte);
                return status;
            }
            // Must precede the trailer writes below: with 250 data bytes ETX lands at index 255,
            // the slot's last.
            if (size_ > kSlotMaxData) return Broken(Fault::Oversized);
            if (sum_ != 0) return Broken(Fault::Checksum);
            frame_[size_ + 4] = DLE;
            frame_[size_ + 5] = ETX;
            fault_ = Fault::None;
            state_ = State::Hunt;
            return Status::Frame;
    }
    return Status::More;
}
