#include "control/nmea/NmeaRing.h"

#include <algorithm>

bool NmeaRing::Append(std::span<const uint8_t> bytes) {
    if (skipToLineFeed_) {
        auto lf = std::find(bytes.begin(), bytes.end(), uint8_t{'\n'});
        if (lf == bytes.end()) return true;
        skipToLineFeed_ = false;
        bytes = bytes.subspan(static_cast<size_t>(lf - bytes.begin()) + 1);
    }
    const auto length =
        static_cast<int32_t>(bytes.size() - std::count(bytes.begin(), bytes.end(), 0));
    if (length == 0) return true;
    const int32_t free = kSize - 1 - Pending();
    if (length > free) {
        // Take back the unfinished line at the end of the ring and skip its continuation.
        int32_t keep = Pending();
        while (keep > 0 && At(keep - 1) != '\n') --keep;
        write_ = (read_ + keep) % kSize;
        skipToLineFeed_ = true;
        return false;
    }
    for (uint8_t b : bytes) {
        if (b == 0) continue;
        ring_[static_cast<size_t>(write_)] = static_cast<char>(b);
        write_ = (write_ + 1) % kSize;
    }
    return true;
}

int32_t NmeaRing::NextSentence(std::string& out) {
    out.clear();
    const int32_t pending = Pending();
    if (pending == 0) return 0;
    int32_t n = 0;
    while (n < pending && At(n) != '\n') ++n;
    if (n == pending) {
        // No line feed yet. Once the run is too long to end in a sentence, waiting for the rest
        // would only fill the ring (a receiver still in binary mode, CR-only line ends).
        if (pending < kMaxSentence) return 0;
        read_ = write_;
        skipToLineFeed_ = true;
        return -1;
    }
    ++n;  // the line feed
    const bool accepted = n <= kMaxSentence && At(0) == '$';
    if (accepted) {
        out.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) out.push_back(At(i));
    }
    read_ = (read_ + n) % kSize;
    return accepted ? n : -1;
}
