// Tracks with many legs. Goals: every export of 1,000,000 points in 10,000 legs at most 1.5 times
// the same points in one leg; a walk over all legs (moving part of each) of 1,000,000 points in
// 10,000 legs at most 12 times that of 100,000 points in 1,000 legs. A file whose track declares
// far more legs than its points carry loads and exports as fast as its few points.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommonLib/PlorixFile.h"

namespace {

// n points spread evenly over `legs` legs, times from 2002 on, one second apart.
PlorixFile& TrackOf(int n, int legs) {
    static std::map<std::pair<int, int>, PlorixFile> made;
    auto [it, fresh] = made.try_emplace({n, legs});
    if (!fresh) return it->second;
    PlorixFile& f = it->second;
    f.AddTrack(1);
    for (int i = 0; i < n; ++i) {
        TrackData p;
        p.lat = 35 + i * 1e-5;
        p.lon = 139 + i * 1e-5;
        p.time = 400000000 + i;
        p.segment = static_cast<int16_t>(1 + static_cast<int64_t>(i) * legs / n);
        p.alt = static_cast<float>(i % 1000);
        f.AddTrackData(0, p);
    }
    f.SetTrackSegmentCount(0, legs);
    f.CalcTrackDistance(0, 0);
    return f;
}

std::string TempPath(const char* name) {
    return std::string(P_tmpdir) + "/plorix-bench-" + std::to_string(getpid()) + "-" + name;
}

using Export = std::function<int(PlorixFile&, const char* path)>;

void ExportTrack(benchmark::State& state, const Export& run) {
    PlorixFile& f = TrackOf(1000000, static_cast<int>(state.range(0)));
    const std::string path = TempPath("export");
    for (auto _ : state)
        if (!run(f, path.c_str())) state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * f.GetTrackDataCount(0));
    std::remove(path.c_str());
}

#define EXPORT_BENCHMARK(name, call)                                           \
    void name(benchmark::State& state) {                                       \
        ExportTrack(state, [](PlorixFile& f, const char* p) { return call; }); \
    }                                                                          \
    BENCHMARK(name)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()

EXPORT_BENCHMARK(ExportPot, f.ExportPot(p, 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0));
EXPORT_BENCHMARK(ExportKml, f.ExportKml(p, 1));
EXPORT_BENCHMARK(ExportPcx5, f.ExportPcx5(p, 1, 100, "WGS 84", "WGS 84", 0, 0, 0, 0, 0));
EXPORT_BENCHMARK(ExportIgc, f.ExportIgc(p, 1, "bench", "WGS 84"));
EXPORT_BENCHMARK(ExportText, f.ExportText(p, 1, 0));
EXPORT_BENCHMARK(ExportProAtlas, f.ExportProAtlas(p, 1));
EXPORT_BENCHMARK(ExportMapServer, f.ExportMapServer(p, true, true, false, false, nullptr, 0, 1));

// What the track editor does for its leg list: each leg's points and moving part.
void WalkAllLegs(benchmark::State& state) {
    const PlorixFile& f =
        TrackOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int s = 1; s <= f.GetTrackSegmentCount(0); ++s) {
            int first = -1, last = -1;
            f.FindMovingRange(0, s, 10.0, &first, &last);
            sum += last - first + f.GetTrackSegmentDataCount(0, s);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WalkAllLegs)
    ->Args({100000, 1000})
    ->Args({1000000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A native file of `points` points on legs 1, 1, 2, 2, ... whose track declares `legs` legs,
// loaded, then exported in every track format.
void LoadAndExportDeclaredLegs(benchmark::State& state) {
    PlorixFile source;
    source.AddTrack(1);
    for (int i = 0; i < state.range(1); ++i) {
        TrackData p;
        p.lat = 35 + i * 0.01;
        p.lon = 139;
        p.time = 400000000 + i;
        p.segment = static_cast<int16_t>(1 + i / 2);
        source.AddTrackData(0, p);
    }
    source.SetTrackSegmentCount(0, static_cast<int>(state.range(0)));
    const std::vector<uint8_t> bytes = source.SaveBytes();
    const std::string path = TempPath("declared");
    for (auto _ : state) {
        PlorixFile f;
        int ok = f.LoadBytes(bytes);
        ok &= f.ExportPot(path.c_str(), 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
        ok &= f.ExportPcx5(path.c_str(), 1, 100, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
        ok &= f.ExportKml(path.c_str(), 1);
        ok &= f.ExportIgc(path.c_str(), 1, "bench", "WGS 84");
        ok &= f.ExportText(path.c_str(), 1, 0);
        ok &= f.ExportProAtlas(path.c_str(), 1);
        ok &= f.ExportMapServer(path.c_str(), true, true, false, false, nullptr, 0, 1);
        if (!ok) state.SkipWithError("load or export failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(LoadAndExportDeclaredLegs)
    ->Args({0x7fffffff, 1})
    ->Args({33554432, 13})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
