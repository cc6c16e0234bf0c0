#include <gtest/gtest.h>

#include "app/altitude/Alt.h"

namespace {

Alt Scaler(double xMin, double xMax, double yMin, double yMax) {
    Alt alt;
    alt.SetSize(200, 100);
    alt.SetXRange(xMin, xMax);
    alt.SetYRange(yMin, yMax);
    return alt;
}

TEST(Alt, ValuesBecomePixelsCutTowardZero) {
    const Alt alt = Scaler(0, 1000, 0, 100);
    EXPECT_EQ(alt.XToPixel(0), 0);
    EXPECT_EQ(alt.XToPixel(1000), 200);
    EXPECT_EQ(alt.XToPixel(502.4), 100);
    EXPECT_EQ(alt.XToPixel(-2.4), 0);   // -0.48 cut toward zero
    EXPECT_EQ(alt.XToPixel(-7.5), -1);  // -1.5
    EXPECT_EQ(alt.YToPixel(0), 100);    // y min on the bottom edge
    EXPECT_EQ(alt.YToPixel(100), 0);    // y max on the top edge
    EXPECT_EQ(alt.YToPixel(25), 75);
    EXPECT_EQ(alt.YToPixel(150), -50);
    double min = 0, max = 0;
    alt.GetYRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
}

TEST(Alt, EmptyRangeAnswersZero) {
    EXPECT_EQ(Scaler(5, 5, 0, 100).XToPixel(7), 0);
    EXPECT_EQ(Scaler(0, 10, 3, 3).YToPixel(9), 0);
}

TEST(Alt, PixelsBeyondSixteenBitsStayRightAndBeyondThirtyTwoGiveZero) {
    // An edge range of one metre under a 3000 m track: far outside, but still the right pixel.
    const Alt alt = Scaler(0, 1, 100, 101);
    EXPECT_EQ(alt.YToPixel(3000), -289900);
    EXPECT_EQ(alt.XToPixel(400), 80000);
    EXPECT_EQ(alt.XToPixel(1e12), 0);
    EXPECT_EQ(alt.YToPixel(-1e12), 0);
}

}  // namespace
