#include "app/mapview/CanvasRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// How far beyond its geometry a call of this pen may paint: half the width, round ends, and
// the pixel a line's end rounds to.
double PenMargin(const CanvasPen& pen) {
    return std::max(2, pen.width) + 2.0;
}

// The box of two corners widened by a margin; empty when a value is not finite, so that the
// call is always painted.
QRectF Reach(double left, double top, double right, double bottom, double margin) {
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return QRectF();
    return QRectF(QPointF(std::min(left, right) - margin, std::min(top, bottom) - margin),
                  QPointF(std::max(left, right) + margin, std::max(top, bottom) + margin));
}

}  // namespace

void CanvasRecording::Clear() {
    steps_.clear();
    compact_.clear();
    wide_.clear();
    texts_.clear();
    laid_.clear();
    fonts_.clear();
    pictures_.clear();
}

bool CanvasRecording::CoversWhole(QSize size) const {
    if (steps_.empty()) return false;
    const Step& s = steps_.front();
    return s.kind == Kind::FillRect && s.a <= 0 && s.b <= 0 && s.c >= size.width() &&
           s.d >= size.height();
}

CanvasRecording::Step& CanvasRecording::Add(Kind kind, const Canvas& from) {
    Step& step = steps_.emplace_back();
    step.kind = kind;
    step.pen = from.Pen;
    step.brush = from.Brush;
    return step;
}

void CanvasRecording::AddLine(const Canvas& from, QPointF start, QPointF end) {
    Step& step = Add(Kind::Line, from);
    step.a = start.x();
    step.b = start.y();
    step.c = end.x();
    step.d = end.y();
    step.reach = Reach(step.a, step.b, step.c, step.d, PenMargin(step.pen));
    PaintNewest();
}

void CanvasRecording::AddPoints(Kind kind, const Canvas& from, std::span<const QPointF> points) {
    Step& step = Add(kind, from);
    step.count = static_cast<uint32_t>(points.size());
    // Kept compact while every coordinate is a whole number in 16 bits (a number that is not
    // one fails the comparisons), and the box taken on the way.
    constexpr double lo = std::numeric_limits<int16_t>::min();
    constexpr double hi = std::numeric_limits<int16_t>::max();
    const size_t at = compact_.size();
    compact_.resize(at + 2 * points.size());
    int16_t* const out = compact_.data() + at;
    // Without branches, so that the loop runs over many points at once.
    bool compact = true;
    int left = INT16_MAX, right = INT16_MIN, top = INT16_MAX, bottom = INT16_MIN;
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].x(), y = points[i].y();
        const bool inside = (x >= lo) & (x <= hi) & (y >= lo) & (y <= hi);
        const int xi = static_cast<int>(inside ? x : 0.0), yi = static_cast<int>(inside ? y : 0.0);
        compact &= inside & (xi == x) & (yi == y);
        out[2 * i] = static_cast<int16_t>(xi);
        out[2 * i + 1] = static_cast<int16_t>(yi);
        left = std::min(left, xi);
        right = std::max(right, xi);
        top = std::min(top, yi);
        bottom = std::max(bottom, yi);
    }
    step.compact = compact;
    if (compact) {
        step.first = static_cast<uint32_t>(at / 2);
        step.reach = Reach(left, top, right, bottom, PenMargin(step.pen));
    } else {
        // Points far out or not numbers: the call is always painted.
        compact_.resize(at);
        step.first = static_cast<uint32_t>(wide_.size());
        wide_.insert(wide_.end(), points.begin(), points.end());
    }
    if (!along_ || (!step.reach.isEmpty() && !alongClip_.isNull() &&
                    !step.reach.intersects(QRectF(alongClip_))))
        return;
    // Painted from the points as given, which are the ones kept.
    along_->Pen = step.pen;
    along_->Brush = step.brush;
    if (kind == Kind::Polyline)
        along_->Polyline(points);
    else if (kind == Kind::Stroke && compact)
        along_->StrokeWithinReach(points);  // as Replay paints it
    else if (kind == Kind::Stroke)
        along_->Stroke(points);
    else
        along_->Polygon(points);
}

void CanvasRecording::AddBox(Kind kind, const Canvas& from, double left, double top, double right,
                             double bottom) {
    Step& step = Add(kind, from);
    step.a = left;
    step.b = top;
    step.c = right;
    step.d = bottom;
    step.reach = Reach(left, top, right, bottom, PenMargin(step.pen));
    PaintNewest();
}

void CanvasRecording::AddText(const Canvas& from, double x, double y, const QString& text,
                              const LaidOutText& laid) {
    // Labels come by the thousand in one font: each new font is kept once.
    if (fonts_.empty() || !(fonts_.back() == from.Font)) fonts_.push_back(from.Font);
    Step& step = Add(Kind::Text, from);
    step.a = x;
    step.b = y;
    step.first = static_cast<uint32_t>(texts_.size());
    step.count = static_cast<uint32_t>(fonts_.size() - 1);
    // Glyphs may stand out of the text's box (accents, slanted letters): a line's height around.
    const double h = laid.extent.height();
    step.reach = Reach(x, y, x + laid.extent.width(), y + h, h + 2);
    texts_.push_back(text);
    laid_.push_back(laid);
    PaintNewest();
}

void CanvasRecording::AddPicture(const Canvas& from, double left, double top, double right,
                                 double bottom, const QImage& picture) {
    Step& step = Add(Kind::Picture, from);
    step.a = left;
    step.b = top;
    step.c = right;
    step.d = bottom;
    step.first = static_cast<uint32_t>(pictures_.size());
    step.reach = Reach(left, top, right, bottom, 1);
    pictures_.push_back(picture);
    PaintNewest();
}

void CanvasRecording::AddPixel(const Canvas& from, int x, int y, uint32_t color) {
    Step& step = Add(Kind::Pixel, from);
    step.a = x;
    step.b = y;
    step.brush.color = color;
    step.reach = Reach(x, y, x, y, 1);
    PaintNewest();
}

std::span<const QPointF> CanvasRecording::PointsOf(const Step& step,
                                                   std::vector<QPointF>& scratch) const {
    if (!step.compact) return std::span(wide_).subspan(step.first, step.count);
    scratch.resize(step.count);
    const int16_t* in = compact_.data() + 2 * size_t{step.first};
    for (QPointF& p : scratch) {
        p.rx() = in[0];
        p.ry() = in[1];
        in += 2;
    }
    return scratch;
}

void CanvasRecording::Replay(Canvas& onto, size_t from, size_t to, const QRect& clip) const {
    std::vector<QPointF> scratch;
    const QRectF area = clip.isNull() ? QRectF() : QRectF(clip);
    to = std::min(to, steps_.size());
    for (size_t i = from; i < to; ++i) {
        const Step& s = steps_[i];
        if (!area.isNull() && !s.reach.isEmpty() && !s.reach.intersects(area)) continue;
        onto.Pen = s.pen;
        onto.Brush = s.brush;
        switch (s.kind) {
            case Kind::Line:
                onto.MoveTo(s.a, s.b);
                onto.LineTo(s.c, s.d);
                break;
            case Kind::Polyline:
                onto.Polyline(PointsOf(s, scratch));
                break;
            case Kind::Stroke:
                // 16-bit points lie within the rasteriser's reach of any picture.
                if (s.compact)
                    onto.StrokeWithinReach(PointsOf(s, scratch));
                else
                    onto.Stroke(PointsOf(s, scratch));
                break;
            case Kind::Polygon:
                onto.Polygon(PointsOf(s, scratch));
                break;
            case Kind::Rectangle:
                onto.Rectangle(s.a, s.b, s.c, s.d);
                break;
            case Kind::FillRect:
                onto.FillRect(s.a, s.b, s.c, s.d);
                break;
            case Kind::Ellipse:
                onto.Ellipse(s.a, s.b, s.c, s.d);
                break;
            case Kind::Text:
                onto.Font = fonts_[s.count];
                onto.PaintText(s.a, s.b, texts_[s.first], laid_[s.first]);
                break;
            case Kind::Picture:
                onto.StretchDraw(s.a, s.b, s.c, s.d, pictures_[s.first]);
                break;
            case Kind::Pixel:
                onto.SetPixel(static_cast<int>(s.a), static_cast<int>(s.b), s.brush.color);
                break;
        }
    }
}
