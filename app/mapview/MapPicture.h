// MapPicture: the picture a map window shows, in layers. Under everything lies the base: the
// canvas's image, which the map view sets to the map at its zoom level (a white picture of the
// window's size without a map) and which nothing draws on. Over it lies the drawing, which the
// canvas records (CanvasRecording.h) instead of painting. On top lies what is put straight onto
// the painted pixels: the position mark.
//
// The painted picture has the base's size but holds pixels only where someone looks: the
// window's visible part, the position mark, Save Map. It is painted tile by tile into memory of
// which only the painted tiles are resident, and a tile is painted by copying the base and
// painting the whole drawing clipped to it. That gives the very pixels of painting the whole
// picture at once: the rasteriser places every line by the size of the device it paints on, and
// a clip only leaves pixels out. So a redraw never copies the map whole, and the picture
// composed for Save Map is the one the window shows.
//
// What is painted stays until the drawing starts anew (Restart) or the base changes; beyond
// kPaintedBudget the tiles no one looks at are given back, except those under the pinned
// rectangle (the position mark, whose pixels live only there).
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/mapview/Canvas.h"
#include "app/mapview/CanvasRecording.h"

class QPainter;

class MapPicture {
  public:
    // A tile is 1024 pixels of 32 bits across, one page of memory a row, and 256 rows.
    static constexpr int kTileWidth = 1024;
    static constexpr int kTileHeight = 256;
    // The painted tiles a window keeps at most, beside its map (Map::kPicturesBudget).
    static constexpr int64_t kPaintedBudget = int64_t{64} << 20;

    MapPicture();
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    // The canvas the map view and the drawing routines use: its image is the base, its calls are
    // recorded as the drawing.
    Canvas* GetCanvas() { return &canvas_; }
    // The base; assigning another image to it is fine (a new size or new pixels are taken up at
    // the next use).
    QImage& Base() { return base_; }
    const QImage& Base() const { return base_; }
    QSize Size() const { return base_.size(); }

    // Drops the drawing and what was painted: the picture is the base again.
    void Restart();
    // Paints `area` now and, until the next use of the picture, every call recorded from now
    // on straight into it as well: the part the window shows is painted while it is drawn.
    void Show(const QRect& area);
    // What was drawn so far is the background (the grid), which printing puts under its own
    // vector layer.
    void EndBackground() { background_ = drawing_.Size(); }
    bool HasDrawing() const { return !drawing_.Empty(); }
    // Room in the drawing for this many points more (the tracks about to be drawn).
    void ReservePoints(size_t count) { drawing_.ReservePoints(count); }

    // Brings the painted picture up to date inside `area`, painting what is missing there.
    void Prepare(const QRegion& area);
    // The painted picture, of the base's size; its pixels are up to date where Prepare was
    // called. For what is put straight onto it (the position mark); null without memory for it.
    QImage* Painted() { return &tiles_; }
    // Tiles under this rectangle are never given back.
    void Pin(const QRect& area) { pinned_ = area; }

    // Paints `area` of the picture onto `onto` at the same coordinates.
    void Paint(QPainter& onto, const QRect& area);
    // The whole picture as the window shows it (Save Map); the base itself while nothing is
    // drawn or painted over it. Null when there is no memory for it.
    QImage Composed();
    // The base with the background drawn on it, without the rest of the drawing.
    QImage Background() const;

    // How many tiles are painted now (for tests of the budget).
    int PaintedTiles() const { return validCount_; }

  private:
    void FollowBase();
    bool MapTiles(QSize size);
    void Invalidate();
    QRect TileRect(int column, int row) const;
    bool Valid(int column, int row) const;
    QRegion ValidRegion() const;
    QRegion MissingTiles(const QRegion& area, int& count) const;
    void GiveBackTilesOutside(const QRegion& kept);
    void Release(int column, int row);
    void PaintPending();
    // Ends painting along with the recording (Show).
    void Settle();
    // Copies the base into `area` of `into` and paints the drawing's steps up to `to` there.
    void PaintArea(QImage& into, const QRect& area, size_t to) const;

    QImage base_;
    CanvasRecording drawing_;
    Canvas canvas_;
    size_t background_ = 0;  // the drawing's steps before this one are the background
    size_t painted_ = 0;     // the steps painted onto the valid tiles

    QImage tiles_;  // the painted picture: the base's size, over memory mapped for it
    qint64 baseKey_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> valid_;  // by tile: absent, stale (memory kept) or up to date
    int validCount_ = 0;
    QRect pinned_;
    // What Show paints along with the recording.
    Canvas along_;
    std::optional<Canvas::Batch> alongBatch_;
    QRect alongArea_;
};
