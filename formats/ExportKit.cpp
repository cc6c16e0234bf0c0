/*
 * Copies built text into callers' buffers and tests values against format limits, so an exporter
 * can refuse a value before writing it.
 */
#include "formats/ExportKit.h"

#include <cmath>
#include <cstring>

namespace exportkit {

namespace {

// 2070-01-01 00:00:00 UTC in seconds since 1970.
constexpr int64_t kFirstAfterTwoDigitYears = 3155760000;

}  // namespace

int CopyOut(std::string_view text, char* buffer, int size, Overlong overlong) {
    if (!buffer || size <= 0) return 0;
    size_t n = text.size();
    // The NUL needs a byte: with size 5, a five-character text is cut to four or dropped whole.
    if (n >= static_cast<size_t>(size))
        n = overlong == Overlong::Cut ? static_cast<size_t>(size - 1) : 0;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n > 0 ? 1 : 0;
}

bool IsLatitude(double degrees) {
    return degrees >= -90 && degrees <= 90;  // false for NaN too
}

bool IsLongitude(double degrees) {
    return degrees >= -180 && degrees <= 180;
}

bool IsPosition(double latitude, double longitude) {
    return IsLatitude(latitude) && IsLongitude(longitude);
}

bool FitsFiveColumns(double metres) {
    return metres >= -9999 && metres <= 99999;
}

// The limit is 36525 days of 86400 seconds: 100 years with 25 leap days.
bool HasTwoDigitYear(int64_t time) {
    return time >= 0 && time < kFirstAfterTwoDigitYears;
}

}  // namespace exportkit
