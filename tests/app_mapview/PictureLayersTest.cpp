// The map window's picture in layers: painted part by part, in any order and with drawing added
// in between, it is the picture a canvas paints whole; it keeps only so many tiles, never the
// pinned one; a new base shows under the same drawing.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <functional>
#include <vector>

#include "app/mapview/Canvas.h"
#include "app/mapview/MapPicture.h"

namespace {

// A base of flat bands, so that a misplaced pixel shows.
QImage Bands(int width, int height) {
    QImage base(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            base.setPixel(x, y, qRgb(120 + (x / 97) % 5 * 20, 140 + (y / 61) % 4 * 25, 160));
    return base;
}

// Drawing that crosses every tile edge: long lines to far outside, a dense walk, legs out of
// reach, wide and dotted lines, labels, boxes, a polygon and single pixels.
void Draw(Canvas& canvas, uint32_t seed) {
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    const double w = canvas.Width(), h = canvas.Height();
    canvas.Pen = CanvasPen{0x0000FF, 1, PenStyle::Solid};
    for (int i = 0; i < 40; ++i) {
        canvas.MoveTo(next() * 3 * w - w, next() * 3 * h - h);
        canvas.LineTo(next() * 3 * w - w, next() * 3 * h - h);
    }
    std::vector<QPointF> walk;
    QPointF p(w / 2, h / 2);
    for (int i = 0; i < 20000; ++i) {
        p += QPointF(std::trunc(next() * 13 - 6), std::trunc(next() * 13 - 6));
        p = QPointF(std::clamp(p.x(), -20.0, w + 20), std::clamp(p.y(), -20.0, h + 20));
        walk.push_back(p);
        if (walk.size() == 900) {
            canvas.Pen.color = 0x00FF00 + static_cast<uint32_t>(walk.size() + i) % 200;
            canvas.Stroke(walk);
            walk.erase(walk.begin(), walk.end() - 1);
        }
    }
    // Legs out of the rasteriser's reach and with a point that is not a number.
    canvas.Pen = CanvasPen{0x00FFFF, 1, PenStyle::Solid};
    const std::vector<QPointF> far = {{w * 0.1, h * 0.2}, {1e6, h * 0.3}, {w * 0.7, h * 0.9}};
    canvas.Stroke(far);
    const std::vector<QPointF> broken = {{w * 0.3, h * 0.3}, {std::nan(""), 5}, {w * 0.6, h * 0.2}};
    canvas.Stroke(broken);
    canvas.Pen = CanvasPen{0xFF00FF, 4, PenStyle::Solid};
    std::vector<QPointF> route;
    for (int i = 0; i < 30; ++i) route.emplace_back(std::trunc(next() * w), std::trunc(next() * h));
    canvas.Polyline(route);
    canvas.Pen = CanvasPen{0x808080, 1, PenStyle::Dot};
    for (int i = 0; i < 10; ++i) {
        canvas.MoveTo(std::trunc(next() * w), 0);
        canvas.LineTo(std::trunc(next() * w), h);
    }
    for (int i = 0; i < 300; ++i) {
        const double x = std::trunc(next() * w), y = std::trunc(next() * h);
        canvas.Brush.color = 0xFF0000;
        canvas.FillRect(x - 4, y - 4, x + 4, y + 4);
        canvas.Brush.color = i % 3 ? 0xFFFFFF : 0x00FFFF;
        canvas.Brush.style = i % 7 ? BrushStyle::Solid : BrushStyle::Clear;
        canvas.TextOut(x + 4, y - 4, QStringLiteral("WP%1 地図").arg(i));
        canvas.Brush.style = BrushStyle::Solid;
    }
    canvas.Pen = CanvasPen{0x000000, 2, PenStyle::Solid};
    canvas.Brush.color = 0x80FF80;
    const std::vector<QPointF> shape = {
        {w * 0.2, h * 0.1}, {w * 0.9, h * 0.4}, {w * 0.3, h * 0.95}};
    canvas.Polygon(shape);
    canvas.Rectangle(w * 0.45, h * 0.45, w * 0.55, h * 0.6);
    for (int i = 0; i < 50; ++i)
        canvas.SetPixel(static_cast<int>(next() * w), static_cast<int>(next() * h), 0x123456);
}

// The same calls painted whole onto a copy of the base.
QImage PaintedWhole(const QImage& base, const std::function<void(Canvas&)>& draw) {
    QImage whole = base.copy();
    Canvas canvas(&whole);
    draw(canvas);
    return whole;
}

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

TEST(MapPicture, PaintedPartByPartItIsThePicturePaintedWhole) {
    // Three tiles across and four down, the last ones cut.
    const QImage base = Bands(2500, 900);
    MapPicture picture;
    picture.Base() = base;
    picture.Restart();
    // Some of it shown while it is drawn, more drawn later, parts looked at in between.
    picture.Show(QRect(900, 200, 700, 300));
    Draw(*picture.GetCanvas(), 1);
    picture.Prepare(QRect(0, 0, 300, 200));
    picture.Prepare(QRect(2300, 700, 200, 200));
    Draw(*picture.GetCanvas(), 2);
    QImage shown(500, 400, QImage::Format_RGB32);
    {
        QPainter painter(&shown);
        painter.translate(-1800, -400);
        picture.Paint(painter, QRect(1800, 400, 500, 400));
    }
    const QImage whole = PaintedWhole(base, [](Canvas& c) {
        Draw(c, 1);
        Draw(c, 2);
    });
    EXPECT_EQ(Differing(picture.Composed(), whole), 0);
    EXPECT_EQ(Differing(shown, whole.copy(1800, 400, 500, 400)), 0);
}

TEST(MapPicture, ANewBaseShowsUnderTheSameDrawing) {
    MapPicture picture;
    picture.Base() = Bands(1300, 600);
    picture.Restart();
    picture.Show(QRect(0, 0, 1300, 600));
    Draw(*picture.GetCanvas(), 3);
    QImage other = Bands(1300, 600).mirrored(true, false);
    picture.Base() = other;
    EXPECT_EQ(Differing(picture.Composed(), PaintedWhole(other, [](Canvas& c) { Draw(c, 3); })), 0);
    // Restarted, the picture is the base alone, and no copy of it.
    picture.Restart();
    EXPECT_EQ(picture.Composed().constBits(), other.constBits());
}

TEST(MapPicture, KeepsOnlySoManyTilesAndNeverThePinnedOne) {
    // Twelve tiles across and twelve down: 144 tiles of 1 MiB, more than the budget.
    const int w = 12 * MapPicture::kTileWidth, h = 12 * MapPicture::kTileHeight;
    MapPicture picture;
    picture.Base() = QImage(w, h, QImage::Format_RGB32);
    picture.Base().fill(Qt::white);
    picture.Restart();
    Canvas& canvas = *picture.GetCanvas();
    canvas.Pen.color = 0x0000FF;
    canvas.MoveTo(0, 0);
    canvas.LineTo(w, h);
    // Something put straight onto the painted pixels, as the position mark is.
    const QRect mark(100, 100, 31, 31);
    picture.Prepare(mark);
    picture.Painted()->setPixel(110, 110, qRgb(1, 2, 3));
    picture.Pin(mark);
    const int budget = static_cast<int>(MapPicture::kPaintedBudget >> 20);
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 12; ++column) {
            picture.Prepare(
                QRect(column * MapPicture::kTileWidth, row * MapPicture::kTileHeight, 10, 10));
            ASSERT_LE(picture.PaintedTiles(), budget) << row << "," << column;
        }
    EXPECT_EQ(picture.Composed().pixel(110, 110), qRgb(1, 2, 3));
    // Tiles given back are painted again when looked at: the line runs on across them.
    const QImage composed = picture.Composed();
    for (int x = 400; x < w; x += 1000) {
        const int y = x * h / w;
        bool red = false;
        for (int dy = -1; dy <= 1; ++dy) red |= composed.pixel(x, y + dy) == qRgb(255, 0, 0);
        EXPECT_TRUE(red) << x << "," << y;
    }
}
