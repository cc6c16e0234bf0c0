// The tiled map: a folder of tiles "0.bmp", "1.bmp", ... in row order, described by the eleven
// lines of "mapinfo.dat" (signature, version, kind, tiles across and down, north, west, south,
// east, tile width and height).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

struct TileSet {
    int32_t across = 0;
    int32_t down = 0;
    double north = 0, west = 0, south = 0, east = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;

    int32_t Count() const { return across * down; }
    bool operator==(const TileSet&) const = default;
};

// Reads the text of "mapinfo.dat". Refuses (false, `why` set) a file of fewer than eleven lines,
// a wrong signature, a version above "101", the kind "2bp", counts or tile sizes below 1, more
// than 65536 tiles, a mosaic over Map's limits at level 0, and bounds that are not a box.
bool ParseMapInfo(std::string_view text, TileSet& out, QString& why);

// Where tile n (row n / across, column n % across) is stretched at a zoom level.
QRect TileRect(const TileSet& tiles, int32_t n, int32_t level);

// The file of tile n in the map's folder (ending in '/'), as FindMapFile finds it.
QString TilePath(const QString& folder, int32_t n);

// Before any tile is decoded: the tiles already held and every other tile as its file declares
// it must fit Map::kImageBudget together, and each must be a picture that decodes whole. False
// with a reason otherwise. `held` has one entry a tile, null for a tile not decoded yet.
bool CheckTileFiles(const TileSet& tiles, const QString& folder, const std::vector<QImage>& held,
                    QString& why);
