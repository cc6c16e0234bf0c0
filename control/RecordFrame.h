// Wraps one record into the in-memory frame form: DLE, id, size, data, checksum placeholder,
// DLE, ETX. The link computes the checksum when it writes the frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

inline std::vector<uint8_t> FrameRecord(uint8_t packetId, std::span<const uint8_t> record) {
    std::vector<uint8_t> frame;
    frame.reserve(record.size() + 6);
    frame.push_back(0x10);
    frame.push_back(packetId);
    frame.push_back(static_cast<uint8_t>(record.size()));
    frame.insert(frame.end(), record.begin(), record.end());
    frame.push_back(0xFF);
    frame.push_back(0x10);
    frame.push_back(0x03);
    return frame;
}
