// Arbitrary bytes as a map's picture, as its calibration and as its mapinfo.dat: nothing may
// crash, overrun or hang. A picture that is taken has the size it declared within the limits,
// and a bitmap that is taken writes every pixel (decoded over two different fillings it comes
// out the same); bounds that are taken make a box with finite spans; a tile set that is taken
// fits the limits and its tiles lie inside the mosaic.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/mapview/BitmapLayout.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapview/MapFiles.h"
#include "app/mapview/MapTiles.h"

namespace {

// Small enough that a decode stays far below the fuzzer's memory limit.
constexpr int64_t kBudget = int64_t{64} << 20;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// The decoder's own result, decoded into a picture filled with `fill` first.
QImage DecodedOver(const QByteArray& bytes, const QImage& like, uint fill) {
    QImage image(like.size(), like.format());
    image.setColorTable(like.colorTable());
    image.fill(fill);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader(&buffer).read(&image);
    return image;
}

// Pixel by pixel, by index for a picture of a palette: its indices may lie past the palette.
bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.depth() <= 8 ? a.pixelIndex(x, y) != b.pixelIndex(x, y)
                               : a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

void Picture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage picture;
    QString why;
    if (!DecodeMapPicture(buffer, QStringLiteral("fuzz"), kBudget, picture, why)) {
        Require(!why.isEmpty());
        return;
    }
    Require(picture.format() == QImage::Format_RGB32);
    Require(picture.width() >= 1 && picture.height() >= 1);
    Require(picture.width() <= Map::kMaxSide && picture.height() <= Map::kMaxSide);
    Require(int64_t{picture.width()} * picture.height() * 4 <= kBudget);
    const std::string_view head(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!LooksLikeBitmap(head)) return;
    const QImage first = QImage::fromData(bytes);
    Require(!first.isNull());
    const uint other = first.format() == QImage::Format_Indexed8 ? 255u : 0xFFFFFFFFu;
    Require(SamePixels(DecodedOver(bytes, first, 0), DecodedOver(bytes, first, other)));
}

void Calibration(std::string_view text) {
    GeoBounds bounds;
    ReadCalibrationText(text, bounds);
    if (IsGeoBox(bounds))
        Require(std::isfinite(bounds.north - bounds.south) &&
                std::isfinite(bounds.east - bounds.west) && bounds.north > bounds.south &&
                bounds.east > bounds.west);
}

void Tiles(std::string_view text) {
    TileSet tiles;
    QString why;
    if (!ParseMapInfo(text, tiles, why)) {
        Require(!why.isEmpty());
        return;
    }
    Require(tiles.Count() >= 1 && tiles.Count() <= 65536);
    const int64_t width = int64_t{tiles.tileWidth} * tiles.across;
    const int64_t height = int64_t{tiles.tileHeight} * tiles.down;
    Require(width <= Map::kMaxSide && height <= Map::kMaxSide);
    Require(IsGeoBox(GeoBounds{tiles.west, tiles.north, tiles.east, tiles.south}));
    for (const int32_t level : {-3, 0, 2}) {
        QSize size;
        if (!Map::SizeAtLevel(width, height, level, size)) continue;
        const QRect mosaic(QPoint(0, 0), size);
        for (const int32_t n : {0, tiles.Count() / 2, tiles.Count() - 1})
            Require(TileRect(tiles, n, level).isEmpty() ||
                    mosaic.contains(TileRect(tiles, n, level)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Picture(bytes);
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    Calibration(text);
    Tiles(text);
    return 0;
}
