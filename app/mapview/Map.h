// Map: the map view of one map window. It ties the window's picture to a geographic rectangle
// (a plain linear projection between latitude/longitude and pixels), loads a scanned map at a
// zoom level of 2^n, writes the calibration file, and draws lines, texts and markers at
// geographic positions through the window's Canvas.
//
// Two kinds of map:
// - a bitmap "<base>.bmp" with its calibration "<base>.dat" (MapCalibration.h), opened by the
//   name of either file;
// - a folder of tiles "0.bmp", "1.bmp", ... described by "mapinfo.dat" (MapTiles.h).
// A file is looked up by the exact name first, then with the extension in upper case, as a
// map copied from a case-blind file system often has it ("TOKYO.BMP").
//
// Layers: the decoded map is held (the bitmap, or every tile at its own size) and the picture of
// the current zoom level is kept as BasePicture(). Reload() puts that base back on the canvas's
// image without decoding the file again; a zoom step scales the held map once and reads no tile
// it already holds. The map window's canvas records what is drawn over its image instead of
// painting on it (MapPicture.h), so the map itself is never drawn on.
//
// The picture: Open, Reload and Zoom replace or resize the canvas's image (a loaded map sets it
// to the map's size at the zoom level, sharing its pixels); the window sizes its widget to the
// image afterwards.
// Texts are QStrings: the caller converts Shift-JIS data once (platform/CodePage.h).
//
// Limits: a picture is at least 1 pixel and at most kMaxSide pixels a side and kImageBudget
// bytes, and the decoded map (or its tiles) with the map at the zoom level at most
// kPicturesBudget together. A zoom step or load that would break them is refused and leaves the
// view as it was. A step gives the old level's picture up before it makes the new one.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

#include "app/mapview/MapTiles.h"

class Canvas;

class Map {
  public:
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kImageBudget = int64_t{1} << 30;  // bytes of one 32-bit picture
    // Bytes of the pictures a window holds of its map: the map as decoded (or its tiles) and the
    // map at the zoom level when that is another picture. The window's drawing adds at most
    // MapPicture::kPaintedBudget.
    static constexpr int64_t kPicturesBudget = int64_t{1} << 30;
    // Another bound than kPicturesBudget, so that a test refuses a step without a gigabyte.
    void SetPicturesBudget(int64_t bytes) { picturesBudget_ = bytes; }

    // A view without picture or map, the whole world, zoom level 0.
    Map(int width, int height);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Size used by the projection when no map is loaded (the window's client area).
    void SetSize(int width, int height);
    double Width() const { return width_; }
    double Height() const { return height_; }

    // Zoom 0, keeps the canvas (whose image is the window's picture; not owned) and the map name
    // (empty for none), sets the canvas pen to red and loads the map. False when the map or its
    // calibration cannot be read (LastError() says why); a picture that was read stays shown, and
    // when the picture cannot be read the map shown before stays.
    bool Open(Canvas* canvas, const QString& mapFileName);
    // Loads the map at the current zoom level. A map already decoded is not read again: the
    // picture is set back to the base picture and only the calibration is read again.
    bool Reload();
    bool LoadBitmapMap();
    bool LoadTiledMap();
    bool HasMap() const { return !mapFileName_.isEmpty(); }
    const QString& MapFileName() const { return mapFileName_; }
    // Why the last load, zoom step or calibration write failed; empty after a success (a zoom
    // step whose calibration could not be read again keeps that reason).
    const QString& LastError() const { return lastError_; }

    // The map at the current zoom level, as the picture was after the last load; a null image
    // when no map is loaded.
    const QImage& BasePicture() const { return base_; }

    // Fills the whole picture white; the brush stays white.
    void Clear();

    // One zoom step in or out. False, and nothing changed, when there is no canvas or when the
    // new picture would break the limits.
    bool Zoom(bool in);
    int32_t ZoomLevel() const { return zoom_; }
    // 2^|level| (1 at level 0).
    static int64_t ScaleOf(int32_t level);
    // The picture size at a level from the size at level 0 (multiplied by the scale above 0,
    // divided by it with integer division at 0 and below); false when it breaks the limits.
    static bool SizeAtLevel(int64_t width, int64_t height, int32_t level, QSize& out);

    // Colour -1 restores the colour saved by the last call with a colour, with width 1 and a
    // solid line (nothing when none was saved); another colour saves the pen's colour first.
    void SetPen(int32_t colour, int32_t width, int32_t style);
    void MoveTo(double lat, double lon);
    void LineTo(double lat, double lon);
    // Text with its top-left corner at the point, in the canvas's font and brush.
    void TextOut(double lat, double lon, const QString& text);
    // A filled square of MarkerSize() in `colour` centred on the point (the brush gets its
    // colour back), the text at the square's top-right corner.
    void DrawMarker(double lat, double lon, const QString& text, int32_t colour);
    int MarkerSize() const { return markerSize_; }
    void SetMarkerSize(int size) { markerSize_ = size; }

    // Stores the bounds; an east not above west is taken as east + 360. With fit, widens the
    // rectangle on both sides, across or down, until a kilometre takes as many pixels across as
    // down. False, and nothing changed, when a value is not finite or north is not above south.
    bool SetBounds(double west, double north, double east, double south, bool fit);
    void GetBounds(double& west, double& north, double& east, double& south) const;

    // The pixel of a point, truncated toward zero. The integer form saturates at the int32 range
    // (a non-finite result gives 0); the QPointF form keeps any size, for drawing.
    void ToPixel(double lat, double lon, int32_t& x, int32_t& y) const;
    QPointF ToPixel(double lat, double lon) const;
    void ToLatLon(double x, double y, double& lat, double& lon) const;

    // Great-circle distance in km on a sphere of the WGS 84 equatorial radius; 0 for points
    // closer than 0.001 arc second in both latitude and longitude.
    static double Distance(double lat1, double lon1, double lat2, double lon2);

    // Writes "<base>.dat" so that pixel (x1, y1) lies at (lat1, lon1) and (x2, y2) at (lat2, lon2)
    // for the picture's current size. The view's bounds do not change (the caller reloads). A
    // failure is shown in an "Error" message box (platform/MessageBox.h) and answers false with
    // nothing written: a tiled map, points sharing a pixel row or column, a file not created.
    bool WriteCalibration(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double lon1, double lat1,
                          double lon2, double lat2);

  private:
    enum class Kind { None, Bitmap, Tiled };

    static Kind KindOf(const QString& name);
    bool Fail(const QString& why);
    bool ShowBase(const QImage& base);
    void DropBase();
    void ForgetPictures();
    bool WithinBudget(int64_t heldBytes, QSize size, int32_t level);
    bool BuildBitmapBase(int32_t level);
    bool BuildTiledBase(int32_t level);
    bool ZoomWithoutMap(int32_t level);
    bool ReadCalibrationFile();

    int32_t zoom_ = 0;
    Canvas* canvas_ = nullptr;
    QString mapFileName_;
    double west_ = -180, north_ = 90, east_ = 180, south_ = -90;
    double width_, height_;
    int markerSize_ = 8;
    int64_t savedPenColor_ = -1;
    QString lastError_;
    int64_t picturesBudget_ = kPicturesBudget;

    // What is held of the map file named: the decoded bitmap, or the tile set with its tiles.
    QString heldName_;
    QImage source_;
    TileSet tiles_;
    std::vector<QImage> tileImages_;
    QImage base_;
};
