#include "app/mapview/Canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/mapview/CanvasRecording.h"
#include "app/ui/ColorRef.h"

namespace {

// How far beyond the image a point of a polyline handed to the painter whole may lie: the
// rasteriser's fixed-point coordinates hold this much, the picture's largest side.
constexpr double kReach = 32768.0;
// Texts laid out a canvas keeps: the labels of a few thousand waypoints, and their pictures.
constexpr qsizetype kLaidOutKept = 8192;
constexpr qsizetype kLaidOutBytes = qsizetype{8} << 20;

bool IsFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// InsideFrame has no Qt counterpart and is stroked as a plain solid line, centred on the outline
// like the others.
Qt::PenStyle QtPenStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return Qt::DashLine;
        case PenStyle::Dot:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case PenStyle::Clear:
            return Qt::NoPen;
        case PenStyle::Solid:
        case PenStyle::InsideFrame:
            break;
    }
    return Qt::SolidLine;
}

QBrush QtBrush(const CanvasBrush& brush) {
    if (brush.style == BrushStyle::Clear) return Qt::NoBrush;
    return QBrush(ColorFromRef(brush.color));
}

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
    // The segment is the set of points a + t * (dx, dy) for t from 0 to 1, and t0..t1 is the
    // stretch still inside. Each index of p and q stands for one side of the box, where a point is
    // inside while t * p <= q. From x = -10 to 10 with the left side at -4, p is -20 and q is -6,
    // so t is 0.3 and the new start lies at -10 + 0.3 * 20 = -4.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it. A segment of zero length passes here for all four sides, so a single point inside
        // the box is kept.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side, which can only raise t0; a
        // positive one means it leaves, which can only lower t1. Once the two would cross, no part
        // is left.
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Both ends are computed from the original start, and an end that is already inside keeps its
    // exact coordinates.
    const QPointF start = a;
    if (t1 < 1.0) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0.0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

// The part of a closed polygon on one side of a vertical (axis 0) or horizontal (axis 1) line.
QPolygonF ClipToHalfPlane(const QPolygonF& in, int axis, double bound, bool keepAbove) {
    auto coord = [axis](QPointF p) { return axis == 0 ? p.x() : p.y(); };
    auto inside = [&](QPointF p) { return keepAbove ? coord(p) >= bound : coord(p) <= bound; };
    QPolygonF out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF cur = in[i];
        // The point before the first one is the last one, so the closing edge is cut like the
        // others.
        const QPointF prev = in[(i + in.size() - 1) % in.size()];
        // One end is inside and the other is not, so their coordinates differ and the division
        // cannot be by zero. With the bound at 0, prev at -2 and cur at 6, t is 2 / 8 = 0.25. The
        // crossing point goes in before cur to keep the outline in order.
        if (inside(cur) != inside(prev)) {
            const double t = (bound - coord(prev)) / (coord(cur) - coord(prev));
            out << prev + (cur - prev) * t;
        }
        if (inside(cur)) out << cur;
    }
    return out;
}

// Cuts a closed polygon to the rectangle (Sutherland-Hodgman).
QPolygonF ClipPolygon(std::span<const QPointF> points, const QRectF& box) {
    // Each pass works on the result of the one before; once a pass leaves nothing, the later ones
    // return an empty polygon too.
    QPolygonF shape(points.begin(), points.end());
    shape = ClipToHalfPlane(shape, 0, box.left(), true);
    shape = ClipToHalfPlane(shape, 0, box.right(), false);
    shape = ClipToHalfPlane(shape, 1, box.top(), true);
    shape = ClipToHalfPlane(shape, 1, box.bottom(), false);
    return shape;
}

// A rectangle from TRect-style edges, normalised; right and bottom excluded.
QRectF EdgeRect(double left, double top, double right, double bottom) {
    return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                  QPointF(std::max(left, right), std::max(top, bottom)));
}

// To be tested before EdgeRect: with a NaN, std::min and std::max give a result that depends on
// the order of their arguments.
bool FiniteEdges(double left, double top, double right, double bottom) {
    return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
           std::isfinite(bottom);
}

// Rectangles and pictures far outside the image are cut to a margin around it first, so the
// painter never meets coordinates its rasteriser cannot hold.
QRectF CutToArea(const QRectF& r, const QRectF& area) {
    return r.intersected(area);
}

}  // namespace

QPen QtPen(const CanvasPen& pen) {
    QPen q(ColorFromRef(pen.color));
    q.setStyle(QtPenStyle(pen.style));
    // A width of 1 or less, zero and negative included, takes the other branch, so no negative
    // width reaches Qt.
    if (pen.width > 1) {
        q.setWidth(pen.width);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    } else {
        q.setWidth(0);  // cosmetic: one pixel
        q.setCapStyle(Qt::FlatCap);
    }
    return q;
}

PenStyle PenStyleFromNumber(int32_t number) {
    // The test comes before the cast and relies on the styles being numbered without gaps up to
    // InsideFrame.
    if (number < 0 || number > static_cast<int32_t>(PenStyle::InsideFrame)) return PenStyle::Solid;
    return static_cast<PenStyle>(number);
}

int32_t CanvasFont::Size(int dpi) const {
    // The sign flips, so a character height gives positive points: -12 at 96 dpi is 12 * 72 / 96 =
    // 9 points, and a positive cell height gives a negative size.
    const int32_t h = height == 0 ? -12 : height;
    return static_cast<int32_t>(std::lround(-static_cast<double>(h) * 72.0 / dpi));
}

void CanvasFont::SetSize(int32_t points, int dpi) {
    // 10 points at 96 dpi are 13.33 pixels, stored as -13; Size turns that into 9.75 and rounds it
    // back to 10.
    height = -static_cast<int32_t>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

QFont CanvasFont::ToQFont() const {
    QFont f = QGuiApplication::font();
    if (!name.isEmpty()) f.setFamily(name);
    // A height of -12 gives 12 pixels, while a cell height of 20 gives 20 * 0.8 = 16. The result
    // is held at 1 or more because Qt does not accept a pixel size of zero.
    const int32_t h = height == 0 ? -12 : height;
    // A positive height includes the internal leading, which is about a fifth of the cell.
    const int pixels = h < 0 ? -h : std::max(1, static_cast<int>(std::lround(h * 0.8)));
    f.setPixelSize(std::max(1, pixels));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    // Without smoothing, glyph pixels take the text colour itself and no blended shades appear at
    // their edges.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The painter of an open Batch, or one of its own for a single call.
class Canvas::Painting {
  public:
    // An image takes one active painter at a time, so an open Batch must be used and not doubled.
    // With neither a Batch nor a usable image painter_ stays null, and the caller sees that
    // through operator bool.
    explicit Painting(const Canvas& canvas) {
        if (canvas.batchPainter_) {
            painter_ = canvas.batchPainter_.get();
        } else if (canvas.image_ && !canvas.image_->isNull()) {
            own_ = std::make_unique<QPainter>(canvas.image_);
            painter_ = own_.get();
        }
    }
    explicit operator bool() const { return painter_ && painter_->isActive(); }
    QPainter& operator*() const { return *painter_; }
    QPainter* operator->() const { return painter_; }

  private:
    std::unique_ptr<QPainter> own_;
    QPainter* painter_ = nullptr;
};

Canvas::Canvas(QImage* image) : image_(image) {}

Canvas::~Canvas() = default;

void Canvas::SetImage(QImage* image) {
    // Pen, brush, font and current position carry over to the new image.
    image_ = image;
}

int Canvas::Width() const {
    return image_ ? image_->width() : 0;
}

int Canvas::Height() const {
    return image_ ? image_->height() : 0;
}

void Canvas::MoveTo(double x, double y) {
    penPos_ = QPointF(x, y);
}

void Canvas::StrokeSegment(QPainter& painter, QPointF from, QPointF to) const {
    if (!IsFinite(from) || !IsFinite(to)) return;
    // The margin exceeds half the pen width, so the cap at a cut end stays off the image. A pen of
    // width 5 gives 7 pixels, of which the stroke reaches back 2.5.
    const double margin = std::max(2, Pen.width) + 2.0;
    const QRectF box(-margin, -margin, Width() + 2 * margin, Height() + 2 * margin);
    if (!ClipSegment(from, to, box)) return;
    // Whole pixel coordinates name pixels, so the line runs through pixel centres.
    painter.drawLine(from, to);
}

void Canvas::LineTo(double x, double y) {
    const QPointF to(x, y);
    if (recording_)
        recording_->AddLine(*this, penPos_, to);
    else if (Painting p{*this}) {
        p->setPen(QtPen(Pen));
        StrokeSegment(*p, penPos_, to);
    }
    penPos_ = to;
}

void Canvas::Polyline(std::span<const QPointF> points) {
    if (points.size() < 2) return;
    if (recording_) return recording_->AddPoints(CanvasRecording::Kind::Polyline, *this, points);
    Painting p{*this};
    if (!p) return;
    p->setPen(QtPen(Pen));
    for (size_t i = 1; i < points.size(); ++i) StrokeSegment(*p, points[i - 1], points[i]);
}

void Canvas::Stroke(std::span<const QPointF> points) {
    if (points.size() < 2) return;
    if (recording_) return recording_->AddPoints(CanvasRecording::Kind::Stroke, *this, points);
    const double left = -kReach, right = Width() + kReach;
    const double top = -kReach, bottom = Height() + kReach;
    // Not-a-number fails every comparison, so it is out of reach too.
    bool inside = true;
    for (const QPointF& p : points)
        inside &= p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    if (!inside) return Polyline(points);
    StrokeWithinReach(points);
}

void Canvas::StrokeWithinReach(std::span<const QPointF> points) {
    if (points.size() < 2) return;
    if (Pen.style != PenStyle::Solid) return Polyline(points);
    Painting p{*this};
    if (!p) return;
    p->setPen(QtPen(Pen));
    p->drawPolyline(points.data(), static_cast<int>(points.size()));
}

void Canvas::Polygon(std::span<const QPointF> points) {
    if (points.empty()) return;
    if (recording_) return recording_->AddPoints(CanvasRecording::Kind::Polygon, *this, points);
    if (!std::all_of(points.begin(), points.end(), IsFinite)) return;
    Painting p{*this};
    if (!p) return;
    // Cut to a margin around the image: the cut edges lie outside it, so they never show.
    const double margin = std::max(2, Pen.width) + 2.0;
    const QRectF box(-margin, -margin, Width() + 2 * margin, Height() + 2 * margin);
    const QPolygonF shape = ClipPolygon(points, box);
    if (shape.isEmpty() || !std::all_of(shape.begin(), shape.end(), IsFinite)) return;
    p->setPen(QtPen(Pen));
    p->setBrush(QtBrush(Brush));
    p->drawPolygon(shape);
}

void Canvas::Rectangle(double left, double top, double right, double bottom) {
    if (recording_)
        return recording_->AddBox(CanvasRecording::Kind::Rectangle, *this, left, top, right,
                                  bottom);
    if (!FiniteEdges(left, top, right, bottom)) return;
    Painting p{*this};
    if (!p) return;
    const QRectF r = EdgeRect(left, top, right, bottom);
    const double margin = std::max(2, Pen.width) + 2.0;
    const QRectF area(-margin, -margin, Width() + 2 * margin, Height() + 2 * margin);
    const QRectF cut = CutToArea(r, area);
    if (cut.isEmpty()) return;
    if (Brush.style == BrushStyle::Solid) p->fillRect(cut, ColorFromRef(Brush.color));
    if (Pen.style == PenStyle::Clear) return;
    p->setPen(QtPen(Pen));
    p->setBrush(Qt::NoBrush);
    // The outline runs on the outermost pixels; an edge cut away by the margin lies off the image.
    p->drawRect(cut.adjusted(0.5, 0.5, -0.5, -0.5));
}

void Canvas::FillRect(double left, double top, double right, double bottom) {
    if (recording_)
        return recording_->AddBox(CanvasRecording::Kind::FillRect, *this, left, top, right, bottom);
    if (!FiniteEdges(left, top, right, bottom)) return;
    Painting p{*this};
    if (!p) return;
    const QRectF cut =
        CutToArea(EdgeRect(left, top, right, bottom), QRectF(0, 0, Width(), Height()));
    if (!cut.isEmpty()) p->fillRect(cut, ColorFromRef(Brush.color));
}

void Canvas::FrameRect(double left, double top, double right, double bottom) {
    if (!FiniteEdges(left, top, right, bottom)) return;
    const QRectF r = EdgeRect(left, top, right, bottom);
    // Less than one pixel across leaves no room for a band. At exactly one pixel, opposite bands
    // coincide and simply paint the same pixels twice.
    if (r.width() < 1 || r.height() < 1) return;
    // Four one-pixel bands, each cut to the image by FillRect.
    FillRect(r.left(), r.top(), r.right(), r.top() + 1);
    FillRect(r.left(), r.bottom() - 1, r.right(), r.bottom());
    FillRect(r.left(), r.top(), r.left() + 1, r.bottom());
    FillRect(r.right() - 1, r.top(), r.right(), r.bottom());
}

void Canvas::Ellipse(double left, double top, double right, double bottom) {
    if (recording_)
        return recording_->AddBox(CanvasRecording::Kind::Ellipse, *this, left, top, right, bottom);
    if (!FiniteEdges(left, top, right, bottom)) return;
    const QRectF r = EdgeRect(left, top, right, bottom);
    const double limit = 4.0 * (std::max(Width(), Height()) + 16);
    // An ellipse larger than this around the image is not drawn: it could only show as an arc.
    if (!QRectF(-limit, -limit, 2 * limit, 2 * limit).contains(r)) return;
    Painting p{*this};
    if (!p) return;
    p->setPen(QtPen(Pen));
    p->setBrush(QtBrush(Brush));
    p->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

const QFontMetrics& Canvas::Metrics() const {
    if (metricsFont_ != Font || metricsBase_ != QGuiApplication::font()) {
        metricsFont_ = Font;
        metricsBase_ = QGuiApplication::font();
        qFont_ = Font.ToQFont();
        metrics_.emplace(*qFont_);
        laidOut_.clear();
        laidOutBytes_ = 0;
    }
    return *metrics_;
}

QSize Canvas::TextExtent(const QString& text) const {
    const QFontMetrics& metrics = Metrics();
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

const LaidOutText& Canvas::LaidOut(const QString& text) const {
    const QFontMetrics& metrics = Metrics();
    if (const auto known = laidOut_.find(text); known != laidOut_.end()) {
        if (!known->asGiven && !(known->pictureBrush == Brush)) {
            laidOutBytes_ -= known->picture.sizeInBytes();
            PaintPicture(*known);
            laidOutBytes_ += known->picture.sizeInBytes();
        }
        return *known;
    }
    if (laidOut_.size() >= kLaidOutKept || laidOutBytes_ > kLaidOutBytes) {
        laidOut_.clear();
        laidOutBytes_ = 0;
    }
    LaidOutText laid;
    laid.extent = QSize(metrics.horizontalAdvance(text), metrics.height());
    // A line break or tab would be laid out otherwise than a painter paints it on one line.
    laid.asGiven =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (!laid.asGiven) {
        QTextLayout layout(text, *qFont_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        // The baseline where TextOut puts it: the font's ascent below the top.
        if (line.isValid()) line.setPosition(QPointF(0, metrics.ascent() - line.ascent()));
        laid.glyphs = layout.glyphRuns();
        PaintPicture(laid);
        laidOutBytes_ += laid.picture.sizeInBytes();
    }
    return *laidOut_.insert(text, std::move(laid));
}

void Canvas::PaintPicture(LaidOutText& laid) const {
    const QRectF box(QPointF(0, 0), laid.extent);
    QRectF covered = box;
    for (const QGlyphRun& run : laid.glyphs) covered |= run.boundingRect();
    // A pixel more around what the glyphs' metrics say, for their rounding.
    const QRect area = covered.toAlignedRect().adjusted(-2, -2, 2, 2);
    laid.picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    laid.pictureOffset = area.topLeft();
    laid.pictureBrush = Brush;
    if (laid.picture.isNull()) return;
    laid.picture.fill(Qt::transparent);
    QPainter p(&laid.picture);
    p.translate(-area.topLeft());
    if (Brush.style == BrushStyle::Solid) p.fillRect(box, ColorFromRef(Brush.color));
    p.setPen(ColorFromRef(Font.color));
    for (const QGlyphRun& run : laid.glyphs) p.drawGlyphRun(QPointF(0, 0), run);
}

void Canvas::PaintText(double x, double y, const QString& text, const LaidOutText& laid) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const QRectF box(x, y, laid.extent.width(), laid.extent.height());
    if (!box.intersects(QRectF(0, 0, Width(), Height()))) return;
    Painting p{*this};
    if (!p) return;
    if (!laid.picture.isNull() && laid.pictureBrush == Brush && x == std::trunc(x) &&
        y == std::trunc(y)) {
        // The text as painted before, at a whole pixel, where glyphs fall alike.
        p->drawImage(QPointF(x, y) + laid.pictureOffset, laid.picture);
        return;
    }
    if (Brush.style == BrushStyle::Solid) p->fillRect(box, ColorFromRef(Brush.color));
    p->setPen(ColorFromRef(Font.color));
    if (laid.asGiven) {
        const int ascent = Metrics().ascent();
        p->setFont(*qFont_);
        p->drawText(QPointF(x, y + ascent), text);
        return;
    }
    // The glyphs the painter would have found for the text, without finding them again.
    for (const QGlyphRun& run : laid.glyphs) p->drawGlyphRun(QPointF(x, y), run);
}

void Canvas::TextOut(double x, double y, const QString& text) {
    const LaidOutText& laid = LaidOut(text);
    if (recording_)
        recording_->AddText(*this, x, y, text, laid);
    else
        PaintText(x, y, text, laid);
    penPos_ = QPointF(x + laid.extent.width(), y);
}

void Canvas::Draw(double x, double y, const QImage& picture) {
    StretchDraw(x, y, x + picture.width(), y + picture.height(), picture);
}

void Canvas::StretchDraw(double left, double top, double right, double bottom,
                         const QImage& picture) {
    if (picture.isNull()) return;
    if (recording_) return recording_->AddPicture(*this, left, top, right, bottom, picture);
    if (!FiniteEdges(left, top, right, bottom)) return;
    const QRectF target = EdgeRect(left, top, right, bottom);
    const QRectF shown = target.intersected(QRectF(0, 0, Width(), Height()));
    if (shown.isEmpty()) return;
    Painting p{*this};
    if (!p) return;
    // Only the part that lands on the image is handed over, in the picture's own pixels.
    const double sx = picture.width() / target.width();
    const double sy = picture.height() / target.height();
    const QRectF source((shown.left() - target.left()) * sx, (shown.top() - target.top()) * sy,
                        shown.width() * sx, shown.height() * sy);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(shown, picture, source);
}

uint32_t Canvas::Pixel(int x, int y) const {
    // The invalid value differs from white, which is 0x00FFFFFF.
    if (!image_ || !image_->valid(x, y)) return 0xFFFFFFFF;
    return RefFromColor(image_->pixelColor(x, y));
}

void Canvas::SetPixel(int x, int y, uint32_t color) {
    if (recording_) return recording_->AddPixel(*this, x, y, color);
    if (!image_ || !image_->valid(x, y)) return;
    // With a Batch open the painter owns the pixels; go through it.
    if (batchPainter_)
        batchPainter_->fillRect(QRect(x, y, 1, 1), ColorFromRef(color));
    else
        image_->setPixelColor(x, y, ColorFromRef(color));
}

Canvas::Batch::Batch(Canvas& canvas, const QRect& clip) : canvas_(canvas), owner_(false) {
    if (canvas_.recording_ || canvas_.batchPainter_ || !canvas_.image_ || canvas_.image_->isNull())
        return;
    canvas_.batchPainter_ = std::make_unique<QPainter>(canvas_.image_);
    if (!clip.isNull()) canvas_.batchPainter_->setClipRect(clip);
    owner_ = true;
}

Canvas::Batch::~Batch() {
    // Ends the painting on the image, which may be resized or replaced from here on.
    if (owner_) canvas_.batchPainter_.reset();
}
