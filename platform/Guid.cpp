/*
 * Converts between GUID structures and their braced text form, {8-4-4-4-12} hex digits. Printing
 * uses upper case and parsing takes either case, so text may come back from a round trip in
 * different letters.
 */
#include <charconv>
#include <cstdio>

#include "platform/ComTypes.h"

namespace com {
namespace {

// The digits are checked first because from_chars stops quietly at the first other character:
// "12G4" would otherwise pass as 0x12.
bool Hex(std::string_view text, size_t pos, size_t digits, uint64_t& out) {
    if (pos + digits > text.size()) return false;
    const char* first = text.data() + pos;
    for (size_t i = 0; i < digits; ++i) {
        char c = first[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return std::from_chars(first, first + digits, out, 16).ec == std::errc{};
}

}  // namespace

std::string GuidToString(const GUID& g) {
    // The text takes 38 characters and a terminator, 39 of the 40 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::optional<GUID> GuidFromString(std::string_view t) {
    // {8-4-4-4-12}
    if (t.size() != 38 || t.front() != '{' || t.back() != '}' || t[9] != '-' || t[14] != '-' ||
        t[19] != '-' || t[24] != '-')
        return std::nullopt;
    GUID g;
    uint64_t v = 0;
    if (!Hex(t, 1, 8, v)) return std::nullopt;
    g.Data1 = static_cast<uint32_t>(v);
    if (!Hex(t, 10, 4, v)) return std::nullopt;
    g.Data2 = static_cast<uint16_t>(v);
    if (!Hex(t, 15, 4, v)) return std::nullopt;
    g.Data3 = static_cast<uint16_t>(v);
    // Offsets of the digit pairs; the jump from 22 to 25 steps over the dash at 24.
    const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!Hex(t, bytePos[i], 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

}  // namespace com
