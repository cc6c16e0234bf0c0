// A map window on the offscreen screen with small data sets and calibrated bitmap maps made by
// the tests themselves, in a test frame that records what the window shows on it.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/form/TestMapWindowFrame.h"

class PlorixFile;
class VXTOption;

// The program's settings object for one test, read from and written back to a folder of the
// test's own, so that no other test sees what this one changed.
class ScopedSettings {
  public:
    explicit ScopedSettings(const std::string& folder);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;
    VXTOption& operator*() const { return *settings_; }
    VXTOption* operator->() const { return settings_.get(); }

  private:
    std::optional<std::string> oldHome_;
    std::unique_ptr<VXTOption> settings_;
};

struct TrackPoint {
    double lat;
    double lon;
    int16_t leg = 1;
    float alt = 0;
};

// Appends a track of these points; its leg count is the highest leg number, distances and
// directions are computed.
void AddTestTrack(PlorixFile& data, const char* name, const std::vector<TrackPoint>& points);

struct RoutePoint {
    const char* id;
    double lat;
    double lon;
};
void AddTestRoute(PlorixFile& data, const char* name, const std::vector<RoutePoint>& points);
void AddTestWaypoint(PlorixFile& data, const char* id, double lat, double lon);

// "<base>.bmp" from the picture and its "<base>.dat" with the bounds.
bool WriteMapFiles(const std::string& base, const QImage& picture, const GeoBounds& bounds);

// One map window of 400 x 300 pixels, shown; destroyed after the test unless it closed itself.
class MapWindowTest : public TempFolderTest {
  protected:
    MapWindowTest() : TempFolderTest("plorix-mapwindow-") {}
    void SetUp() override;
    void TearDown() override;

    // The whole picture as the window shows it.
    QImage Picture() const;
    // The pixel of a position in the window's current projection.
    QPoint PixelOf(double lat, double lon) const;
    // The colour 0x00BBGGRR at a pixel or one of its eight neighbours.
    bool ColourNear(QPoint p, uint32_t ref, int radius = 1) const;
    // Pixels of the picture in this colour.
    int CountColour(uint32_t ref) const;
    // Opens a map of the picture over the bounds in the window, as Open Map does, and redraws.
    bool OpenMap(const QImage& map, const GeoBounds& bounds);
    VXTOption& Settings() const { return **settings; }

    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<TestMapWindowFrame> frame;
    QPointer<TMDIChild> window;
};

// A map to draw on: light grey with darker squares, so white label boxes and thin lines show.
QImage TestMapPicture(int width, int height);
