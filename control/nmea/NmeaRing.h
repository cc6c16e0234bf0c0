// The NMEA receiver's ring of received text and the cutter that takes whole lines out of it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

class NmeaRing {
  public:
    static constexpr int32_t kSize = 2048;
    // Longest line taken as a sentence, carriage return and line feed included.
    static constexpr int32_t kMaxSentence = 127;

    // Appends received bytes. NUL bytes never belong to a sentence and are left out, so one does
    // not cost the text after it. Bytes that do not fit are dropped whole, together with the
    // line they would have continued, so that no line is ever spliced from two sentences.
    // Answers false when bytes were dropped.
    bool Append(std::span<const uint8_t> bytes);

    // 0: no complete line waits. n > 0: a line of n bytes that begins with "$" is in `out`, line
    // end included. -1: a line (or an overlong run without a line feed) was consumed and refused;
    // `out` is empty.
    int32_t NextSentence(std::string& out);

    int32_t Pending() const { return (write_ - read_ + kSize) % kSize; }

  private:
    char At(int32_t offset) const { return ring_[static_cast<size_t>((read_ + offset) % kSize)]; }

    std::array<char, kSize> ring_{};
    int32_t read_ = 0;
    int32_t write_ = 0;  // equal to read_ means empty, so at most kSize - 1 bytes are held
    bool skipToLineFeed_ = false;  // the line in progress was lost; drop input up to its end
};
