// Redraw speed of the map window against Qt's own drawing of the same pixels. Goals: a redraw
// of a 1,000,000-point track (legs of 1,000 points) onto 2000 x 2000 pixels at most 2x one
// drawPolyline of the same points with the same pen; a redraw of a 6000 x 6000 map without
// vectors at most 1.5x one drawImage of the part the window shows.
//
// On a shared machine the load changes between two benchmarks; the *Ratio benchmarks time the
// redraw and its plain counterpart in turn within one loop and report both and their ratio.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/app_mapwindow/app_mapwindow_bench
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
#include "tests/support/form/TestMapWindowFrame.h"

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

// A window in a frame of its own (default settings in a registry folder of its own).
struct FramedWindow {
    OwnMapWindowFrame own;
    TMDIChild window{own.frame};
    TMDIChild* operator->() { return &window; }
    TMDIChild& operator*() { return window; }
};

// A window whose picture is kSide x kSide pixels, without a map, holding the track.
std::unique_ptr<FramedWindow> TrackWindow() {
    auto framed = std::make_unique<FramedWindow>();
    TMDIChild& window = framed->window;
    window.resize(kSide, kSide);
    FillTrack(*window.FData);
    window.RedrawMap();
    return framed;
}

void RedrawTrack(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    for (auto _ : state) {
        window->RedrawMap();
        benchmark::DoNotOptimize(window->MapImage->Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(RedrawTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The track's points in pixels and a picture of the window's size, drawn with the pen the
// window's first leg takes (palette entry 0, one pixel wide).
struct PlainPolyline {
    std::vector<QPointF> points;
    QImage picture{kSide, kSide, QImage::Format_RGB32};
    QPen pen{ColorFromRef(0x0000FF)};

    explicit PlainPolyline(const TMDIChild& window) {
        points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            double lat, lon, alt;
            window.FData->GetTrackPosition(0, i, &lat, &lon, &alt);
            points.push_back(window.FMap->ToPixel(lat, lon));
        }
        picture.fill(Qt::white);
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
    }
    void Draw() {
        QPainter painter(&picture);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
};

void PolylineOfTheSamePoints(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    PlainPolyline plain(*window);
    for (auto _ : state) plain.Draw();
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PolylineOfTheSamePoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times `measured` and `plain` in turn on every iteration; reports milliseconds of each and
// measured / plain.
template <class Measured, class Plain>
void TimeInTurn(benchmark::State& state, Measured&& measured, Plain&& plain) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> measuredTime{}, plainTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        measured();
        const auto t1 = Clock::now();
        plain();
        const auto t2 = Clock::now();
        measuredTime += t1 - t0;
        plainTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["measured_ms"] = measuredTime.count() * 1e3 / n;
    state.counters["plain_ms"] = plainTime.count() * 1e3 / n;
    state.counters["ratio"] = measuredTime / plainTime;
}

void RedrawTrackRatio(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    PlainPolyline plain(*window);
    TimeInTurn(
        state, [&] { window->RedrawMap(); }, [&] { plain.Draw(); });
}
BENCHMARK(RedrawTrackRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

// A window of 1000 x 800 pixels over a calibrated 6000 x 6000 map, scrolled into the middle.
struct MapWindow {
    std::string folder;
    OwnMapWindowFrame own;
    std::unique_ptr<TMDIChild> window;

    MapWindow() {
        folder =
            QDir::tempPath().toStdString() + "/plorix-mapwindow-bench-" + std::to_string(getpid());
        QDir().mkpath(QString::fromStdString(folder));
        const std::string base = folder + "/big";
        QImage map(kMapSide, kMapSide, QImage::Format_RGB888);
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; x += 100)
                std::fill_n(map.scanLine(y) + 3 * x, 300, static_cast<uchar>((x + y) / 50));
        map.save(QString::fromStdString(base + ".bmp"), "BMP");
        std::ofstream(base + ".dat", std::ios::binary)
            << CalibrationText({135.0, 36.0, 136.0, 35.0}, kMapSide, kMapSide);
        window = std::make_unique<TMDIChild>(own.frame);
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

// One drawImage of the part of the map the window shows, onto a picture of its size.
void DrawVisiblePart(const MapWindow& w, QImage& screen) {
    const QRect visible(QPoint(w.window->scrollArea->horizontalScrollBar()->value(),
                               w.window->scrollArea->verticalScrollBar()->value()),
                        screen.size());
    QPainter painter(&screen);
    painter.drawImage(QPoint(0, 0), w.window->FMap->BasePicture(), visible);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
}

void DrawImageOfTheVisiblePart(benchmark::State& state) {
    MapWindow w;
    QImage screen(w.window->scrollArea->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) DrawVisiblePart(w, screen);
}
BENCHMARK(DrawImageOfTheVisiblePart)->Unit(benchmark::kMillisecond)->UseRealTime();

void RedrawBareMapRatio(benchmark::State& state) {
    MapWindow w;
    QWidget* viewport = w.window->scrollArea->viewport();
    QImage shown(viewport->size(), QImage::Format_RGB32);
    QImage plain(viewport->size(), QImage::Format_RGB32);
    TimeInTurn(
        state,
        [&] {
            w.window->RedrawMap();
            viewport->render(&shown);
        },
        [&] { DrawVisiblePart(w, plain); });
}
BENCHMARK(RedrawBareMapRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
