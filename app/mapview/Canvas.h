// Canvas: drawing on a QImage with the state a VCL canvas keeps between calls: a pen, a brush,
// a font and a current position. The map view, the map window, the position mark and the
// altitude view all draw through it, so every picture follows the same rules:
//
// - Colours are 0x00BBGGRR values (ColorRef.h); a high byte 0x80 names a system colour.
// - Coordinates are doubles in image pixels, x to the right and y downwards; whole values name
//   the pixel whose top-left corner they are. They are never cut to 16 bits: a line to a point far
//   outside the image is clipped to the image before it is painted, so it keeps its direction.
//   Points that are not finite (NaN, infinity) draw nothing.
// - Rectangles are left, top, right, bottom with right and bottom excluded, as in a TRect.
// - TextOut paints the brush behind the text (unless the brush is clear) and moves the current
//   position to the text's right end.
// - The canvas does not own its image. Without an image every drawing call does nothing.
// - A canvas can record instead of painting (Record): every drawing call is kept, with the pen,
//   brush and font of the moment, to be painted later as often as needed (CanvasRecording.h).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class CanvasRecording;
class QPainter;
class QPen;

// The pen styles by their VCL numbers (psSolid = 0 ... psInsideFrame = 6).
enum class PenStyle : int32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Clear = 5,
    InsideFrame = 6,
};

// A pen style from its number; numbers outside 0..6 give Solid.
PenStyle PenStyleFromNumber(int32_t number);

enum class BrushStyle : int32_t {
    Solid = 0,
    Clear = 1,
};

struct CanvasPen {
    uint32_t color = 0x000000;  // black
    int32_t width = 1;          // pixels; 0 and below draw 1 pixel wide
    PenStyle style = PenStyle::Solid;
};

// The painter's pen for a canvas pen: a width above 1 strokes with round ends and joins.
QPen QtPen(const CanvasPen& pen);

struct CanvasBrush {
    uint32_t color = 0xFFFFFF;  // white
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

// A text laid out once to be painted many times, as TextOut paints it: its extent and its
// glyphs with the text's top-left corner at (0, 0). Texts with control characters keep no
// glyphs and are painted as given.
struct LaidOutText {
    QSize extent;
    QList<QGlyphRun> glyphs;
    bool asGiven = false;
    // The text as painted over `pictureBrush` at a whole pixel: its box and glyphs, clear
    // around them, with its top-left corner at `pictureOffset` from the text's.
    QImage picture;
    QPoint pictureOffset;
    CanvasBrush pictureBrush;
};

struct CanvasFont {
    QString name;  // family; empty takes the application's default family
    // VCL height in pixels: negative is the character height (what a point size gives), positive
    // the cell height including internal leading. 0 takes -12.
    int32_t height = -12;
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // Points at the given resolution, as VCL's Size (rounded); SetSize sets height from points.
    int32_t Size(int dpi = 96) const;
    void SetSize(int32_t points, int dpi = 96);
    QFont ToQFont() const;
    bool operator==(const CanvasFont&) const = default;
};

class Canvas {
  public:
    explicit Canvas(QImage* image = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The image drawn on; not owned. It may be resized or replaced between calls, but not while
    // a Batch is open.
    void SetImage(QImage* image);
    // While `into` is set, every drawing call is kept there instead of painted; the image then
    // only gives the size the calls are made for, and is left as it is. Null paints again.
    void Record(CanvasRecording* into) { recording_ = into; }
    QImage* Image() const { return image_; }
    int Width() const;   // 0 without an image
    int Height() const;  // 0 without an image

    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    // Current position, moved by MoveTo, LineTo and TextOut.
    QPointF PenPos() const { return penPos_; }
    void MoveTo(double x, double y);
    // A line from the current position to (x, y) with the pen; (x, y) becomes the current position.
    void LineTo(double x, double y);
    // Lines through the points in order with the pen; the current position does not change.
    void Polyline(std::span<const QPointF> points);
    // The same line through many points in one painter call (joints drawn once, as a painter
    // joins a polyline) when the pen is solid and every point lies within the rasteriser's
    // reach; otherwise as Polyline. For the legs of a track, which may hold a million points.
    void Stroke(std::span<const QPointF> points);
    // The closed outline with the pen, filled with the brush.
    void Polygon(std::span<const QPointF> points);

    // The outline with the pen and the inside with the brush; the shape covers left..right-1 and
    // top..bottom-1 with a 1 pixel pen.
    void Rectangle(double left, double top, double right, double bottom);
    // Fills with the brush (whatever its style), right and bottom excluded; no outline.
    void FillRect(double left, double top, double right, double bottom);
    // A 1 pixel outline in the brush's colour, right and bottom excluded.
    void FrameRect(double left, double top, double right, double bottom);
    // The ellipse inscribed in the rectangle: outline with the pen, inside with the brush.
    void Ellipse(double left, double top, double right, double bottom);

    // Text with its top-left corner at (x, y) in the font's colour, the brush behind it when the
    // brush is solid; the current position becomes (x + text width, y).
    void TextOut(double x, double y, const QString& text);
    QSize TextExtent(const QString& text) const;
    // The text laid out in the font (valid until the next call); the last few thousand are
    // kept, so that labels drawn again are not laid out again.
    const LaidOutText& LaidOut(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).width(); }
    int TextHeight(const QString& text) const { return TextExtent(text).height(); }

    // A picture with its top-left corner at (x, y), or stretched over the rectangle (nearest
    // pixel, no smoothing, as StretchBlt).
    void Draw(double x, double y, const QImage& picture);
    void StretchDraw(double left, double top, double right, double bottom, const QImage& picture);

    // One pixel as 0x00BBGGRR; 0xFFFFFFFF (CLR_INVALID) outside the image or without one.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t color);

    // Keeps one painter open on the image for its lifetime, so that thousands of LineTo calls
    // do not each start a painter; with a clip, nothing outside it is painted (the pixels inside
    // are those a painting without clip gives). The image must not be resized or replaced
    // meanwhile. Nothing while the canvas records.
    class Batch {
      public:
        explicit Batch(Canvas& canvas, const QRect& clip = QRect());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Canvas& canvas_;
        bool owner_;
    };

  private:
    friend class CanvasRecording;
    class Painting;  // the open painter of a Batch, or one for a single call

    void StrokeSegment(QPainter& painter, QPointF from, QPointF to) const;
    const QFontMetrics& Metrics() const;
    // The text's picture over the current brush.
    void PaintPicture(LaidOutText& laid) const;
    // Stroke of points known to lie within the rasteriser's reach.
    void StrokeWithinReach(std::span<const QPointF> points);
    // TextOut of a text laid out before, without moving the current position.
    void PaintText(double x, double y, const QString& text, const LaidOutText& laid);

    QImage* image_ = nullptr;
    CanvasRecording* recording_ = nullptr;
    QPointF penPos_;
    std::unique_ptr<QPainter> batchPainter_;
    // The font and metrics of the last text measured: labels come by the thousand in one font.
    mutable std::optional<CanvasFont> metricsFont_;
    mutable QFont metricsBase_;  // the application's font it was made from
    mutable std::optional<QFont> qFont_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable QHash<QString, LaidOutText> laidOut_;  // in metricsFont_
    mutable qsizetype laidOutBytes_ = 0;           // of their pictures
};
