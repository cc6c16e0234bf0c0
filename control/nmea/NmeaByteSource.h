// Where the NMEA receiver's bytes come from: the serial port, or a test's stand-in.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

class NmeaByteSource {
  public:
    enum class Status {
        Data,      // `count` bytes were read
        TimedOut,  // nothing arrived within the time-out
        HungUp,    // the other end is gone (unplugged adapter, closed pseudo-terminal)
        Failed,    // the read failed; the bytes of this attempt are lost
    };
    struct Result {
        Status status;
        size_t count;
    };

    virtual ~NmeaByteSource() = default;
    // Waits at most `timeout` for bytes and reads what is there, up to the buffer's size.
    virtual Result Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
};
