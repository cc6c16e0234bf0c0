// What the map window benchmarks draw and time: a day of data over one degree square (1,000,000
// track points in legs of 1,000, 1,000 waypoints, 20 routes), a calibrated map of that square,
// a window in a frame of its own, and the two sides of a comparison timed in turn.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/ui/ColorRef.h"
#include "tests/support/form/TestMapWindowFrame.h"

namespace workload {

constexpr int kPoints = 1000000;
constexpr int kLegPoints = 1000;
constexpr int kWaypoints = 1000;
constexpr int kRoutes = 20;
constexpr int kRouteWaypoints = 50;
// The square the data and the map cover.
constexpr double kWest = 135.0, kNorth = 36.0, kEast = 136.0, kSouth = 35.0;

// A dense track wandering over the whole square, as a day of one-second fixes looks.
inline void FillTrack(PlorixFile& data) {
    const int t = data.trackCount;
    data.AddTrack(1);
    data.SetTrackName(t, "DAY");
    constexpr double kTwoPi = 6.283185307179586;
    for (int i = 0; i < kPoints; ++i) {
        const double a = kTwoPi * i / kPoints;
        TrackData p;
        p.lat = 35.5 + 0.45 * std::sin(7 * a);
        p.lon = 135.5 + 0.45 * std::sin(11 * a + 0.3);
        p.segment = static_cast<int16_t>(i / kLegPoints + 1);
        p.alt = static_cast<float>(i % 2000);
        data.AddTrackData(t, p);
    }
    data.SetTrackSegmentCount(t, kPoints / kLegPoints);
    data.CalcTrackDistance(t, 0);
}

// Waypoints on a grid over the square and routes across it, each with its label.
inline void FillMarks(PlorixFile& data) {
    for (int i = 0; i < kWaypoints; ++i) {
        const std::string id = "W" + std::to_string(i);
        const int w = data.AddWaypoint(1);
        data.SetWaypoint(w, id.c_str(), "", 35.02 + (i % 40) * 0.024, 135.02 + (i / 40) * 0.038, 0,
                         0, 0, 18, 3);
    }
    for (int r = 0; r < kRoutes; ++r) {
        data.AddRoute();
        data.SetRouteName(r, ("ROUTE" + std::to_string(r)).c_str());
        for (int j = 0; j < kRouteWaypoints; ++j) {
            const std::string id = "R" + std::to_string(r) + "-" + std::to_string(j);
            data.InsertRouteWaypoint(r, 99999, id.c_str(), "", 35.05 + r * 0.045,
                                     135.05 + j * 0.018, 0, 0, 18, 3);
        }
    }
}

inline void FillDay(PlorixFile& data) {
    FillTrack(data);
    FillMarks(data);
}

// A folder of its own under the temporary folder, removed with the object.
class Folder {
  public:
    explicit Folder(const std::string& name)
        : path_(QDir::tempPath().toStdString() + "/plorix-" + name + "-" +
                std::to_string(getpid())) {
        QDir().mkpath(QString::fromStdString(path_));
    }
    ~Folder() { QDir(QString::fromStdString(path_)).removeRecursively(); }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// "<base>.bmp" of side x side pixels in bands of grey, calibrated to the square.
inline void WriteMap(const std::string& base, int side) {
    QImage map(side, side, QImage::Format_RGB888);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; x += 100)
            std::fill_n(map.scanLine(y) + 3 * x, 3 * std::min(100, side - x),
                        static_cast<uchar>((x + y) / 50));
    map.save(QString::fromStdString(base + ".bmp"), "BMP");
    std::ofstream(base + ".dat", std::ios::binary)
        << CalibrationText({kWest, kNorth, kEast, kSouth}, side, side);
}

// A window in a frame of its own (default settings in a registry folder of its own).
struct FramedWindow {
    OwnMapWindowFrame own;
    TMDIChild window{own.frame};
    TMDIChild* operator->() { return &window; }
    TMDIChild& operator*() { return window; }
};

// What the user sees of a window: its client area brought to pixels, as a paint does.
class Screen {
  public:
    explicit Screen(TMDIChild& window)
        : viewport_(window.scrollArea->viewport()),
          pixels_(viewport_->size(), QImage::Format_RGB32) {}
    void Paint() {
        viewport_->render(&pixels_);
        benchmark::DoNotOptimize(pixels_.constBits());
    }

  private:
    QWidget* viewport_;
    QImage pixels_;
};

// The window's track in pixels and a picture of the given size, drawn with one drawPolyline
// and the pen of the window's first leg (palette entry 0, one pixel wide).
class PlainPolyline {
  public:
    PlainPolyline(const TMDIChild& window, QSize size)
        : picture_(size, QImage::Format_RGB32), pen_(ColorFromRef(0x0000FF)) {
        const int n = window.FData->GetTrackDataCount(0);
        points_.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double lat, lon, alt;
            window.FData->GetTrackPosition(0, i, &lat, &lon, &alt);
            points_.push_back(window.FMap->ToPixel(lat, lon));
        }
        picture_.fill(Qt::white);
        pen_.setWidth(0);
        pen_.setCapStyle(Qt::FlatCap);
    }
    void Draw() {
        QPainter painter(&picture_);
        painter.setPen(pen_);
        painter.drawPolyline(points_.data(), static_cast<int>(points_.size()));
        painter.end();
        benchmark::DoNotOptimize(picture_.constBits());
    }

  private:
    std::vector<QPointF> points_;
    QImage picture_;
    QPen pen_;
};

// Times `measured` and `plain` in turn on every iteration, with `between` (untimed) after each
// turn; reports milliseconds of each side and measured / plain.
template <class Measured, class Plain, class Between>
void TimeInTurn(benchmark::State& state, Measured&& measured, Plain&& plain, Between&& between) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> measuredTime{}, plainTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        measured();
        const auto t1 = Clock::now();
        plain();
        const auto t2 = Clock::now();
        between();
        measuredTime += t1 - t0;
        plainTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["measured_ms"] = measuredTime.count() * 1e3 / n;
    state.counters["plain_ms"] = plainTime.count() * 1e3 / n;
    state.counters["ratio"] = measuredTime / plainTime;
}

template <class Measured, class Plain>
void TimeInTurn(benchmark::State& state, Measured&& measured, Plain&& plain) {
    TimeInTurn(state, measured, plain, [] {});
}

}  // namespace workload
