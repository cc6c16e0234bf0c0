// Opening and zooming a 6000 x 6000 24-bit bitmap map, against plain Qt on the same file.
// Goals: opening at most 1.5 times a plain QImage::load; a zoom step at most 1.5 times one
// QImage::scaled to the new size (the map is not decoded again for a zoom step).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"

namespace {

constexpr int kSide = 6000;

// A map with its calibration in a folder of its own, made once and removed at exit.
class BenchMap {
  public:
    BenchMap() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plorix-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        QImage image(kSide, kSide, QImage::Format_RGB888);
        // Stripes, so that the file is not one colour and scaling has something to pick.
        for (int y = 0; y < kSide; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < kSide * 3; ++x) line[x] = static_cast<uchar>((x / 3 + y) * 7);
        }
        image.save(Bitmap(), "BMP");
        std::ofstream(folder_ / "map.dat", std::ios::binary)
            << "ido_top = 36.0\r\nkei_left = 135.0\r\nido_bottom = 35.0\r\nkei_right = 136.0\r\n";
    }
    ~BenchMap() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    QString Bitmap() const { return QString::fromStdString((folder_ / "map.bmp").string()); }

  private:
    std::filesystem::path folder_;
};

const BenchMap& TheMap() {
    static const BenchMap map;
    return map;
}

void OpenBitmapMap(benchmark::State& state) {
    const QString path = TheMap().Bitmap();
    QImage picture;
    Canvas canvas(&picture);
    Map map(100, 100);
    for (auto _ : state)
        if (!map.Open(&canvas, path)) state.SkipWithError("Open failed");
    benchmark::DoNotOptimize(picture.constBits());
}
BENCHMARK(OpenBitmapMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainQImageLoad(benchmark::State& state) {
    const QString path = TheMap().Bitmap();
    // The plain load needs the same allowance: the picture is over Qt's default of 128 MB.
    QImageReader::setAllocationLimit(1024);
    for (auto _ : state) {
        QImage image;
        if (!image.load(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PlainQImageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// One zoom step from level 0 (timed), then back to level 0 (not timed).
void ZoomStep(benchmark::State& state, bool in) {
    QImage picture;
    Canvas canvas(&picture);
    Map map(100, 100);
    if (!map.Open(&canvas, TheMap().Bitmap())) state.SkipWithError("Open failed");
    for (auto _ : state) {
        if (!map.Zoom(in)) state.SkipWithError("Zoom failed");
        benchmark::DoNotOptimize(picture.constBits());
        state.PauseTiming();
        map.Zoom(!in);
        state.ResumeTiming();
    }
}
void ZoomOutStep(benchmark::State& state) {
    ZoomStep(state, false);
}
void ZoomInStep(benchmark::State& state) {
    ZoomStep(state, true);
}
BENCHMARK(ZoomOutStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoomInStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainScaled(benchmark::State& state) {
    QImageReader::setAllocationLimit(1024);
    const QImage image(TheMap().Bitmap());
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const QImage scaled =
            source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(PlainScaled)
    ->Arg(kSide / 2)
    ->Arg(kSide * 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
