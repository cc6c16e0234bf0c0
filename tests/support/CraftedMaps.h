// Map files made byte by byte for the loaders' tests: Windows bitmaps whose headers declare more
// than their bytes hold, pictures that are whole but small on disk, and tiled map descriptions.
#pragma once

#include <cstdint>
#include <string>

namespace crafted {

inline void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Compression numbers of the bitmap header.
inline constexpr uint32_t kRgb = 0;
inline constexpr uint32_t kRle8 = 1;
inline constexpr uint32_t kRle4 = 2;

// A bitmap file: the file header, a 40-byte information header declaring width x height at
// `bitsPerPixel`, a grey palette of `colours` entries, then `pixels` as they stand.
inline std::string Bitmap(int32_t width, int32_t height, uint16_t bitsPerPixel,
                          uint32_t compression, const std::string& pixels, int colours = 0) {
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours);
    std::string out = "BM";
    PutLe(out, offset + pixels.size(), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(width), 4);
    PutLe(out, static_cast<uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, bitsPerPixel, 2);
    PutLe(out, compression, 4);
    PutLe(out, pixels.size(), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, static_cast<uint32_t>(colours), 4);
    PutLe(out, 0, 4);
    for (int i = 0; i < colours; ++i) {
        const auto grey = static_cast<uint8_t>(i * 255 / (colours > 1 ? colours - 1 : 1));
        PutLe(out, grey * 0x010101u, 4);
    }
    return out + pixels;
}

// 55 bytes: a 24-bit header declaring 31233 x 8195 pixels (about 1 GB decoded) and one byte.
inline std::string HeaderOnlyBitmap(int32_t width = 31233, int32_t height = 8195) {
    return Bitmap(width, height, 24, kRgb, std::string(1, '\0'));
}

// 74 bytes: a 24-bit 64 x 64 bitmap with 20 of its 12,288 bytes of pixels.
inline std::string TruncatedBitmap() {
    return Bitmap(64, 64, 24, kRgb, std::string(20, '\x80'));
}

// About 1.2 KB: an 8-bit run-length bitmap declaring 16384 x 16384 pixels whose few runs end
// the picture early, so nearly every pixel is left unwritten.
inline std::string EndedEarlyRle8(int32_t side = 16384) {
    std::string runs;
    for (int i = 0; i < 30; ++i) runs += {'\xFF', static_cast<char>(i)};
    runs += std::string("\0\0", 2) + std::string("\0\1", 2);
    return Bitmap(side, side, 8, kRle8, runs, 256);
}

// An 8-bit run-length bitmap whose every row is written by runs: whole, and small on disk.
inline std::string WholeRle8(int32_t width, int32_t height, uint8_t colour = 200) {
    std::string row;
    for (int32_t left = width; left > 0; left -= 255)
        row += {static_cast<char>(left > 255 ? 255 : left), static_cast<char>(colour)};
    row += std::string("\0\0", 2);
    std::string runs;
    runs.reserve(row.size() * static_cast<size_t>(height) + 2);
    for (int32_t y = 0; y < height; ++y) runs += row;
    runs += std::string("\0\1", 2);
    return Bitmap(width, height, 8, kRle8, runs, 256);
}

// A tiled map's description: across x down tiles of width x height pixels near Tokyo.
inline std::string MapInfo(int across, int down, int width, int height) {
    return "Plorix CE\r\n101\r\nbmp\r\n" + std::to_string(across) + "\r\n" + std::to_string(down) +
           "\r\n36.000000\r\n139.000000\r\n35.000000\r\n140.000000\r\n" + std::to_string(width) +
           "\r\n" + std::to_string(height) + "\r\n";
}

}  // namespace crafted
