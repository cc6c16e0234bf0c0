#include "app/mapview/BitmapLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <climits>

namespace {

constexpr uint32_t kPlain = 0;
constexpr uint32_t kRuns8 = 1;
constexpr uint32_t kRuns4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeader = 14;

uint32_t Le(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

bool DepthIsRead(uint32_t compression, uint16_t bits) {
    switch (compression) {
        case kPlain:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRuns8:
            return bits == 8;
        case kRuns4:
            return bits == 4;
        case kBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

// The file's bytes one at a time, read in blocks.
class ByteStream {
  public:
    explicit ByteStream(QIODevice& file) : file_(file) {}
    // The next byte, or -1 at the end of the file.
    int Next() {
        if (at_ == block_.size()) {
            block_ = file_.read(1 << 16);
            at_ = 0;
            if (block_.isEmpty()) return -1;
        }
        return static_cast<uint8_t>(block_[at_++]);
    }
    bool Skip(int count) {
        for (int i = 0; i < count; ++i)
            if (Next() < 0) return false;
        return true;
    }

  private:
    QIODevice& file_;
    QByteArray block_;
    qsizetype at_ = 0;
};

QString Unwritten(const BitmapLayout& b, int64_t row, const char* how) {
    return QStringLiteral("the runs of the %1 x %2 bitmap %3 in row %4: pixels stay unwritten")
        .arg(b.width)
        .arg(b.height)
        .arg(QLatin1String(how))
        .arg(row + 1);
}

// Runs stay within their row: the decoder writes pixels as they stand past the row's end, into
// the next row in memory or beyond the picture.
bool RunsAreWhole(const BitmapLayout& b, QIODevice& file, QString& why) {
    if (!file.seek(b.pixelOffset)) {
        why = QStringLiteral("the bitmap's runs begin past the end of the file");
        return false;
    }
    ByteStream in(file);
    int64_t x = 0, y = 0;
    for (;;) {
        const int count = in.Next();
        const int code = count < 0 ? -1 : in.Next();
        if (code < 0) break;
        if (code == 0 && count == 0) {  // end of the row
            if (x < b.width) {
                why = Unwritten(b, y, "end early");
                return false;
            }
            x = 0;
            if (++y == b.height) return true;
            continue;
        }
        if (count == 0 && code == 1) break;  // end of the picture
        if (count == 0 && code == 2) {       // a skip to the right and down
            const int right = in.Next();
            const int down = right < 0 ? -1 : in.Next();
            if (down < 0) break;
            if (right != 0 || down != 0) {
                why = Unwritten(b, y, "skip pixels");
                return false;
            }
            continue;
        }
        // A run of one colour, or `code` pixels as they stand padded to a whole 16-bit word.
        const int pixels = count > 0 ? count : code;
        if (x + pixels > b.width) {
            why = QStringLiteral("a run of the %1 x %2 bitmap passes the end of row %3")
                      .arg(b.width)
                      .arg(b.height)
                      .arg(y + 1);
            return false;
        }
        if (count == 0) {
            const int bytes = b.compression == kRuns8 ? code : (code + 1) / 2;
            if (!in.Skip(bytes + (bytes & 1))) break;
        }
        x += pixels;
    }
    // The end of the picture or of the file: whole only when it comes after the last row.
    if (y == b.height - 1 && x == b.width) return true;
    why = Unwritten(b, y, "end");
    return false;
}

}  // namespace

bool LooksLikeBitmap(std::string_view head) {
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

bool ReadBitmapLayout(std::string_view head, BitmapLayout& out, QString& why) {
    if (!LooksLikeBitmap(head) || head.size() < kFileHeader + 4) {
        why = QStringLiteral("too short for a bitmap header");
        return false;
    }
    const uint32_t headerSize = Le(head, 14, 4);
    const bool core = headerSize == 12;
    // The decoder reads every other size as the oldest header, whatever it holds.
    if (!core && headerSize != 40 && headerSize != 64 && headerSize != 108 && headerSize != 124) {
        why = QStringLiteral("a bitmap header of %1 bytes is not one the program reads")
                  .arg(headerSize);
        return false;
    }
    if (head.size() < kFileHeader + (core ? 12 : 36)) {
        why = QStringLiteral("too short for its bitmap header");
        return false;
    }
    BitmapLayout b;
    int64_t width, height, colours = 0, colourBytes = 4, masks = 0;
    if (core) {
        width = Le(head, 18, 2);
        height = Le(head, 20, 2);
        b.bitsPerPixel = static_cast<uint16_t>(Le(head, 24, 2));
        b.compression = kPlain;
        colourBytes = 3;
    } else {
        width = static_cast<int32_t>(Le(head, 18, 4));
        height = static_cast<int32_t>(Le(head, 22, 4));
        b.bitsPerPixel = static_cast<uint16_t>(Le(head, 28, 2));
        b.compression = Le(head, 30, 4);
        colours = Le(head, 46, 4);
        // The three masks follow a header too short to hold them.
        if (b.compression == kBitFields && headerSize < 108) masks = 12;
    }
    if (height < 0) height = -height;  // rows from the top
    if (width < 1 || height < 1 || height > INT32_MAX) {
        why = QStringLiteral("the bitmap declares no picture (%1 x %2 pixels)")
                  .arg(width)
                  .arg(height);
        return false;
    }
    if (!DepthIsRead(b.compression, b.bitsPerPixel)) {
        why = QStringLiteral("a bitmap of %1 bits a pixel in compression %2 is not read")
                  .arg(b.bitsPerPixel)
                  .arg(b.compression);
        return false;
    }
    // The palette of a picture of up to 8 bits a pixel; deeper ones have none the decoder reads.
    if (b.bitsPerPixel > 8)
        colours = 0;
    else if (colours == 0)
        colours = int64_t{1} << b.bitsPerPixel;
    if (colours > 256) {
        why = QStringLiteral("a palette of %1 colours is not read").arg(colours);
        return false;
    }
    b.width = static_cast<int32_t>(width);
    b.height = static_cast<int32_t>(height);
    b.pixelOffset = static_cast<uint32_t>(std::max<int64_t>(
        Le(head, 10, 4), int64_t{kFileHeader} + headerSize + masks + colours * colourBytes));
    out = b;
    return true;
}

bool BitmapIsWhole(const BitmapLayout& b, QIODevice& file, QString& why) {
    if (b.compression == kRuns8 || b.compression == kRuns4) return RunsAreWhole(b, file, why);
    // Rows of whole 32-bit words; the decoder reads the last one whole too, padding and all.
    const int64_t stride = (int64_t{b.width} * b.bitsPerPixel + 31) / 32 * 4;
    const int64_t needed = int64_t{b.pixelOffset} + stride * b.height;
    if (file.size() >= needed) return true;
    why = QStringLiteral("the file ends after %1 of the %2 bytes its %3 x %4 pixels need")
              .arg(std::max<int64_t>(0, file.size() - b.pixelOffset))
              .arg(needed - b.pixelOffset)
              .arg(b.width)
              .arg(b.height);
    return false;
}
