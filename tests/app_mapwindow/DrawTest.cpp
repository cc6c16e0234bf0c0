// What a redraw puts on the window's picture: grid, legs, markers, labels, routes, profiles.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "CommonLib/PlorixFile.h"
#include "MapWindowFixtures.h"
#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MapImageView.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ColorRef.h"
#include "app/ui/SjisText.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kFuchsia = 0xFF00FF, kAqua = 0xFFFF00;
constexpr uint32_t kGreen = 0x008000, kWhite = 0xFFFFFF;

using DrawTest = MapWindowTest;

// Two tracks of two legs each, every leg on its own parallel from 135.1 E to 135.9 E.
void AddFourLegs(PlorixFile& data) {
    AddTestTrack(data, "A",
                 {{35.8, 135.1, 1}, {35.8, 135.9, 1}, {35.6, 135.1, 2}, {35.6, 135.9, 2}});
    AddTestTrack(data, "B",
                 {{35.4, 135.1, 1}, {35.4, 135.9, 1}, {35.2, 135.1, 2}, {35.2, 135.9, 2}});
}

TEST_F(DrawTest, LegsTakeThePaletteInTurnAcrossTracks) {
    AddFourLegs(*window->FData);
    window->RedrawMap();
    const struct {
        double lat;
        uint32_t colour;
    } legs[] = {{35.8, kRed}, {35.6, kBlue}, {35.4, kFuchsia}, {35.2, kAqua}};
    for (const auto& leg : legs)
        for (double lon : {135.3, 135.5, 135.7})
            EXPECT_TRUE(ColourNear(PixelOf(leg.lat, lon), leg.colour))
                << leg.lat << " " << lon << " " << std::hex << leg.colour;
    // Legs are not joined: nothing between the end of one leg and the start of the next.
    EXPECT_FALSE(ColourNear(PixelOf(35.7, 135.5), kRed, 3));
    EXPECT_FALSE(ColourNear(PixelOf(35.7, 135.5), kBlue, 3));
}

TEST_F(DrawTest, EveryPointOfALegLiesOnItsLineWhereTheViewPutsIt) {
    std::vector<TrackPoint> points;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < 300; ++i) points.push_back({35.0 + next(), 135.0 + next()});
    AddTestTrack(*window->FData, "A", points);
    window->RedrawMap();
    for (const TrackPoint& p : points)
        ASSERT_TRUE(ColourNear(PixelOf(p.lat, p.lon), kRed)) << p.lat << " " << p.lon;
}

TEST_F(DrawTest, TheSettingsChooseColoursAndWidth) {
    Settings().PenColor[0] = 0x00FF00;  // lime
    Settings().PenWidth = 5;
    AddTestTrack(*window->FData, "A", {{35.5, 135.1}, {35.5, 135.9}});
    window->RedrawMap();
    const QPoint middle = PixelOf(35.5, 135.5);
    EXPECT_TRUE(ColourNear(middle, 0x00FF00, 0));
    EXPECT_TRUE(ColourNear(middle + QPoint(0, 2), 0x00FF00, 0));
    EXPECT_TRUE(ColourNear(middle - QPoint(0, 2), 0x00FF00, 0));
    EXPECT_EQ(CountColour(kRed), 0);
}

TEST_F(DrawTest, AMissingLegEndsTheTrack) {
    AddTestTrack(*window->FData, "A",
                 {{35.8, 135.1, 1}, {35.8, 135.9, 1}, {35.4, 135.1, 3}, {35.4, 135.9, 3}});
    window->RedrawMap();
    EXPECT_TRUE(ColourNear(PixelOf(35.8, 135.5), kRed));
    for (uint32_t colour : {kRed, kBlue, kFuchsia})
        EXPECT_FALSE(ColourNear(PixelOf(35.4, 135.5), colour, 2)) << std::hex << colour;
}

TEST_F(DrawTest, AOnePointTrackShowsItsNameMarkerOnly) {
    AddTestTrack(*window->FData, "ONE", {{35.5, 135.5}});
    AddTestWaypoint(*window->FData, "FAR", 35.0, 136.0);  // gives the data an extent
    window->RedrawMap();
    EXPECT_TRUE(ColourNear(PixelOf(35.5, 135.5), kAqua, 0));
    EXPECT_EQ(CountColour(kRed), 0);
}

TEST_F(DrawTest, WaypointMarkersAreBlueByDefaultWithTheirIdInAWhiteBox) {
    QImage map = TestMapPicture(400, 300);
    ASSERT_TRUE(OpenMap(map, {135.0, 36.0, 136.0, 35.0}));
    AddTestWaypoint(*window->FData, "WPT", 35.5, 135.5);
    window->RedrawMap();
    const QPoint p = PixelOf(35.5, 135.5);
    EXPECT_TRUE(ColourNear(p, kBlue, 0));
    // The label's box starts at the marker's top-right corner.
    const int size = window->FMap->MarkerSize();
    EXPECT_TRUE(ColourNear(p + QPoint(size / 2 + 1, -size / 2 + 1), kWhite, 0));
}

// The label box of a marker at a point over the grey map: its width in pixels.
int LabelBoxWidth(const QImage& picture, QPoint marker, int markerSize) {
    const int y = marker.y() - markerSize / 2 + 1;
    int x = marker.x() + markerSize - markerSize / 2;
    const int start = x;
    while (x < picture.width() && picture.pixel(x, y) != QColor(200, 200, 200).rgb() &&
           picture.pixel(x, y) != QColor(170, 180, 170).rgb())
        ++x;
    return x - start;
}

TEST_F(DrawTest, NamesAreCutToTheirLabelBuffer) {
    ASSERT_TRUE(OpenMap(TestMapPicture(400, 300), {135.0, 36.0, 136.0, 35.0}));
    // 62 bytes of name; a label holds 30. The second route's name ends in a double-byte
    // character that the cut splits: it is dropped, not shown broken.
    const std::string longName(62, 'x');
    std::string japanese = "A";
    for (int i = 0; i < 20; ++i) japanese += QStringToSjis(QStringLiteral("地"));
    AddTestRoute(*window->FData, longName.c_str(), {{"R1", 35.8, 135.05}});
    AddTestRoute(*window->FData, japanese.c_str(), {{"R2", 35.3, 135.05}});
    window->RedrawMap();
    Canvas& canvas = *window->MapImage->GetCanvas();
    const int size = window->FMap->MarkerSize();
    EXPECT_EQ(LabelBoxWidth(Picture(), PixelOf(35.8, 135.05), size),
              canvas.TextWidth(QString::fromStdString(longName.substr(0, 30))));
    EXPECT_EQ(LabelBoxWidth(Picture(), PixelOf(35.3, 135.05), size),
              canvas.TextWidth(SjisToQString(japanese.substr(0, 29))));
}

TEST_F(DrawTest, ARouteStartsGreenWithItsNameAndRunsInItsPaletteColour) {
    ASSERT_TRUE(OpenMap(TestMapPicture(400, 300), {135.0, 36.0, 136.0, 35.0}));
    AddTestRoute(*window->FData, "ROUTE-NAME", {{"S", 35.5, 135.2}, {"E", 35.5, 135.8}});
    window->RedrawMap();
    const int size = window->FMap->MarkerSize();
    const QPoint start = PixelOf(35.5, 135.2);
    // The marker's corner: the line runs through the marker's middle row.
    EXPECT_TRUE(ColourNear(start + QPoint(-size / 2, -size / 2), kGreen, 0));
    EXPECT_TRUE(ColourNear(PixelOf(35.5, 135.8) + QPoint(-size / 2, -size / 2), kBlue, 0));
    EXPECT_TRUE(ColourNear(PixelOf(35.5, 135.5), kRed));
    Canvas& canvas = *window->MapImage->GetCanvas();
    EXPECT_EQ(LabelBoxWidth(Picture(), start, size), canvas.TextWidth("ROUTE-NAME"));
}

TEST_F(DrawTest, AOneWaypointRouteDrawsNoLine) {
    AddTestRoute(*window->FData, "R", {{"ONLY", 35.5, 135.5}});
    AddTestWaypoint(*window->FData, "FAR", 35.0, 136.0);
    window->RedrawMap();
    EXPECT_TRUE(ColourNear(PixelOf(35.5, 135.5), kGreen, 0));
    EXPECT_EQ(CountColour(kRed), 0);
}

TEST_F(DrawTest, AnEmptyWindowShowsTheWorldGridAndTheDefaultAltitudeRange) {
    // The picture fills the client area.
    EXPECT_EQ(Picture().size(), window->scrollArea->viewport()->size());
    double west, north, east, south;
    window->FMap->GetBounds(west, north, east, south);
    EXPECT_LE(west, -180);
    EXPECT_GE(east, 180);
    EXPECT_LE(south, -90);
    EXPECT_GE(north, 90);
    // The meridian of 0 degrees is a dotted line in the button face colour, labelled "0".
    const uint32_t face = RefFromColor(ColorFromRef(0x8000000F));
    int dots = 0;
    const int x = PixelOf(0, 0).x();
    const int height = Picture().height();
    for (int y = 40; y < height; ++y) dots += ColourNear({x, y}, face, 0);
    EXPECT_GT(dots, height / 4);
    EXPECT_LT(dots, height - 40);  // dotted, not solid
    EXPECT_EQ(window->pbAltitude->minimum(), 0);
    EXPECT_EQ(window->pbAltitude->maximum(), 9999);
    EXPECT_EQ(window->stAltMin->text(), "0");
    EXPECT_EQ(window->stAltMax->text(), "9999");
    EXPECT_EQ(window->stAltitude->text(), "");
    EXPECT_TRUE(window->ExtentTextH.startsWith("H="));
    EXPECT_TRUE(window->ExtentTextV.startsWith("V="));
}

TEST_F(DrawTest, TheAltitudeBarTakesTheRangeOfTheData) {
    AddTestTrack(*window->FData, "A", {{35.5, 135.1, 1, 100.7f}, {35.6, 135.2, 1, 1100.2f}});
    window->RedrawMap();
    // The range with its margins (1200.2 and -9.25), truncated toward zero.
    EXPECT_EQ(window->pbAltitude->maximum(), 1200);
    EXPECT_EQ(window->pbAltitude->minimum(), -9);
    EXPECT_EQ(window->stAltMax->text(), "1200");
    EXPECT_EQ(window->stAltMin->text(), "-9");
}

TEST_F(DrawTest, ProfileOverlaysTakePaletteEntriesAfterTheTrack) {
    AddTestTrack(*window->FData, "A", {{35.5, 135.1, 1, 100}, {35.5, 135.9, 1, 1000}});
    AddTestTrack(*window->FData, "B", {{35.2, 135.1, 1, 1000}, {35.2, 135.9, 1, 100}});
    AddTestTrack(*window->FData, "FLAT", {{35.0, 135.5, 1, 500}, {35.0, 135.5, 1, 500}});
    window->mnuViewAltOverlap->setChecked(true);
    window->RedrawMap();
    // Each profile spans the image: track A rises left to right in blue, B falls in fuchsia.
    int x, y;
    window->FProfileSpan = window->FData->GetTrackDistance(0, 0, 1);
    window->ProfileToPixel(window->FProfileSpan / 2, 550, x, y);
    EXPECT_TRUE(ColourNear({x, y}, kBlue, 2));
    EXPECT_TRUE(ColourNear({x, y}, kFuchsia, 2));
    window->ProfileToPixel(window->FProfileSpan / 10, 190, x, y);
    EXPECT_TRUE(ColourNear({x, y}, kBlue, 2));
    EXPECT_FALSE(ColourNear({x, y}, kFuchsia, 2));
    // The track of no length has no profile: it would run across the image in aqua at 500 m.
    const int width = Picture().width();
    for (int px : {width / 20, width / 2 + 20, width - width / 20}) {
        window->ProfileToPixel(0, 500, x, y);
        EXPECT_FALSE(ColourNear({px, y}, kAqua, 1)) << px;
    }
    window->ProfileToPixel(window->FProfileSpan / 10, 190, x, y);
    window->mnuViewAltOverlap->setChecked(false);
    window->RedrawMap();
    EXPECT_FALSE(ColourNear({x, y}, kBlue, 2));
}

TEST_F(DrawTest, ARedrawAfterAnEditLeavesNoOldLinesOnTheMap) {
    ASSERT_TRUE(OpenMap(TestMapPicture(400, 300), {135.0, 36.0, 136.0, 35.0}));
    AddTestTrack(*window->FData, "GONE", {{35.2, 135.1}, {35.8, 135.9}});
    AddTestTrack(*window->FData, "KEPT", {{35.5, 135.1}, {35.5, 135.9}});
    window->RedrawMap();
    const QPoint gone = PixelOf(35.35, 135.3);
    ASSERT_TRUE(ColourNear(gone, kRed));
    window->FData->DeleteTrack(0);
    window->RedrawMap();
    // Outside the remaining track the picture is the map itself, pixel for pixel.
    const QImage& base = window->FMap->BasePicture();
    const QImage picture = Picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (std::abs(y - PixelOf(35.5, 135.5).y()) < 14) continue;  // the kept track's band
            ASSERT_EQ(picture.pixel(x, y), base.pixel(x, y)) << x << "," << y;
        }
    // The map's own pixels under the deleted line.
    EXPECT_EQ(picture.pixel(gone), base.pixel(gone));
    EXPECT_TRUE(ColourNear(PixelOf(35.5, 135.5), kRed));
}

TEST_F(DrawTest, ABareMapIsShownWithoutCopyingIt) {
    ASSERT_TRUE(OpenMap(TestMapPicture(400, 300), {135.0, 36.0, 136.0, 35.0}));
    EXPECT_EQ(Picture().constBits(), window->FMap->BasePicture().constBits());
}

TEST_F(DrawTest, TheCalibrateItemFollowsTheMap) {
    window->MainMenu1Change();
    EXPECT_FALSE(window->mnuCalMap->isEnabled());
    ASSERT_TRUE(OpenMap(TestMapPicture(200, 100), {135.0, 36.0, 136.0, 35.0}));
    window->MainMenu1Change();
    EXPECT_TRUE(window->mnuCalMap->isEnabled());
}

}  // namespace
