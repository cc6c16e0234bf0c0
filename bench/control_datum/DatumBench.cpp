// Datum shifts, distances and store appends at the sizes a download brings (10,000 points).
#include <benchmark/benchmark.h>

#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"

namespace {

void BM_WGS84ToLocal(benchmark::State& state) {
    MapDatum datum("Tokyo");
    double lat = 35.0, out[3];
    for (auto _ : state) {
        datum.WGS84ToLocal(lat, 139.5, 20.0, out[0], out[1], out[2]);
        benchmark::DoNotOptimize(out);
        lat += 1e-7;
    }
}
BENCHMARK(BM_WGS84ToLocal);

void BM_CalcDistance(benchmark::State& state) {
    MapDatum datum("Tokyo");
    double lat = 35.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(datum.CalcDistance(lat, 139.5, lat + 1e-4, 139.5001));
        lat += 1e-7;
    }
}
BENCHMARK(BM_CalcDistance);

// One segment filled point by point, then read back, as a track upload and download do.
void BM_TrackSegmentFillAndRead(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ZubData data(nullptr);
        data.AddTrack("bench");
        data.AddTrackSegment(0);
        for (int i = 0; i < points; ++i)
            data.AddTrackData(0, 0, 35.0 + i * 1e-5, 139.5, 10.0, static_cast<uint32_t>(i));
        double out[3];
        for (int i = 0; i < points; ++i) data.GetTrackPosition(0, 0, i, out[0], out[1], out[2]);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_TrackSegmentFillAndRead)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
