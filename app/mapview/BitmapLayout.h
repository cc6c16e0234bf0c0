// What a Windows bitmap declares, read before a pixel is decoded: its size, depth and layout,
// and whether its bytes write every pixel. Qt's decoder takes a bitmap whose rows end early or
// whose runs stop short of the picture and leaves the pixels it did not write as they were in
// memory; such a picture is no map.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

class QIODevice;

struct BitmapLayout {
    int32_t width = 0;
    int32_t height = 0;  // rows, whichever way they run
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;  // 0 plain rows, 1 and 2 runs of 8 and 4 bits, 3 and 6 bit fields
    // Where the decoder reads the pixels from: the offset the file header gives, unless that
    // points into the header, its bit masks or its palette, which come first.
    uint32_t pixelOffset = 0;
};

// True when the bytes begin as a Windows bitmap file does ("BM").
bool LooksLikeBitmap(std::string_view head);

// Reads the header from the file's first bytes (at least 54 of them when the file has them).
// False, with a reason, for a header the decoder does not read or that declares no picture.
bool ReadBitmapLayout(std::string_view head, BitmapLayout& out, QString& why);

// Whether the bytes of `file` (the whole bitmap, read from its start) write every pixel of the
// layout: every plain row is in the file with its padding; runs cover every row to its end, with no
// skip and no end of the picture or of the file before the last row. False with a reason otherwise.
// Reads the runs in blocks; the picture is never decoded.
bool BitmapIsWhole(const BitmapLayout& layout, QIODevice& file, QString& why);
