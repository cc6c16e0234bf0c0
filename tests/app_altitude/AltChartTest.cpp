/*
 * Draws small made-up tracks into a 200 by 100 image and checks single pixels and the returned x
 * range. The three values given to DrawChart choose the track (0 for all, else its index plus 1),
 * the leg (0 for all) and whether x is time. The fixture fixes the altitude range, while the x
 * range comes out of each drawing. Colours follow track index + leg - 1, with tracks counted from
 * 0 and legs from 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include "app/altitude/Alt.h"
#include "app/altitude/AltChart.h"
#include "app/settings/VXTOption.h"
#include "tests/app_altitude/AltSamples.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);   // pen colour 0 of the defaults
const QRgb kBlue = qRgb(0, 0, 255);  // pen colour 1
const QRgb kBlack = qRgb(0, 0, 0);

class AltChartTest : public ::testing::Test {
  protected:
    AltChartTest() : picture_(200, 100, QImage::Format_RGB32), chart_(picture_, scaler_, pens_) {
        // A colour the tests do not expect from the chart, so a picture left alone can be told
        // from one cleared to black.
        picture_.fill(Qt::darkGreen);
        scaler_.SetSize(200, 100);
        // One row per metre: altitude a lies at row 100 - a, so 50 m is row 50 and 25 m is row 75.
        scaler_.SetYRange(0, 100);
    }
    QRgb At(int x, int y) const { return picture_.pixel(x, y); }

    PlorixFile data_;
    QImage picture_;
    Alt scaler_;
    std::array<int32_t, 8> pens_ = VXTOption::kDefaultPenColor;
    // Declared last because it is constructed from the three members above. Tests change pens_ and
    // scaler_ afterwards and expect the next drawing to follow.
    AltChart chart_;
};

// Leg 1 at 50 m over 1000 m, leg 2 at 25 m over 500 m (its distances run on from leg 1).
void TwoLegs(PlorixFile& data) {
    // Both legs have a point at 1000 m, so leg 2 has to be shifted back by 1000 m to start at
    // zero.
    AddSampleTrack(data, "TWO LEGS",
                   {{0, 50, 1}, {500, 50, 1}, {1000, 50, 1}, {1000, 25, 2}, {1500, 25, 2}});
}

TEST_F(AltChartTest, TwoLegsStartAtZeroEachInItsColour) {
    TwoLegs(data_);
    const auto range = chart_.DrawChart(&data_, {0, 0, false});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMin, 0);
    EXPECT_EQ(range->xMax, 1000);  // the longest leg
    // The range of 1000 m makes a pixel 5 m wide, so leg 1 fills the width and the 500 m of leg 2
    // end at x 100. Sampling starts at 60 to keep away from the labels on the left.
    for (int x : {60, 120, 199}) EXPECT_EQ(At(x, 50), kRed) << x;
    for (int x : {60, 99}) EXPECT_EQ(At(x, 75), kBlue) << x;
    EXPECT_EQ(At(150, 75), kBlack);  // leg 2 ends at half the width
    EXPECT_EQ(At(150, 60 + 5), kBlack);
}

TEST_F(AltChartTest, GridIsDottedAtTheStepsWithLabelsOnWhite) {
    TwoLegs(data_);
    ASSERT_TRUE(chart_.DrawChart(&data_, {0, 0, false}));
    // Steps of 20 m, each at the row of its altitude.
    const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
    for (double alt : {20, 40, 60, 80}) {
        const int row = scaler_.YToPixel(alt);
        // Both counts must pass 20 of the 100 columns, which a solid line or a missing one would
        // fail, without tying the test to one dot pattern. The legs run on rows 50 and 75, clear
        // of the grid rows.
        int dots = 0, gaps = 0;
        for (int x = 100; x < 200; ++x) {
            dots += At(x, row) == shadow;
            gaps += At(x, row) == kBlack;
        }
        EXPECT_GT(dots, 20) << row;
        EXPECT_GT(gaps, 20) << row;
        EXPECT_EQ(At(0, row + 1), qRgb(255, 255, 255)) << row;  // the label's box
    }
    EXPECT_EQ(At(150, scaler_.YToPixel(20) - 1), kBlack);
}

TEST_F(AltChartTest, OneTrackOrOneLegMovesTheColoursAlong) {
    TwoLegs(data_);
    AddSampleTrack(data_, "SECOND", {{0, 50, 1}, {800, 50, 1}});
    // Track 1 (item 2), leg 1: colour (1 + 1 - 1) = 1.
    ASSERT_TRUE(chart_.DrawChart(&data_, {2, 1, false}));
    EXPECT_EQ(At(100, 50), kBlue);
    EXPECT_EQ(At(100, 75), kBlack);
    // Leg 2 of every track: track 0 draws it in colour 1; track 1 has no leg 2.
    ASSERT_TRUE(chart_.DrawChart(&data_, {0, 2, false}));
    EXPECT_EQ(At(100, 75), kBlue);
    EXPECT_EQ(At(100, 50), kBlack);
}

TEST_F(AltChartTest, PenColoursComeFromTheSettings) {
    TwoLegs(data_);
    // Green is the middle byte, so the check does not depend on which end holds red.
    pens_[0] = 0x00FF00;
    ASSERT_TRUE(chart_.DrawChart(&data_, {0, 0, false}));
    EXPECT_EQ(At(120, 50), qRgb(0, 255, 0));
}

TEST_F(AltChartTest, EmptyAltitudeRangeLeavesThePicture) {
    TwoLegs(data_);
    const QImage before = picture_;
    // An empty range and a reversed one: both must give no result and leave each pixel as it was.
    for (auto [bottom, top] : {std::pair{100.0, 100.0}, std::pair{100.0, 50.0}}) {
        scaler_.SetYRange(bottom, top);
        EXPECT_FALSE(chart_.DrawChart(&data_, {0, 0, false}).has_value());
        EXPECT_EQ(picture_, before);
    }
}

TEST_F(AltChartTest, NothingToShowLeavesABlackChart) {
    // No data, no tracks, or a leg that no track has: an empty x range, nothing but black.
    EXPECT_EQ(chart_.DrawChart(nullptr, {0, 0, false})->xMax, 0);
    EXPECT_EQ(At(100, 50), kBlack);
    TwoLegs(data_);
    // A missing leg still gives a range, though an empty one, unlike an unusable altitude range,
    // which gives none.
    const auto range = chart_.DrawChart(&data_, {0, 3, false});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMax, range->xMin);
    // The 7-pixel raster includes x 0, row 21, where the label box of the 80 m line (row 20) would
    // show white.
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(At(x, y), kBlack);
}

TEST_F(AltChartTest, TimeAxisAfter2038) {
    AddSampleTrack(data_, "FUTURE",
                   {{0, 50, 1, k2040}, {10, 50, 1, k2040 + 1800}, {20, 50, 1, k2040 + 3600}});
    const auto range = chart_.DrawChart(&data_, {0, 0, true});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMin, static_cast<double>(k2040));
    EXPECT_EQ(range->xMax, static_cast<double>(k2040 + 3600));
    for (int x : {1, 100, 198}) EXPECT_EQ(At(x, 50), kRed) << x;
}

TEST_F(AltChartTest, PointsWithoutTimeArePlacedByIndex) {
    // Indices 0, 1 and 2 on a range of 3 fall on pixels 0, 66 and 133, so the line covers x 100
    // and stops before 150.
    AddSampleTrack(data_, "UNTIMED", {{0, 50, 1}, {10, 50, 1}, {20, 50, 1}});
    const auto range = chart_.DrawChart(&data_, {0, 0, true});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMin, 0);
    EXPECT_EQ(range->xMax, 3);  // the point count
    EXPECT_EQ(At(100, 50), kRed);
    EXPECT_EQ(At(150, 50), kBlack);  // the last point sits at index 2 of 3
}

TEST_F(AltChartTest, SinglePointLegRunsFromZeroToOne) {
    // One point spans no time, so the expected range is 0 to 1 and the point's own time does not
    // appear in it.
    AddSampleTrack(data_, "ONE", {{0, 50, 1, 1719792000}});
    const auto range = chart_.DrawChart(&data_, {0, 1, true});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMin, 0);
    EXPECT_EQ(range->xMax, 1);
}

TEST_F(AltChartTest, TracksWithoutTimesDoNotPullTheTimeRangeToZero) {
    // Placed by index, this track would start at 0 and squeeze the timed hour into the last
    // pixels.
    AddSampleTrack(data_, "UNTIMED", {{0, 30, 1}, {10, 30, 1}});
    AddSampleTrack(data_, "TIMED", {{0, 50, 1, 1719792000}, {10, 50, 1, 1719795600}});
    const auto range = chart_.DrawChart(&data_, {0, 0, true});
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->xMin, 1719792000);
    EXPECT_EQ(range->xMax, 1719795600);
    EXPECT_EQ(At(100, 50), kBlue);  // track 1, leg 1
}

TEST_F(AltChartTest, LineFromFarOutsideStillCrossesTheChart) {
    // The ends lie near rows 100100 and -99900. The line climbs through the visible 100 m within
    // 0.5 m of distance, a tenth of a pixel, close to x 100; hence the search over five columns.
    AddSampleTrack(data_, "STEEP", {{0, -100000, 1}, {1000, 100000, 1}});
    ASSERT_TRUE(chart_.DrawChart(&data_, {0, 0, false}));
    int red = 0;
    for (int x = 98; x <= 102; ++x) red += At(x, 50) == kRed;
    EXPECT_GT(red, 0);
    EXPECT_EQ(At(20, 50), kBlack);
}

}  // namespace
