// Loading a bitmap map and zooming it by powers of two, within the picture limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapFixtures.h"
#include "app/ui/ColorRef.h"

namespace {

class MapZoom : public MapViewTest {
  protected:
    // A 300 x 200 map, its left half red and its right half blue.
    void SetUp() override {
        MapViewTest::SetUp();
        QImage image(300, 200, QImage::Format_RGB888);
        image.fill(Qt::red);
        for (int y = 0; y < 200; ++y)
            for (int x = 150; x < 300; ++x) image.setPixelColor(x, y, Qt::blue);
        ASSERT_TRUE(image.save(QPath("map.bmp"), "BMP"));
        ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration));
        ASSERT_TRUE(map.Open(&canvas, QPath("map.bmp"))) << map.LastError().toStdString();
    }
    QSize Size() const {
        return QSize(static_cast<int>(map.Width()), static_cast<int>(map.Height()));
    }
};

}  // namespace

TEST_F(MapZoom, OpensAtLevelZeroWithARedPen) {
    EXPECT_EQ(map.ZoomLevel(), 0);
    EXPECT_EQ(picture.size(), QSize(300, 200));
    EXPECT_EQ(Size(), QSize(300, 200));
    EXPECT_EQ(canvas.Pen.color, 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(149, 10), 0x0000FFu);  // red as 0x00BBGGRR
    EXPECT_EQ(canvas.Pixel(150, 10), 0xFF0000u);  // blue
    EXPECT_TRUE(map.HasMap());
}

TEST_F(MapZoom, StepsByPowersOfTwo) {
    struct Step {
        bool in;
        QSize size;
    };
    const Step steps[] = {{true, {600, 400}},  {true, {1200, 800}}, {false, {600, 400}},
                          {false, {300, 200}}, {false, {150, 100}}, {false, {75, 50}},
                          {false, {37, 25}}};
    int level = 0;
    for (const Step& s : steps) {
        ASSERT_TRUE(map.Zoom(s.in)) << map.LastError().toStdString();
        level += s.in ? 1 : -1;
        EXPECT_EQ(map.ZoomLevel(), level);
        EXPECT_EQ(picture.size(), s.size) << level;
        EXPECT_EQ(Size(), s.size) << level;
    }
    // The colours stay where they were, scaled: the boundary at a quarter of 150.
    EXPECT_EQ(canvas.Pixel(17, 5), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(19, 5), 0xFF0000u);
    // The bounds describe the whole picture at every level.
    double w, n, e, s;
    map.GetBounds(w, n, e, s);
    EXPECT_EQ(e, 137);
}

TEST_F(MapZoom, OutStopsAtOnePixel) {
    // 300 x 200 reaches 2 x 1 at level -7; level -8 would be 1 x 0.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(map.Zoom(false)) << i;
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_FALSE(map.Zoom(false));
    EXPECT_FALSE(map.LastError().isEmpty());
    EXPECT_EQ(map.ZoomLevel(), -7);
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(Size(), QSize(2, 1));
    ASSERT_TRUE(map.Zoom(true));
    EXPECT_EQ(picture.size(), QSize(4, 3));
}

TEST_F(MapZoom, InStopsAtTheSideLimit) {
    ASSERT_TRUE(WriteBitmap(Path("long.bmp"), 20000, 2, Qt::red));
    ASSERT_TRUE(WriteText(Path("long.dat"), kCalibration));
    ASSERT_TRUE(map.Open(&canvas, QPath("long.bmp")));
    const QImage before = picture;
    EXPECT_FALSE(map.Zoom(true));  // 40000 pixels across
    EXPECT_FALSE(map.LastError().isEmpty());
    EXPECT_EQ(map.ZoomLevel(), 0);
    EXPECT_EQ(picture.size(), QSize(20000, 2));
    EXPECT_EQ(picture.constBits(), before.constBits());  // the same picture, untouched
    ASSERT_TRUE(map.Zoom(false));
    EXPECT_EQ(picture.size(), QSize(10000, 1));
}

TEST(MapLimits, SizesAtALevel) {
    struct Case {
        int64_t width, height;
        int32_t level;
        bool fits;
        QSize size;
    };
    const Case cases[] = {
        {300, 200, 2, true, {1200, 800}},
        {300, 200, -3, true, {37, 25}},
        {300, 200, -8, false, {}},                // 1 x 0
        {16384, 16384, 0, true, {16384, 16384}},  // exactly 1 GiB
        {8192, 8193, 1, false, {}},               // 16384 x 16386: over 1 GiB
        {32767, 1, 0, true, {32767, 1}},
        {16384, 1, 1, false, {}},  // 32768 across
        {1, 1, 40, false, {}},
        {1, 1, -1, false, {}},
        {1, 1, 2147483647, false, {}},
        {1 << 20, 1 << 20, -2147483647 - 1, false, {}},
    };
    for (const Case& c : cases) {
        QSize size;
        EXPECT_EQ(Map::SizeAtLevel(c.width, c.height, c.level, size), c.fits)
            << c.width << " x " << c.height << " at " << c.level;
        if (c.fits) {
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST_F(MapZoom, NoSecondDecodeOnZoomOrReload) {
    // The file is gone: every further step works from the picture already decoded.
    std::filesystem::remove(Path("map.bmp"));
    ASSERT_TRUE(map.Zoom(true));
    ASSERT_TRUE(map.Zoom(false));
    EXPECT_EQ(picture.size(), QSize(300, 200));
    // Reload gives a clean base: what was drawn on the picture is gone.
    canvas.Brush.color = 0x00FF00;
    canvas.FillRect(0, 0, 10, 10);
    ASSERT_EQ(canvas.Pixel(5, 5), 0x00FF00u);
    ASSERT_TRUE(map.Reload());
    EXPECT_EQ(canvas.Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(map.BasePicture().pixel(5, 5), QColor(Qt::red).rgb());
    // Opening reads the files again.
    EXPECT_FALSE(map.Open(&canvas, QPath("map.bmp")));
}

TEST_F(MapZoom, AnUnreadablePictureIsAFailureNotAnEmptyMap) {
    ASSERT_TRUE(WriteText(Path("broken.bmp"), "BM this is no bitmap"));
    ASSERT_TRUE(WriteText(Path("broken.dat"), kCalibration));
    EXPECT_FALSE(map.Open(&canvas, QPath("broken.bmp")));
    EXPECT_FALSE(map.LastError().isEmpty());
    // The picture that was shown stays as it was.
    EXPECT_EQ(picture.size(), QSize(300, 200));
    EXPECT_FALSE(map.Open(&canvas, QPath("missing.bmp")));
    EXPECT_FALSE(map.LastError().isEmpty());
}

TEST_F(MapZoom, APictureOverQtsDefaultLimitOf128MBIsRead) {
    // 6000 x 6000 at 32 bits is 144 MB.
    ASSERT_TRUE(WriteBitmap(Path("big.bmp"), 6000, 6000, Qt::darkGreen));
    ASSERT_TRUE(WriteText(Path("big.dat"), kCalibration));
    ASSERT_TRUE(map.Open(&canvas, QPath("big.bmp"))) << map.LastError().toStdString();
    EXPECT_EQ(picture.size(), QSize(6000, 6000));
    EXPECT_EQ(canvas.Pixel(5999, 5999), RefFromColor(QColor(Qt::darkGreen)));
}

TEST(MapWithoutMap, ZoomResizesThePictureWithinTheLimits) {
    QImage picture(300, 200, QImage::Format_RGB32);
    Canvas canvas(&picture);
    Map map(300, 200);
    EXPECT_FALSE(map.Zoom(true));  // no canvas yet
    ASSERT_TRUE(map.Open(&canvas, QString()));
    EXPECT_FALSE(map.HasMap());
    map.Clear();
    EXPECT_EQ(canvas.Brush.color, 0xFFFFFFu);
    ASSERT_TRUE(map.Zoom(true));
    EXPECT_EQ(picture.size(), QSize(600, 400));
    EXPECT_EQ(map.Width(), 600);
    for (QSize s : {QSize(300, 200), QSize(150, 100), QSize(75, 50), QSize(37, 25)}) {
        ASSERT_TRUE(map.Zoom(false));
        EXPECT_EQ(picture.size(), s);
    }
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(map.Zoom(false));  // 2 x 1
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_FALSE(map.Zoom(false));
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(map.Height(), 1);
    EXPECT_EQ(map.ZoomLevel(), -7);
}
