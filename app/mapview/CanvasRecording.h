// CanvasRecording: the drawing calls of a Canvas kept to be painted later (Canvas::Record), as
// often as needed and part by part. Each call keeps the pen, brush and font it was made with and
// is painted by the canvas's own code, so a recording painted onto an image of the size it was
// made for gives the very pixels the calls would have painted there at once.
//
// Points are kept as pairs of 16-bit numbers where they are whole numbers in that range (the
// pixels of a picture, a track's points among them), else as given. Texts keep their glyphs.
// Painted with a clip, a call that cannot reach into it is passed over: each call keeps the box
// its pixels lie in.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/mapview/Canvas.h"

class CanvasRecording {
  public:
    size_t Size() const { return steps_.size(); }
    bool Empty() const { return steps_.empty(); }
    // Whether the first call fills a picture of this size whole with an opaque brush, so that
    // nothing under the recording shows.
    bool CoversWhole(QSize size) const;
    void Clear();
    // Room for this many points more, so that a large drawing is kept without copies on the way.
    void ReservePoints(size_t count) { compact_.reserve(compact_.size() + 2 * count); }
    // Paints the calls [from, to) onto `onto` (which must not record itself), through its open
    // Batch when it has one; with a clip (the Batch's), only the calls that reach into it.
    void Replay(Canvas& onto, size_t from, size_t to, const QRect& clip = QRect()) const;
    // While `onto` is set, every call is also painted onto it within `clip` as it is kept, as
    // Replay would paint it there.
    void PaintAlong(Canvas* onto, const QRect& clip = QRect()) {
        along_ = onto;
        alongClip_ = clip;
    }

  private:
    friend class Canvas;
    enum class Kind : uint8_t {
        Line,
        Polyline,
        Stroke,
        Polygon,
        Rectangle,
        FillRect,
        Ellipse,
        Text,
        Picture,
        Pixel,
    };
    struct Step {
        Kind kind;
        bool compact = false;  // the points lie in compact_, else in wide_
        CanvasPen pen;
        CanvasBrush brush;
        double a = 0, b = 0, c = 0, d = 0;  // a line's ends, a box's edges, a text's corner
        uint32_t first = 0;                 // the first point, or the text or picture
        uint32_t count = 0;                 // the points, or the text's font
        QRectF reach;  // where its pixels may lie; empty when not known (it is always painted)
    };

    void AddLine(const Canvas& from, QPointF start, QPointF end);
    void AddPoints(Kind kind, const Canvas& from, std::span<const QPointF> points);
    void AddBox(Kind kind, const Canvas& from, double left, double top, double right,
                double bottom);
    void AddText(const Canvas& from, double x, double y, const QString& text,
                 const LaidOutText& laid);
    void AddPicture(const Canvas& from, double left, double top, double right, double bottom,
                    const QImage& picture);
    void AddPixel(const Canvas& from, int x, int y, uint32_t color);
    Step& Add(Kind kind, const Canvas& from);
    void PaintNewest() {
        if (along_) Replay(*along_, steps_.size() - 1, steps_.size(), alongClip_);
    }
    std::span<const QPointF> PointsOf(const Step& step, std::vector<QPointF>& scratch) const;

    std::vector<Step> steps_;
    std::vector<int16_t> compact_;  // x, y, x, y, ...
    std::vector<QPointF> wide_;
    std::vector<QString> texts_;
    std::vector<LaidOutText> laid_;  // by text
    std::vector<CanvasFont> fonts_;
    std::vector<QImage> pictures_;
    Canvas* along_ = nullptr;
    QRect alongClip_;
};
