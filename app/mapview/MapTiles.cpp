/*
 * Reads the description of a tiled map, places its tiles at a zoom level and checks the tile files
 * against the memory budget. Tiles are numbered from 0, row by row from the left, and the number
 * is also the file's name. ParseMapInfo hands out only grids with positive counts and sizes within
 * the limits, and the other functions build on that: TileRect divides by the number of columns,
 * and CheckTileFiles may open a file for every tile.
 */
#include "app/mapview/MapTiles.h"

#include <QSize>
#include <cstring>

#include "CommonLib/NumberText.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapview/MapFiles.h"

namespace {

constexpr size_t kMapInfoPiece = 255;
constexpr size_t kMapInfoLines = 11;
// Only the first lines matter; a larger file is not a map description.
constexpr size_t kMapInfoMaxBytes = 1 << 16;
// 128 x 128 tiles of 256 pixels already reach the side limit; more tiles mean tiny ones, and
// each is a file to open.
constexpr int32_t kMaxTiles = 1 << 16;

// The first three characters of a line as a C string compares them: a short line ends early.
int CompareThree(std::string_view line, const char* with) {
    // The zeros stand in for the end of a short line, so "10" compares below "101".
    char head[3] = {0, 0, 0};
    std::memcpy(head, line.data(), std::min<size_t>(3, line.size()));
    for (int i = 0; i < 3; ++i) {
        // The first differing character decides, not the numeric value: "100" is below "101" by
        // its third character.
        if (head[i] != with[i]) return static_cast<unsigned char>(head[i]) < with[i] ? -1 : 1;
        if (head[i] == 0) break;
    }
    return 0;
}

}  // namespace

// `out` is assigned only after every check has passed, so a refused file leaves the caller's tile
// set as it was.
bool ParseMapInfo(std::string_view text, TileSet& out, QString& why) {
    if (text.size() > kMapInfoMaxBytes) {
        why = QStringLiteral("mapinfo.dat is too large");
        return false;
    }
    const std::vector<std::string_view> lines = TextPieces(text, kMapInfoPiece);
    // The last line read below is lines[10], so this check covers every index used.
    if (lines.size() < kMapInfoLines) {
        why = QStringLiteral("mapinfo.dat has %1 lines, 11 are needed").arg(lines.size());
        return false;
    }
    if (lines[0].substr(0, 9) != "Plorix CE") {
        why = QStringLiteral("mapinfo.dat does not begin with \"Plorix CE\"");
        return false;
    }
    if (CompareThree(lines[1], "101") > 0) {
        why =
            QStringLiteral("mapinfo.dat version %1 is newer than 101")
                .arg(QString::fromLatin1(lines[1].data(), std::min<qsizetype>(3, lines[1].size())));
        return false;
    }
    if (lines[2].substr(0, 3) == "2bp") {
        why = QStringLiteral("mapinfo.dat describes a \"2bp\" map, which is not a tiled bitmap");
        return false;
    }
    TileSet t;
    t.across = numtext::LeadingInt(lines[3]);
    t.down = numtext::LeadingInt(lines[4]);
    // The file lists north, west, south, east, while the box check below passes west, north, east,
    // south.
    t.north = numtext::LeadingDouble(lines[5]);
    t.west = numtext::LeadingDouble(lines[6]);
    t.south = numtext::LeadingDouble(lines[7]);
    t.east = numtext::LeadingDouble(lines[8]);
    t.tileWidth = numtext::LeadingInt(lines[9]);
    t.tileHeight = numtext::LeadingInt(lines[10]);
    if (t.across < 1 || t.down < 1 || t.tileWidth < 1 || t.tileHeight < 1) {
        why = QStringLiteral("mapinfo.dat: %1 x %2 tiles of %3 x %4 pixels is no map")
                  .arg(t.across)
                  .arg(t.down)
                  .arg(t.tileWidth)
                  .arg(t.tileHeight);
        return false;
    }
    if (int64_t{t.across} * t.down > kMaxTiles) {
        why = QStringLiteral("mapinfo.dat: %1 x %2 tiles are more than %3")
                  .arg(t.across)
                  .arg(t.down)
                  .arg(kMaxTiles);
        return false;
    }
    // Every tile is held at its own size, so the whole mosaic must fit the picture limits.
    const int64_t w = int64_t{t.tileWidth} * t.across;
    const int64_t h = int64_t{t.tileHeight} * t.down;
    if (w > Map::kMaxSide || h > Map::kMaxSide || w * h * 4 > Map::kImageBudget) {
        why = QStringLiteral("mapinfo.dat: a mosaic of %1 x %2 pixels is too large").arg(w).arg(h);
        return false;
    }
    if (!IsGeoBox(GeoBounds{t.west, t.north, t.east, t.south})) {
        why = QStringLiteral(
            "mapinfo.dat: the bounds are not a box (north above south, east of west)");
        return false;
    }
    out = t;
    return true;
}

QRect TileRect(const TileSet& t, int32_t n, int32_t level) {
    const int64_t s = Map::ScaleOf(level);
    // With 4 tiles across, tile 6 lies in row 1, column 2.
    const int64_t r = n / t.across;
    const int64_t c = n % t.across;
    int64_t left, top, right, bottom;
    if (level < 1) {
        // Multiplying before dividing rounds each edge once, from its place in the full mosaic, so
        // the error does not grow along a row. Tiles 255 wide at s = 2 start at 0, 127, 255 and
        // 382, each 127 wide.
        left = t.tileWidth * c / s;
        top = t.tileHeight * r / s;
        right = left + t.tileWidth / s;
        bottom = top + t.tileHeight / s;
    } else {
        left = s * t.tileWidth * c;
        top = s * t.tileHeight * r;
        // The right edge is the next column's left edge, so enlarged neighbours meet exactly.
        right = s * t.tileWidth * (c + 1);
        bottom = s * t.tileHeight * (r + 1);
    }
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QSize(static_cast<int>(right - left), static_cast<int>(bottom - top)));
}

// `folder` must end with its slash, since the number is appended directly: "/m/t/" and 12 give
// "/m/t/12.bmp".
QString TilePath(const QString& folder, int32_t n) {
    return FindMapFile(folder + QString::number(n) + QStringLiteral(".bmp"));
}

// Adds up what the tiles need as 32-bit pixels, reading only the headers of those not yet in
// memory. The sizes come from the tiles themselves, which may differ from the tile size
// ParseMapInfo reckoned with.
bool CheckTileFiles(const TileSet& tiles, const QString& folder, const std::vector<QImage>& held,
                    QString& why) {
    int64_t bytes = 0;
    for (int32_t n = 0; n < tiles.Count(); ++n) {
        const auto i = static_cast<size_t>(n);
        // `held` may be shorter than the tile count or contain null images; both cases go to the
        // file.
        if (i < held.size() && !held[i].isNull()) {
            bytes += held[i].sizeInBytes();
        } else {
            QSize size;
            if (!ReadMapPictureSize(TilePath(folder, n), size, why)) return false;
            bytes += int64_t{size.width()} * size.height() * 4;
        }
        // Each tile is at most the budget, so the sum cannot overflow before this stops it.
        if (bytes > Map::kImageBudget) {
            why = QStringLiteral("%1: the tiles up to %2.bmp need more than %3 MiB")
                      .arg(folder)
                      .arg(n)
                      .arg(Map::kImageBudget >> 20);
            return false;
        }
    }
    return true;
}
