// Zoom In, Zoom Out and File > Open as the user meets them (the command and the paint that
// shows its result), each against its floor in the same loop. Goals: Zoom In of a 6000 x 6000
// map under a day of data (MapWindowWorkloads.h) at most 1.5x one QImage::scaled of the map to
// 12000 x 12000; Zoom Out at most 2.5x one scaled to 3000 x 3000; Open of a file of 1,000,000
// points and the first paint at most 2x one read of the file into fresh memory.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/app_mapwindow/app_mapwindow_bench
#include <fcntl.h>
#include <sys/stat.h>

#include "MapWindowWorkloads.h"
#include "app/ui/FileDialog.h"
#include "bench/plorixfile/BigTrack.h"

namespace {

using namespace workload;

constexpr int kMapSide = 6000;

// A window of 1000 x 800 over the 6000 x 6000 map with the day on it, and the map as decoded.
struct DayOverMap {
    Folder folder{"zoom-bench"};
    FramedWindow framed;
    TMDIChild& window = *framed;
    QImage decoded;

    DayOverMap() {
        const std::string base = folder.Path("big");
        WriteMap(base, kMapSide);
        window.resize(1000, 800);
        window.FMap->Open(window.MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
        FillDay(*window.FData);
        window.show();
        window.RedrawMap();
        window.ScrollIntoView(3000, 3000);
        QApplication::processEvents();
        decoded = window.FMap->BasePicture();
    }
};

void Scaled(const QImage& source, int side) {
    const QImage scaled = source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
}

void ZoomInRatio(benchmark::State& state) {
    DayOverMap w;
    Screen screen(w.window);
    TimeInTurn(
        state,
        [&] {
            w.window.mnuVIewZoomInClick();
            screen.Paint();
        },
        [&] { Scaled(w.decoded, 2 * kMapSide); },
        [&] {
            if (w.window.FMap->ZoomLevel() != 1) state.SkipWithError("Zoom In refused");
            w.window.mnuViewZoomOutClick();
        });
}
BENCHMARK(ZoomInRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void ZoomOutRatio(benchmark::State& state) {
    DayOverMap w;
    Screen screen(w.window);
    TimeInTurn(
        state,
        [&] {
            w.window.mnuViewZoomOutClick();
            screen.Paint();
        },
        [&] { Scaled(w.decoded, kMapSide / 2); },
        [&] {
            if (w.window.FMap->ZoomLevel() != -1) state.SkipWithError("Zoom Out refused");
            w.window.mnuVIewZoomInClick();
        });
}
BENCHMARK(ZoomOutRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

// The floor of an open: the file's bytes in fresh memory with one read.
bool ReadOnce(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
    const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
    ok = ok && ::read(fd, bytes.get(), size) == static_cast<ssize_t>(size);
    ::close(fd);
    benchmark::DoNotOptimize(bytes.get());
    return ok;
}

// A fresh window of 1000 x 800 without a map, shown and painted, as File > New leaves it.
std::unique_ptr<FramedWindow> EmptyWindow() {
    auto framed = std::make_unique<FramedWindow>();
    framed->window.resize(1000, 800);
    framed->window.show();
    QApplication::processEvents();
    return framed;
}

void OpenAndFirstPaintRatio(benchmark::State& state) {
    Folder folder("open-bench");
    const std::string path = folder.Path("day.px2");
    if (!bigtrack::Make().SaveFile(path.c_str())) state.SkipWithError("SaveFile failed");
    ScopedFileDialogAnswerer answer([&](const FileDialogRequest&) {
        return FileDialogAnswer{true, QString::fromStdString(path), 2};
    });
    auto window = EmptyWindow();
    TimeInTurn(
        state,
        [&] {
            (*window)->mnuOpenClick();
            Screen(**window).Paint();
        },
        [&] {
            if (!ReadOnce(path)) state.SkipWithError("read failed");
        },
        [&] {
            if ((*window)->FData->GetTrackDataCount(0) != bigtrack::kPoints)
                state.SkipWithError("Open failed");
            window.reset();
            window = EmptyWindow();
        });
}
BENCHMARK(OpenAndFirstPaintRatio)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
