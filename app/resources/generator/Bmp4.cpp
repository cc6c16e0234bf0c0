/*
 * Turns a palette picture into the bytes of a complete uncompressed BMP file in memory. The
 * helpers append little-endian numbers, so the fields must be pushed in the order the format lays
 * them out. The sizes are worked out first because the headers state them ahead of the pixels.
 */
#include "app/resources/generator/Bmp4.h"

namespace artwork {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp4(const IndexedPicture& picture) {
    constexpr uint32_t kHeaders = 14 + 40;
    constexpr uint32_t kPaletteBytes = 16 * 4;
    // Four bits per pixel, rounded up to whole 32-bit words: width 31 gives (124 + 31) / 32 * 4 =
    // 16 bytes, width 33 gives 20.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 4 + 31) / 32 * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);

    std::vector<uint8_t> out;
    out.reserve(kHeaders + kPaletteBytes + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + kPaletteBytes + imageBytes);
    Put32(out, 0);  // reserved
    Put32(out, kHeaders + kPaletteBytes);

    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.width));
    Put32(out, static_cast<uint32_t>(picture.height));  // positive: bottom-up rows
    Put16(out, 1);                                      // planes
    Put16(out, 4);                                      // bits per pixel
    Put32(out, 0);                                      // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 16);  // colours used
    Put32(out, 0);   // all colours important

    // Palette entries are stored blue, green, red, zero, hence the lowest byte first.
    for (uint32_t rgb : kPalette) {
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(0);
    }

    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t v = picture.At(x, y) & 0x0F;
            // The left pixel of a pair takes the high half: colours 9 and 11 become 0x9B. The mask
            // keeps a larger index out of its neighbour's half.
            row[static_cast<size_t>(x / 2)] |= x % 2 == 0 ? static_cast<uint8_t>(v << 4) : v;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace artwork
