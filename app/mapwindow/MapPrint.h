// The printed page of a map window: its map as decoded (or the blank grid) stretched between
// half-inch margins and framed, with the tracks, waypoints and routes drawn over it as vectors at
// the printer's resolution, each once. Widget-free, so a test prints onto an image as onto a
// page.
#pragma once

#include <QImage>
#include <QRectF>
#include <array>
#include <cstdint>

class Map;
class PlorixFile;
class QPainter;

struct PageGeometry {
    int margin = 0;    // half an inch of the horizontal resolution, truncated
    double scale = 0;  // printer pixels per picture pixel
    QRectF printRect;  // where the picture goes, in printer pixels of the painter
    bool valid() const { return scale > 0; }
};

// `printable` is the printable area in the painter's coordinates. The picture fills the width
// between the margins unless it would run off the page: then the height decides, and the
// picture keeps its aspect ratio either way.
PageGeometry ComputePageGeometry(const QRectF& printable, int dpiX, int bitmapWidth,
                                 int bitmapHeight);

struct PrintPens {
    int32_t trackColor = 0x0000FF;  // the palette's first colour
    int32_t trackWidth = 1;
    int32_t waypointColor = 0xFF0000;
};

// Draws the framed picture and the vector layer onto the page. `map` gives the picture pixel of
// each position.
void PrintMapPage(QPainter& page, const PageGeometry& geometry, const QImage& picture,
                  const PlorixFile& data, const Map& map, const PrintPens& pens);
