// Drawing at geographic positions: the pen that SetPen keeps, markers and labels.
#include <gtest/gtest.h>

#include "MapFixtures.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A 200 x 100 picture without a map where pixel (x, y) lies at latitude 100 - y, longitude x.
class MapDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map.Open(&canvas, QString()));
        ASSERT_TRUE(map.SetBounds(0, 100, 200, 0, false));
        map.Clear();
    }
    QImage picture{200, 100, QImage::Format_RGB32};
    Canvas canvas{&picture};
    Map map{200, 100};
};

}  // namespace

TEST_F(MapDrawing, ClearFillsWhiteAndLeavesTheBrushWhite) {
    canvas.Brush.color = 0x123456;
    map.Clear();
    EXPECT_EQ(canvas.Brush.color, kWhite);
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    EXPECT_EQ(canvas.Pixel(199, 99), kWhite);
}

TEST_F(MapDrawing, MarkerFillsItsSquareAndLabelsItsTopRight) {
    picture.fill(Qt::gray);
    const uint32_t grey = canvas.Pixel(0, 0);
    map.DrawMarker(50, 100, "WPT1", 0x00FF00);
    // Size 8 at (100, 50): (96, 46) up to, not including, (104, 54).
    EXPECT_EQ(canvas.Pixel(96, 46), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(103, 53), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(95, 46), grey);
    EXPECT_EQ(canvas.Pixel(103, 54), grey);
    EXPECT_NE(canvas.Pixel(104, 54), 0x00FF00u);
    // The label starts at (104, 46) on the brush, which is white again.
    EXPECT_EQ(canvas.Brush.color, kWhite);
    EXPECT_EQ(canvas.Pixel(104, 46), kWhite);
    EXPECT_EQ(canvas.Pixel(104, 45), grey);
    EXPECT_EQ(canvas.Pixel(104 + canvas.TextWidth("WPT1") - 1, 46), kWhite);
    EXPECT_EQ(canvas.Pixel(104 + canvas.TextWidth("WPT1"), 46), grey);
}

TEST_F(MapDrawing, MarkerSizeIsHalvedWithIntegerDivision) {
    map.SetMarkerSize(5);
    map.DrawMarker(50, 100, "", 0xFF0000);
    EXPECT_EQ(canvas.Pixel(98, 48), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(102, 52), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(103, 52), kWhite);
    EXPECT_EQ(canvas.Pixel(97, 48), kWhite);
}

TEST_F(MapDrawing, SetPenSavesAndRestoresTheColour) {
    // Open made the pen red; -1 before any colour changes nothing.
    canvas.Pen.width = 3;
    map.SetPen(-1, 1, 0);
    EXPECT_EQ(canvas.Pen.color, 0x0000FFu);
    EXPECT_EQ(canvas.Pen.width, 3);
    map.SetPen(0x00FF00, 2, 2);
    EXPECT_EQ(canvas.Pen.color, 0x00FF00u);
    EXPECT_EQ(canvas.Pen.width, 2);
    EXPECT_EQ(canvas.Pen.style, PenStyle::Dot);
    map.SetPen(0xFF0000, 4, 0);  // saves green
    map.SetPen(-1, 9, 3);
    EXPECT_EQ(canvas.Pen.color, 0x00FF00u);
    EXPECT_EQ(canvas.Pen.width, 1);
    EXPECT_EQ(canvas.Pen.style, PenStyle::Solid);
    map.SetPen(-1, 1, 0);  // the saved colour stays saved
    EXPECT_EQ(canvas.Pen.color, 0x00FF00u);
}

TEST_F(MapDrawing, LinesAndTextsAtPositions) {
    map.SetPen(0x000000, 1, 0);
    map.MoveTo(10, 20);  // pixel (20, 90)
    map.LineTo(10, 60);  // pixel (60, 90)
    EXPECT_EQ(canvas.Pixel(20, 90), 0u);
    EXPECT_EQ(canvas.Pixel(59, 90), 0u);
    EXPECT_EQ(canvas.Pixel(60, 90), kWhite);
    // A track point far east of the picture: the line runs on along its row, not back across.
    map.MoveTo(75, 150);  // pixel (150, 25)
    map.LineTo(75, 100000);
    EXPECT_EQ(canvas.Pixel(150, 25), 0u);
    EXPECT_EQ(canvas.Pixel(199, 25), 0u);
    EXPECT_EQ(canvas.Pixel(149, 25), kWhite);
    map.TextOut(50, 10, "N");
    EXPECT_EQ(canvas.PenPos(), QPointF(10 + canvas.TextWidth("N"), 50));
}

TEST(MapWithoutCanvas, DrawingDoesNothing) {
    Map map(100, 100);
    map.SetPen(0x00FF00, 1, 0);
    map.MoveTo(0, 0);
    map.LineTo(10, 10);
    map.TextOut(0, 0, "x");
    map.DrawMarker(0, 0, "x", 0);
    map.Clear();
    EXPECT_FALSE(map.Reload());
    EXPECT_FALSE(map.HasMap());
}
