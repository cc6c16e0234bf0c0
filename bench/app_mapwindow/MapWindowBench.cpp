// Redraw speed of the map window against Qt's own drawing of the same pixels. Goals: a redraw
// of a 1,000,000-point track (legs of 1,000 points) onto 2000 x 2000 pixels at most 2x one
// drawPolyline of the same points with the same pen; a redraw of a 6000 x 6000 map without
// vectors at most 1.5x one drawImage of the part the window shows.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/app_mapwindow/app_mapwindow_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/ui/ColorRef.h"
#include "app/ui/NumericLocale.h"

namespace {

constexpr int kPoints = 1000000;
constexpr int kLegPoints = 1000;
constexpr int kSide = 2000;
constexpr int kMapSide = 6000;

// A dense track wandering over the whole area, as a day of one-second fixes looks.
void FillTrack(PlorixFile& data) {
    data.AddTrack(1);
    data.SetTrackName(0, "DAY");
    constexpr double kTwoPi = 6.283185307179586;
    for (int i = 0; i < kPoints; ++i) {
        const double a = kTwoPi * i / kPoints;
        TrackData p;
        p.lat = 35.5 + 0.45 * std::sin(7 * a);
        p.lon = 135.5 + 0.45 * std::sin(11 * a + 0.3);
        p.segment = static_cast<int16_t>(i / kLegPoints + 1);
        p.alt = static_cast<float>(i % 2000);
        data.AddTrackData(0, p);
    }
    data.SetTrackSegmentCount(0, kPoints / kLegPoints);
    data.CalcTrackDistance(0, 0);
}

// A window whose picture is kSide x kSide pixels, without a map, holding the track.
std::unique_ptr<TMDIChild> TrackWindow() {
    auto window = std::make_unique<TMDIChild>();
    window->resize(kSide, kSide);
    FillTrack(*window->FData);
    window->RedrawMap();
    return window;
}

void RedrawTrack(benchmark::State& state) {
    const auto window = TrackWindow();
    for (auto _ : state) {
        window->RedrawMap();
        benchmark::DoNotOptimize(window->MapImage->Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(RedrawTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

void PolylineOfTheSamePoints(benchmark::State& state) {
    const auto window = TrackWindow();
    std::vector<QPointF> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        double lat, lon, alt;
        window->FData->GetTrackPosition(0, i, &lat, &lon, &alt);
        points.push_back(window->FMap->ToPixel(lat, lon));
    }
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPen pen(ColorFromRef(0x0000FF));
    pen.setWidth(0);
    for (auto _ : state) {
        QPainter painter(&picture);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PolylineOfTheSamePoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window of 1000 x 800 pixels over a calibrated 6000 x 6000 map, scrolled into the middle.
struct MapWindow {
    std::string folder;
    std::unique_ptr<TMDIChild> window;

    MapWindow() {
        folder = QDir::tempPath().toStdString() + "/plorix-mapwindow-bench-" +
                 std::to_string(getpid());
        QDir().mkpath(QString::fromStdString(folder));
        const std::string base = folder + "/big";
        QImage map(kMapSide, kMapSide, QImage::Format_RGB888);
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; x += 100)
                std::fill_n(map.scanLine(y) + 3 * x, 300, static_cast<uchar>((x + y) / 50));
        map.save(QString::fromStdString(base + ".bmp"), "BMP");
        std::ofstream(base + ".dat", std::ios::binary)
            << CalibrationText({135.0, 36.0, 136.0, 35.0}, kMapSide, kMapSide);
        window = std::make_unique<TMDIChild>();
        window->resize(1000, 800);
        window->FMap->Open(window->MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
        window->show();
        window->RedrawMap();
        window->ScrollIntoView(3000, 3000);
        QApplication::processEvents();
    }
    ~MapWindow() {
        window.reset();
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
};

// The redraw, and the window's part of the picture brought to the screen's pixels.
void RedrawBareMap(benchmark::State& state) {
    MapWindow w;
    QWidget* viewport = w.window->scrollArea->viewport();
    QImage screen(viewport->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.window->RedrawMap();
        viewport->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(RedrawBareMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawImageOfTheVisiblePart(benchmark::State& state) {
    MapWindow w;
    const QImage& map = w.window->FMap->BasePicture();
    QWidget* viewport = w.window->scrollArea->viewport();
    QImage screen(viewport->size(), QImage::Format_RGB32);
    const QRect visible(QPoint(3000, 3000) - QPoint(500, 400), viewport->size());
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(QPoint(0, 0), map, visible);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(DrawImageOfTheVisiblePart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RestoreNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
