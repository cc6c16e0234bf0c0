// Redraw speed of the map window against Qt's own drawing of the same pixels; a redraw is timed
// with the paint that brings it to the screen, which is what the user waits for. Goals:
// - a day (1,000,000 track points in legs of 1,000, 1,000 waypoints, 20 routes) over a
//   6000 x 6000 map in a window of 1000 x 800: at most 2x one drawPolyline of the track onto a
//   6000 x 6000 picture (RedrawDayOverMapRatio);
// - the same day on the grid without a map, 1000 x 800: at most 1.5x one drawPolyline onto a
//   picture of that size (RedrawDayOnGridRatio);
// - the track alone on 2000 x 2000 pixels without a map: at most 1.5x one drawPolyline
//   (RedrawTrackRatio);
// - a 6000 x 6000 map without vectors: at most 1.5x one drawImage of the part the window shows
//   (RedrawBareMapRatio).
//
// On a shared machine the load changes between two benchmarks; the *Ratio benchmarks time the
// redraw and its plain counterpart in turn within one loop and report both and their ratio.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/app_mapwindow/app_mapwindow_bench
#include "MapWindowWorkloads.h"

namespace {

using namespace workload;

constexpr int kSide = 2000;
constexpr int kMapSide = 6000;

// A window whose picture is kSide x kSide pixels, without a map, holding the track.
std::unique_ptr<FramedWindow> TrackWindow() {
    auto framed = std::make_unique<FramedWindow>();
    TMDIChild& window = framed->window;
    window.resize(kSide, kSide);
    FillTrack(*window.FData);
    window.RedrawMap();
    return framed;
}

// The window's redraw with the paint that shows it, timed in turn with one polyline of the same
// points onto a picture of `size`.
void TimeRedrawAgainstPolyline(benchmark::State& state, TMDIChild& window, QSize size) {
    Screen screen(window);
    PlainPolyline plain(window, size);
    TimeInTurn(
        state,
        [&] {
            window.RedrawMap();
            screen.Paint();
        },
        [&] { plain.Draw(); });
}

void RedrawTrack(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    Screen screen(*window);
    for (auto _ : state) {
        window->RedrawMap();
        screen.Paint();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(RedrawTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

void PolylineOfTheSamePoints(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    PlainPolyline plain(*window, QSize(kSide, kSide));
    for (auto _ : state) plain.Draw();
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PolylineOfTheSamePoints)->Unit(benchmark::kMillisecond)->UseRealTime();

void RedrawTrackRatio(benchmark::State& state) {
    const auto framed = TrackWindow();
    FramedWindow& window = *framed;
    TimeRedrawAgainstPolyline(state, *window, QSize(kSide, kSide));
}
BENCHMARK(RedrawTrackRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

// A window of 1000 x 800 pixels over a calibrated 6000 x 6000 map, scrolled into the middle.
struct MapWindow {
    Folder folder{"mapwindow-bench"};
    FramedWindow framed;
    TMDIChild& window = *framed;

    MapWindow() {
        const std::string base = folder.Path("big");
        WriteMap(base, kMapSide);
        window.resize(1000, 800);
        window.FMap->Open(window.MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
        window.show();
        window.RedrawMap();
        window.ScrollIntoView(3000, 3000);
        QApplication::processEvents();
    }
};

// The redraw, and the window's part of the picture brought to the screen's pixels.
void RedrawBareMap(benchmark::State& state) {
    MapWindow w;
    Screen screen(w.window);
    for (auto _ : state) {
        w.window.RedrawMap();
        screen.Paint();
    }
}
BENCHMARK(RedrawBareMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// One drawImage of the part of the map the window shows, onto a picture of its size.
void DrawVisiblePart(const MapWindow& w, QImage& screen) {
    const QRect visible(QPoint(w.window.scrollArea->horizontalScrollBar()->value(),
                               w.window.scrollArea->verticalScrollBar()->value()),
                        screen.size());
    QPainter painter(&screen);
    painter.drawImage(QPoint(0, 0), w.window.FMap->BasePicture(), visible);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
}

void DrawImageOfTheVisiblePart(benchmark::State& state) {
    MapWindow w;
    QImage screen(w.window.scrollArea->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) DrawVisiblePart(w, screen);
}
BENCHMARK(DrawImageOfTheVisiblePart)->Unit(benchmark::kMillisecond)->UseRealTime();

void RedrawBareMapRatio(benchmark::State& state) {
    MapWindow w;
    Screen screen(w.window);
    QImage plain(w.window.scrollArea->viewport()->size(), QImage::Format_RGB32);
    TimeInTurn(
        state,
        [&] {
            w.window.RedrawMap();
            screen.Paint();
        },
        [&] { DrawVisiblePart(w, plain); });
}
BENCHMARK(RedrawBareMapRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

void RedrawDayOverMapRatio(benchmark::State& state) {
    MapWindow w;
    FillDay(*w.window.FData);
    w.window.RedrawMap();
    TimeRedrawAgainstPolyline(state, w.window, QSize(kMapSide, kMapSide));
}
BENCHMARK(RedrawDayOverMapRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

void RedrawDayOnGridRatio(benchmark::State& state) {
    FramedWindow window;
    window->resize(1000, 800);
    window->show();
    FillDay(*window->FData);
    window->RedrawMap();
    QApplication::processEvents();
    TimeRedrawAgainstPolyline(state, *window, window->scrollArea->viewport()->size());
}
BENCHMARK(RedrawDayOnGridRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
