// What the exporters share: the one copy of a built line into a caller's buffer, and the tests
// of whether a value can stand in a format at all. An exporter that meets a value its format
// cannot express answers 0 and leaves the target file as it was; it never writes a stand-in.
#pragma once

#include <cstdint>
#include <string_view>

namespace exportkit {

// What a line too long for the caller's buffer becomes.
enum class Overlong {
    Cut,    // its first size - 1 characters
    Empty,  // an empty text: a piece is written whole or not at all
};

// Copies text into buffer (size bytes, always NUL-terminated). 1 when a text arrived in the
// buffer, 0 when the buffer is left empty (an empty text, a piece too long, no buffer): a
// formatter that refuses a value builds an empty text, so its caller sees the refusal here.
int CopyOut(std::string_view text, char* buffer, int size, Overlong overlong);

// Finite and on the globe.
bool IsLatitude(double degrees);
bool IsLongitude(double degrees);
bool IsPosition(double latitude, double longitude);

// A whole number of metres (already rounded or truncated) that a five-character "%05d"
// column holds: -9999 to 99999.
bool FitsFiveColumns(double metres);

// Seconds since 1970 UTC whose two-digit year reads back as written: 1970-01-01 00:00:00 to
// 2069-12-31 23:59:59 (00-69 are read as 2000-2069, 70-99 as 1970-1999).
bool HasTwoDigitYear(int64_t time);

}  // namespace exportkit
