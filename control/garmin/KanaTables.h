// Idents of the Japanese receivers of charset kind 2 travel in the receiver's own katakana
// character set; these two tables translate them. Only the low byte of an entry is used.
#pragma once

#include <cstdint>

// Receiver byte 0x00-0x7F to a code page 932 byte.
extern const uint16_t KanaFromDevice[128];
// Code page 932 byte to the receiver byte; not the inverse of KanaFromDevice.
extern const uint16_t KanaToDevice[256];

// Receivers have sent bytes of 0x80 and above; they have no entry and read as a space.
inline char KanaFromDeviceByte(char b) {
    auto u = static_cast<unsigned char>(b);
    return static_cast<char>(u < 128 ? KanaFromDevice[u] & 0xFF : 0x20);
}

inline char KanaToDeviceByte(char b) {
    return static_cast<char>(KanaToDevice[static_cast<unsigned char>(b)] & 0xFF);
}
