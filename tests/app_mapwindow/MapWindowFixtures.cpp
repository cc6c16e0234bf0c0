/*
 * Sets up the map windows that the tests work on and reads back what they drew. SetUp builds from
 * the ground up: temporary folder, settings read from it, frame on those settings, window on that
 * frame; TearDown goes the opposite way, so nothing outlives what it refers to. The Add functions
 * fill a PlorixFile with small data, while WriteMapFiles and OpenMap put a calibrated bitmap on
 * disk and into the window. The colour checks look at the composed picture of MapImage, not at the
 * screen.
 */
#include "MapWindowFixtures.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MapImageView.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ColorRef.h"

ScopedSettings::ScopedSettings(const std::string& folder) {
    // The value is copied into a string because the next setenv may invalidate the pointer from
    // getenv. A variable that was not set leaves oldHome_ empty, and the destructor then unsets
    // it.
    if (const char* old = std::getenv("PLORIX_CONFIG_HOME")) oldHome_ = old;
    ::setenv("PLORIX_CONFIG_HOME", folder.c_str(), 1);
    // Created after the variable names the test's folder, since the settings are read on
    // construction.
    settings_ = std::make_unique<VXTOption>();
}

// The settings must go before the variable is put back, or they would be written to the user's own
// folder.
ScopedSettings::~ScopedSettings() {
    settings_.reset();  // writes into the test's folder
    if (oldHome_)
        ::setenv("PLORIX_CONFIG_HOME", oldHome_->c_str(), 1);
    else
        ::unsetenv("PLORIX_CONFIG_HOME");
}

void AddTestTrack(PlorixFile& data, const char* name, const std::vector<TrackPoint>& points) {
    // The count before AddTrack is the index of the track it appends.
    const int t = data.trackCount;
    data.AddTrack(1);
    data.SetTrackName(t, name);
    int16_t legs = 0;
    for (const TrackPoint& p : points) {
        TrackData d;
        d.lat = p.lat;
        d.lon = p.lon;
        d.segment = p.leg;
        d.alt = p.alt;
        data.AddTrackData(t, d);
        // Legs 1, 1, 2 give a count of 2; without points it stays 0.
        legs = std::max(legs, p.leg);
    }
    data.SetTrackSegmentCount(t, legs);
    data.CalcTrackDistance(t, 0);
}

void AddTestRoute(PlorixFile& data, const char* name, const std::vector<RoutePoint>& points) {
    // AddRoute returns the new number of routes, so the index is one less; AddWaypoint below
    // returns the index itself.
    const int r = data.AddRoute() - 1;
    data.SetRouteName(r, name);
    for (const RoutePoint& p : points)
        data.InsertRouteWaypoint(r, 99999, p.id, "", p.lat, p.lon, 0, 0, 18, 3);
}

void AddTestWaypoint(PlorixFile& data, const char* id, double lat, double lon) {
    const int i = data.AddWaypoint(1);
    data.SetWaypoint(i, id, "", lat, lon, 0, 0, 0, 18, 3);
}

bool WriteMapFiles(const std::string& base, const QImage& picture, const GeoBounds& bounds) {
    if (!picture.save(QString::fromStdString(base + ".bmp"), "BMP")) return false;
    std::ofstream dat(base + ".dat", std::ios::binary);
    dat << CalibrationText(bounds, picture.width(), picture.height());
    return static_cast<bool>(dat);
}

QImage TestMapPicture(int width, int height) {
    QImage map(width, height, QImage::Format_RGB888);
    map.fill(QColor(200, 200, 200));
    QPainter painter(&map);
    // Every second row of squares is shifted by 40: y = 0 starts at x = 0, y = 80 at x = 40.
    for (int y = 0; y < height; y += 80)
        for (int x = (y / 80) % 2 * 40; x < width; x += 80)
            painter.fillRect(x, y, 40, 40, QColor(170, 180, 170));
    return map;
}

void MapWindowTest::SetUp() {
    TempFolderTest::SetUp();
    settings = std::make_unique<ScopedSettings>(dir_.string());
    frame = std::make_unique<TestMapWindowFrame>(**settings);
    window = new TMDIChild(*frame);
    window->resize(400, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void MapWindowTest::TearDown() {
    // Does nothing when the window has already destroyed itself, as the QPointer is null then.
    delete window.data();
    frame.reset();
    settings.reset();
    TempFolderTest::TearDown();
}

QImage MapWindowTest::Picture() const {
    return window->MapImage->Picture().Composed();
}

QPoint MapWindowTest::PixelOf(double lat, double lon) const {
    int32_t x, y;
    window->FMap->ToPixel(lat, lon, x, y);
    return {x, y};
}

bool MapWindowTest::ColourNear(QPoint p, uint32_t ref, int radius) const {
    const QImage picture = Picture();
    const QRgb want = ColorFromRef(ref).rgb();
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            // Neighbours beyond the picture's edge are skipped, so p may lie on the border.
            if (picture.valid(q) && picture.pixel(q) == want) return true;
        }
    return false;
}

int MapWindowTest::CountColour(uint32_t ref) const {
    const QImage picture = Picture();
    const QRgb want = ColorFromRef(ref).rgb();
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == want;
    return n;
}

bool MapWindowTest::OpenMap(const QImage& map, const GeoBounds& bounds) {
    const std::string base = Path("map");
    if (!WriteMapFiles(base, map, bounds)) return false;
    // The result is kept until the end, so the view is fitted and redrawn even after a failed
    // open.
    const bool opened =
        window->FMap->Open(window->MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
    window->MapImage->FitToPicture();
    window->RedrawMap();
    return opened;
}
