// Receiver positions are signed 32-bit semicircles, 2^31 of them to 180 degrees.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Degrees to semicircles: scaled, plus 0.5, truncated toward zero (so -10.3 becomes -9, which
// is what receivers have always been sent). Values outside the 32-bit range are clamped and NaN
// becomes 0 instead of being undefined.
inline int32_t DegreesToSemicircles(double degrees) {
    double v = degrees * 11930464.711111112 + 0.5;
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

inline double SemicirclesToDegrees(int32_t semicircles) {
    return semicircles * 8.381903171539307e-8;
}

// Degrees to semicircles rounded to the nearest one, so a download-upload cycle of a track
// gives back the receiver's own numbers; +180 degrees is the same meridian as -180.
inline int32_t DegreesToSemicirclesNearest(double degrees) {
    double v = std::round(degrees * 11930464.711111112);
    if (!std::isfinite(v)) return 0;
    if (v == 2147483648.0) return std::numeric_limits<int32_t>::min();  // 180 is -180
    if (v > 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v < -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
