// The canvas: pen, brush, font and current position, and the pixels each primitive decides.
#include <gtest/gtest.h>

#include <QPointF>
#include <limits>
#include <vector>

#include "app/mapview/Canvas.h"

namespace {

// Draws with a Canvas on a white picture of 200 x 100 pixels and reads pixels back, which fixes
// the exact edges of every primitive tested. Colours hold red in the low byte and blue in the high
// one, so blue is 0xFF0000. A test sets the pen, brush or font, draws, then probes single pixels
// or counts a colour. The tools and the current position stay on the canvas between calls, so the
// order of calls matters; refilling the picture clears the pixels only.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;

class CanvasTest : public ::testing::Test {
  protected:
    // A new QImage has undefined pixels, so it must be filled before anything is counted.
    CanvasTest() { picture.fill(Qt::white); }
    // Pixels of one colour within a row, from x0 up to x1 excluded.
    int CountInRow(int y, int x0, int x1, uint32_t colour) const {
        int n = 0;
        // Each comparison adds 0 or 1. Pixels outside the picture read as 0xFFFFFFFF, which equals
        // none of the colours above.
        for (int x = x0; x < x1; ++x) n += canvas.Pixel(x, y) == colour;
        return n;
    }
    int CountAll(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y) n += CountInRow(y, 0, picture.width(), colour);
        return n;
    }

    QImage picture{200, 100, QImage::Format_RGB32};
    // The canvas keeps drawing on this picture, so the picture is declared first and destroyed
    // last.
    Canvas canvas{&picture};
};

}  // namespace

TEST_F(CanvasTest, StartsAsAVclCanvas) {
    EXPECT_EQ(canvas.Pen.color, kBlack);
    EXPECT_EQ(canvas.Pen.width, 1);
    EXPECT_EQ(canvas.Pen.style, PenStyle::Solid);
    EXPECT_EQ(canvas.Brush.color, kWhite);
    EXPECT_EQ(canvas.Brush.style, BrushStyle::Solid);
    EXPECT_EQ(canvas.PenPos(), QPointF(0, 0));
}

TEST_F(CanvasTest, LineToDrawsFromTheCurrentPositionAndExcludesTheEnd) {
    canvas.MoveTo(10, 20);
    canvas.LineTo(30, 20);
    EXPECT_EQ(canvas.PenPos(), QPointF(30, 20));
    // Pixels 10 to 29 make 20; the end point 30 is left for a following line to draw.
    EXPECT_EQ(CountInRow(20, 0, 200, kBlack), 20);
    EXPECT_EQ(canvas.Pixel(10, 20), kBlack);
    EXPECT_EQ(canvas.Pixel(29, 20), kBlack);
    EXPECT_EQ(canvas.Pixel(30, 20), kWhite);
    EXPECT_EQ(CountAll(kBlack), 20);
}

TEST_F(CanvasTest, ALineFarOutsideKeepsItsDirection) {
    // Past 16 bits: 70000 would wrap to 4464 and -70000 to -4464.
    canvas.Pen.color = kBlue;
    canvas.MoveTo(-70000, 50);
    canvas.LineTo(70000, 50);
    // The line crosses the full width, so all 200 pixels of row 50 are set, and the next check
    // shows that no other row was touched.
    EXPECT_EQ(CountInRow(50, 0, 200, kBlue), 200);
    EXPECT_EQ(CountAll(kBlue), 200);
    // A line from inside to far below right leaves by the right path: through (100, 50)
    // toward (2000100, 1000050), one pixel down for every two across.
    picture.fill(Qt::white);
    canvas.MoveTo(0, 0);
    canvas.LineTo(2000000, 1000000);
    // With a slope of one half, x = 100 falls on row 50 and x = 198 on row 99, where the line
    // leaves the picture.
    EXPECT_EQ(canvas.Pixel(100, 50), kBlue);
    EXPECT_EQ(canvas.Pixel(198, 99), kBlue);
    EXPECT_EQ(canvas.Pixel(0, 99), kWhite);
    EXPECT_EQ(canvas.Pixel(199, 0), kWhite);
    // Lines wholly outside, or through points that are no numbers, draw nothing.
    picture.fill(Qt::white);
    canvas.MoveTo(-1e300, -5);
    canvas.LineTo(1e300, -5);
    // The position becomes NaN here, so the next line has no valid start and draws nothing either.
    // It still moves the position to (50, 10), which is why the last line draws the ten pixels 50
    // to 59.
    canvas.LineTo(std::numeric_limits<double>::quiet_NaN(), 10);
    canvas.LineTo(50, 10);
    EXPECT_EQ(CountAll(kBlue), 0);
    canvas.LineTo(60, 10);
    EXPECT_EQ(CountAll(kBlue), 10);
}

TEST_F(CanvasTest, PolylineJoinsThePointsAndLeavesThePositionAlone) {
    canvas.MoveTo(1, 1);
    const std::vector<QPointF> points{{10, 10}, {50, 10}, {50, 60}};
    canvas.Polyline(points);
    EXPECT_EQ(canvas.PenPos(), QPointF(1, 1));
    EXPECT_EQ(canvas.Pixel(10, 10), kBlack);
    EXPECT_EQ(canvas.Pixel(50, 30), kBlack);
    // The horizontal part covers 10 to 49, which is 40 pixels; the vertical part starts at x = 50
    // and adds the 41st.
    EXPECT_EQ(CountInRow(10, 0, 200, kBlack), 41);
}

TEST_F(CanvasTest, PenStylesAndWidths) {
    EXPECT_EQ(PenStyleFromNumber(2), PenStyle::Dot);
    EXPECT_EQ(PenStyleFromNumber(5), PenStyle::Clear);
    // Numbers outside the known styles, negative ones included, fall back to a solid pen.
    EXPECT_EQ(PenStyleFromNumber(99), PenStyle::Solid);
    EXPECT_EQ(PenStyleFromNumber(-1), PenStyle::Solid);
    canvas.Pen.style = PenStyle::Dot;
    canvas.MoveTo(0, 10);
    canvas.LineTo(100, 10);
    const int dotted = CountInRow(10, 0, 100, kBlack);
    // The limits leave the exact dot pattern open and ask only for a clear share of both dots and
    // gaps.
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 80);
    canvas.Pen.style = PenStyle::Clear;
    // This line starts at (100, 10), where the dotted one ended, so (100, 50) lies on its path and
    // would be black with a visible pen.
    canvas.LineTo(100, 90);
    EXPECT_EQ(canvas.Pixel(100, 50), kWhite);
    canvas.Pen.style = PenStyle::Solid;
    canvas.Pen.width = 5;
    canvas.MoveTo(20, 50);
    canvas.LineTo(80, 50);
    // A width of 5 is centred on row 50: two rows above it and two below, 48 to 52.
    for (int y = 48; y <= 52; ++y) EXPECT_EQ(canvas.Pixel(50, y), kBlack) << y;
    EXPECT_EQ(canvas.Pixel(50, 55), kWhite);
}

TEST_F(CanvasTest, FillRectExcludesRightAndBottom) {
    canvas.Brush.color = kGreen;
    canvas.FillRect(96, 46, 104, 54);
    EXPECT_EQ(canvas.Pixel(96, 46), kGreen);
    EXPECT_EQ(canvas.Pixel(103, 53), kGreen);
    EXPECT_EQ(canvas.Pixel(104, 53), kWhite);
    EXPECT_EQ(canvas.Pixel(103, 54), kWhite);
    EXPECT_EQ(canvas.Pixel(95, 46), kWhite);
    // Columns 96 to 103 and rows 46 to 53 give 8 x 8 = 64 pixels.
    EXPECT_EQ(CountAll(kGreen), 64);
    // Far outside, reaching in, and turned round.
    canvas.FillRect(190, 90, 1e12, 1e12);
    // Only the 10 x 10 corner from (190, 90) lies on the picture, so 100 pixels join the 64.
    EXPECT_EQ(CountAll(kGreen), 64 + 100);
    // The corners are put in order first, so this covers 10 to 19 both ways and (20, 20) stays
    // white.
    canvas.FillRect(20, 20, 10, 10);
    EXPECT_EQ(canvas.Pixel(10, 10), kGreen);
    EXPECT_EQ(canvas.Pixel(20, 20), kWhite);
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    canvas.Brush.color = kGreen;
    canvas.Rectangle(10, 10, 20, 16);
    EXPECT_EQ(canvas.Pixel(10, 10), kBlack);
    EXPECT_EQ(canvas.Pixel(19, 15), kBlack);
    EXPECT_EQ(canvas.Pixel(20, 15), kWhite);
    EXPECT_EQ(canvas.Pixel(19, 16), kWhite);
    EXPECT_EQ(canvas.Pixel(15, 13), kGreen);
    // The box is 10 wide and 6 high: two full rows of 10, and two sides with the 4 rows between
    // them.
    EXPECT_EQ(CountAll(kBlack), 2 * 10 + 2 * 4);
    canvas.Brush.style = BrushStyle::Clear;
    canvas.Rectangle(30, 10, 40, 20);
    EXPECT_EQ(canvas.Pixel(35, 15), kWhite);
    EXPECT_EQ(canvas.Pixel(30, 15), kBlack);
}

TEST_F(CanvasTest, FrameRectAndEllipse) {
    canvas.Brush.color = kBlue;
    canvas.FrameRect(10, 10, 20, 20);
    EXPECT_EQ(canvas.Pixel(10, 10), kBlue);
    EXPECT_EQ(canvas.Pixel(19, 19), kBlue);
    EXPECT_EQ(canvas.Pixel(15, 15), kWhite);
    // FrameRect draws its border with the brush, not the pen. A 10 x 10 border one pixel thick has
    // 4 x 10 - 4 = 36 pixels, as the corners are shared.
    EXPECT_EQ(CountAll(kBlue), 36);
    canvas.Brush.color = kGreen;
    canvas.Ellipse(100, 20, 140, 60);
    EXPECT_EQ(canvas.Pixel(120, 40), kGreen);
    // The corner of the bounding box lies outside the curve and stays unpainted.
    EXPECT_EQ(canvas.Pixel(101, 21), kWhite);
    EXPECT_EQ(canvas.Pixel(120, 20), kBlack);
}

TEST_F(CanvasTest, TextOutPaintsTheBrushBehindTheTextAndMovesThePosition) {
    // On grey, the white box painted behind the text can be told from untouched background.
    picture.fill(Qt::gray);
    const uint32_t grey = canvas.Pixel(0, 0);
    canvas.Brush.color = kWhite;
    // The extent is measured, not written as a number, because it depends on the font found on the
    // machine.
    const QSize extent = canvas.TextExtent("Mt. Fuji");
    ASSERT_GT(extent.width(), 20);
    ASSERT_GT(extent.height(), 5);
    canvas.TextOut(20, 30, "Mt. Fuji");
    EXPECT_EQ(canvas.PenPos(), QPointF(20 + extent.width(), 30));
    // The box behind the text is white from its top-left corner; the text inside it is black.
    EXPECT_EQ(canvas.Pixel(20, 30), kWhite);
    EXPECT_EQ(canvas.Pixel(19, 30), grey);
    EXPECT_EQ(canvas.Pixel(20, 29), grey);
    EXPECT_EQ(canvas.Pixel(20 + extent.width() - 1, 30 + extent.height() - 1), kWhite);
    EXPECT_EQ(canvas.Pixel(20 + extent.width(), 30), grey);
    int ink = 0;
    for (int y = 30; y < 30 + extent.height(); ++y)
        ink += CountInRow(y, 20, 20 + extent.width(), kBlack);
    EXPECT_GT(ink, 10);
    // A clear brush leaves the background.
    canvas.Brush.style = BrushStyle::Clear;
    canvas.Font.color = kBlue;
    canvas.TextOut(20, 60, "Mt. Fuji");
    EXPECT_EQ(canvas.Pixel(20, 60), grey);
    EXPECT_GT(CountAll(kBlue), 10);
}

TEST_F(CanvasTest, FontHeightsAndSizes) {
    CanvasFont font;
    font.SetSize(9);
    // A size in points becomes a negative pixel height at 96 dots per inch: 9 x 96 / 72 = 12.
    EXPECT_EQ(font.height, -12);
    EXPECT_EQ(font.Size(), 9);
    font.height = -19;
    EXPECT_EQ(font.ToQFont().pixelSize(), 19);
    // Back from pixels: 19 x 72 / 96 = 14.25, rounded to 14.
    EXPECT_EQ(font.Size(), 14);
    font.bold = true;
    EXPECT_TRUE(font.ToQFont().bold());
    canvas.Font.height = -24;
    const int tall = canvas.TextHeight("A");
    canvas.Font.height = -10;
    EXPECT_LT(canvas.TextHeight("A"), tall);
}

TEST_F(CanvasTest, DrawAndStretchDrawPlacePictures) {
    QImage tile(4, 2, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixelColor(0, 0, Qt::green);
    canvas.Draw(10, 10, tile);
    EXPECT_EQ(canvas.Pixel(10, 10), kGreen);
    EXPECT_EQ(canvas.Pixel(13, 11), kBlue);
    EXPECT_EQ(canvas.Pixel(14, 11), kWhite);
    canvas.StretchDraw(100, 0, 140, 40, tile);
    EXPECT_EQ(canvas.Pixel(109, 19), kGreen);  // the first pixel, 10 x 20 times larger
    EXPECT_EQ(canvas.Pixel(110, 19), kBlue);
    EXPECT_EQ(canvas.Pixel(139, 39), kBlue);
    EXPECT_EQ(canvas.Pixel(140, 39), kWhite);
    // Mostly outside: only what lands on the picture is drawn.
    canvas.StretchDraw(-1e9, 90, 1e9, 1e9, tile);
    // Each of the four tile columns is 5e8 pixels wide here, so the picture starts at the third
    // one, which is blue. The green pixel lies far to the left.
    EXPECT_EQ(canvas.Pixel(0, 95), kBlue);
}

TEST_F(CanvasTest, PixelsAndAMissingImage) {
    canvas.SetPixel(3, 4, kGreen);
    EXPECT_EQ(canvas.Pixel(3, 4), kGreen);
    // The value for "no pixel" has its top byte set, so it cannot be mistaken for white, 0xFFFFFF.
    EXPECT_EQ(canvas.Pixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixel(200, 0), 0xFFFFFFFFu);
    canvas.SetPixel(200, 0, kGreen);  // nothing
    // A canvas without an image must accept every call below, do nothing and report a width of 0.
    Canvas none;
    none.MoveTo(0, 0);
    none.LineTo(10, 10);
    none.FillRect(0, 0, 10, 10);
    none.TextOut(0, 0, "x");
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(CanvasTest, ABatchDrawsTheSameAsSingleCalls) {
    QImage single = picture;
    Canvas other(&single);
    for (Canvas* c : {&canvas, &other}) c->Pen.color = kBlue;
    {
        // The block ends the batch before the pictures are compared, so everything drawn in it has
        // to be in the picture by then.
        Canvas::Batch batch(canvas);
        canvas.MoveTo(0, 0);
        // Odd steps go to the bottom row and even ones back to the top, a zigzag of 99 joined
        // lines.
        for (int i = 1; i < 100; ++i) canvas.LineTo(2 * i, i % 2 ? 99 : 0);
        canvas.SetPixel(5, 5, kGreen);
    }
    other.MoveTo(0, 0);
    for (int i = 1; i < 100; ++i) other.LineTo(2 * i, i % 2 ? 99 : 0);
    other.SetPixel(5, 5, kGreen);
    EXPECT_EQ(picture, single);
    EXPECT_EQ(canvas.Pixel(5, 5), kGreen);
}

TEST_F(CanvasTest, PolygonFillsInsideItsOutlineEvenWithFarCorners) {
    canvas.Brush.color = kGreen;
    const std::vector<QPointF> square{{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    canvas.Polygon(square);
    EXPECT_EQ(canvas.Pixel(20, 20), kGreen);
    EXPECT_EQ(canvas.Pixel(10, 20), kBlack);
    EXPECT_EQ(canvas.Pixel(40, 20), kWhite);
    // A triangle whose corners lie far outside covers the picture's upper left half.
    picture.fill(Qt::white);
    // Without an outline, only the fill decides the pixels checked below.
    canvas.Pen.style = PenStyle::Clear;
    const std::vector<QPointF> triangle{{0, 0}, {4e9, 0}, {0, 2e9}};
    canvas.Polygon(triangle);
    EXPECT_EQ(canvas.Pixel(150, 20), kGreen);
    EXPECT_EQ(canvas.Pixel(5, 95), kGreen);
    EXPECT_EQ(canvas.Pixel(199, 99), kGreen);  // the hypotenuse passes far beyond the corner
    // The triangle spans every column but stays above row 0, so its width alone must not lead to
    // any fill.
    const std::vector<QPointF> outside{{-1e9, -10}, {1e9, -10}, {0, -1e9}};
    picture.fill(Qt::white);
    canvas.Polygon(outside);
    EXPECT_EQ(CountAll(kGreen), 0);
}
