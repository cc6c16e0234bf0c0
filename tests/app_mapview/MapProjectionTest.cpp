// The linear projection, the equal-distance fit and the spherical distance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/mapview/Map.h"

namespace {

struct Box {
    double west, north, east, south;
};

Box BoundsOf(const Map& map) {
    Box b;
    map.GetBounds(b.west, b.north, b.east, b.south);
    return b;
}

}  // namespace

TEST(MapProjection, StartsWithTheWholeWorld) {
    Map map(100, 100);
    const Box b = BoundsOf(map);
    EXPECT_EQ(b.west, -180);
    EXPECT_EQ(b.north, 90);
    EXPECT_EQ(b.east, 180);
    EXPECT_EQ(b.south, -90);
}

struct FitCase {
    int width, height;
    Box given;
    Box expected;
};

class SetBoundsFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SetBoundsFit, WidensOneAxisEquallyOnBothSides) {
    const FitCase& c = GetParam();
    Map map(c.width, c.height);
    ASSERT_TRUE(map.SetBounds(c.given.west, c.given.north, c.given.east, c.given.south, true));
    const Box b = BoundsOf(map);
    EXPECT_NEAR(b.west, c.expected.west, 5e-7);
    EXPECT_NEAR(b.north, c.expected.north, 5e-7);
    EXPECT_NEAR(b.east, c.expected.east, 5e-7);
    EXPECT_NEAR(b.south, c.expected.south, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetBoundsFit,
    ::testing::Values(
        // A degree of longitude at 36 N is shorter than one of latitude: widen across.
        FitCase{100, 100, {135, 36, 136, 35}, {134.881963, 36, 136.118037, 35}},
        FitCase{200, 100, {135, 36, 136, 35}, {134.263927, 36, 136.736073, 35}},
        // At the poles every meridian meets: across is 0 km and nothing is fitted.
        FitCase{100, 100, {-180, 90, 180, -90}, {-180, 90, 180, -90}},
        // A tall picture: widen down instead.
        FitCase{100, 400, {135, 36, 137, 35}, {135, 38.736011, 137, 32.263989}}));

TEST(MapProjection, FitAcrossNoDegreesDoesNotDivideByZero) {
    Map map(100, 100);
    ASSERT_TRUE(map.SetBounds(135, 36, 135, 35, true));
    const Box b = BoundsOf(map);
    // East not above west wraps once round the earth; the distance across is then 0 km.
    EXPECT_EQ(b.west, 135);
    EXPECT_EQ(b.east, 495);
    EXPECT_EQ(b.north, 36);
    EXPECT_EQ(b.south, 35);
}

TEST(MapProjection, BoundsThatAreNoBoxAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Box refused[] = {{135, 35, 136, 36},  {135, 35, 136, 35}, {nan, 36, 136, 35},
                           {135, inf, 136, 35}, {135, 36, nan, 35}, {135, 36, 136, -inf}};
    for (const Box& r : refused) {
        Map map(100, 100);
        ASSERT_TRUE(map.SetBounds(10, 50, 20, 40, false));
        EXPECT_FALSE(map.SetBounds(r.west, r.north, r.east, r.south, true));
        const Box b = BoundsOf(map);
        EXPECT_EQ(b.west, 10);
        EXPECT_EQ(b.north, 50);
        EXPECT_EQ(b.east, 20);
        EXPECT_EQ(b.south, 40);
    }
}

TEST(MapProjection, FitOnAnEmptyPictureKeepsTheGivenBounds) {
    Map map(0, 0);
    ASSERT_TRUE(map.SetBounds(135, 36, 136, 35, true));
    const Box b = BoundsOf(map);
    EXPECT_EQ(b.west, 135);
    EXPECT_EQ(b.east, 136);
}

TEST(MapDistance, OnTheSphereOfTheEquatorialRadius) {
    struct Case {
        double lat1, lon1, lat2, lon2, km;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 111.319491},      {0, 0, 1, 0, 111.319491},
        {35, 135, 35, 135.0000001, 0},  // closer than 0.001 arc second
        {35, 135, 35.0000001, 135, 0}, {0, 0, 0, 180, 20037.508343},
        {90, 0, -90, 0, 20037.508343},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Map::Distance(c.lat1, c.lon1, c.lat2, c.lon2), c.km, 5e-7)
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
}

TEST(MapDistance, NearPointsNeverGiveNaN) {
    // Pairs just over the 0.001 second threshold apart whose cosine rounds to 1 + 2^-52.
    const double pairs[][4] = {
        {17.248924486288928, 62.16778601602283, 17.248924486288928, 62.167786316022834},
        {-78.77403165384034, -160.5438626660507, -78.77403165384034, -160.5438623660507},
        {-10.457379098233076, 56.155543853887025, -10.457378798233076, 56.15554415388703},
    };
    for (const auto& p : pairs) {
        const double d = Map::Distance(p[0], p[1], p[2], p[3]);
        EXPECT_FALSE(std::isnan(d)) << p[0];
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 0.001);
    }
}

TEST(MapProjection, CornersAndEdges) {
    Map map(200, 100);
    ASSERT_TRUE(map.SetBounds(135, 36, 137, 35, false));
    int32_t x, y;
    map.ToPixel(35, 135, x, y);  // south-west
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
    map.ToPixel(36, 137, x, y);  // north-east
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 0);
    // Half a pixel west of the left edge truncates toward zero: 0, not -1.
    map.ToPixel(35.5, 135 - 0.005, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);
    double lat, lon;
    map.ToLatLon(100, 50, lat, lon);
    EXPECT_DOUBLE_EQ(lat, 35.5);
    EXPECT_DOUBLE_EQ(lon, 136);
    map.ToLatLon(0.5, 0, lat, lon);
    EXPECT_DOUBLE_EQ(lon, 135.005);  // no rounding to whole pixels
}

TEST(MapProjection, FarPointsKeep32BitPixels) {
    Map map(200, 100);
    ASSERT_TRUE(map.SetBounds(135, 36, 137, 35, false));
    int32_t x, y;
    // 100 pixels a degree: 400 degrees east is 40000 pixels, which 16 bits would wrap to -25536.
    map.ToPixel(36, 535, x, y);
    EXPECT_EQ(x, 40000);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(map.ToPixel(36, 535).x(), 40000);
    EXPECT_DOUBLE_EQ(map.ToPixel(36, 1e12).x(), 1e14 - 13500);
    // Beyond the int32 range the integer form saturates instead of wrapping.
    map.ToPixel(36, 1e12, x, y);
    EXPECT_EQ(x, std::numeric_limits<int32_t>::max());
    map.ToPixel(-1e12, 135, x, y);
    EXPECT_EQ(y, std::numeric_limits<int32_t>::max());
}
