// 16-colour pictures and their 4-bit BMP encoding (the bitmap files of the program's marks and
// icon). Every picture uses the same fixed palette, the sixteen colours of a VGA screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace artwork {

enum Colour : uint8_t {
    kBlack,
    kMaroon,
    kGreen,
    kOlive,
    kNavy,
    kPurple,
    kTeal,
    kSilver,
    kGray,
    kRed,
    kLime,
    kYellow,
    kBlue,
    kFuchsia,
    kAqua,
    kWhite
};

// 0xRRGGBB of each palette index.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Palette indexes, row after row from the top.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;

    IndexedPicture(int w, int h, uint8_t fill) : width(w), height(h), index(w * h, fill) {}
    uint8_t& At(int x, int y) { return index[static_cast<size_t>(y * width + x)]; }
    uint8_t At(int x, int y) const { return index[static_cast<size_t>(y * width + x)]; }
};

// The whole file: file header, information header, palette, rows bottom-up padded to 4 bytes.
std::vector<uint8_t> EncodeBmp4(const IndexedPicture& picture);

}  // namespace artwork
