// Code page 932 (Shift-JIS, Microsoft's variant) to and from UTF-16 and UTF-8.
//
// Text inside the data is 8-bit Shift-JIS; conversion happens only at the edges (the control's
// interface, the user interface, KML). Bytes that do not convert become U+FFFD one way; the
// other way each character that code page 932 cannot hold (or that is broken) becomes one '?'.
// No conversion ever fails outright.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

std::u16string Cp932ToUtf16(std::string_view sjis);
std::string Utf16ToCp932(std::u16string_view utf16);
std::string Cp932ToUtf8(std::string_view sjis);
std::string Utf8ToCp932(std::string_view utf8);

// True when byte `b` starts a double-byte character in code page 932.
inline bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when byte `b` may follow a lead byte as the second byte of a double-byte character.
inline bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Bytes of the character that starts at `i`: 2 for a lead byte followed by a trail byte, else 1.
// A lead byte at the end of the text, or before a byte that cannot follow it, counts alone.
inline size_t CharLengthAt(std::string_view text, size_t i) {
    return i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i])) &&
                   IsTrailByte(static_cast<unsigned char>(text[i + 1]))
               ? 2
               : 1;
}

}  // namespace codepage
