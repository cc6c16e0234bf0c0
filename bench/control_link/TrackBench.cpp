// A download of 10,000 track points from the simulated receiver, which sends no faster than
// the line rate and takes the host's bytes only after their time on the line. The time is set
// against the least the line allows: every byte of both directions, 10 bits at its rate.
#include <benchmark/benchmark.h>

#include <chrono>

#include "control/store/ZubData.h"
#include "tests/support/GarminSim.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/SimTracks.h"

// range(0): the speed limit; 0 runs at 9600 without pacing, which leaves the cost of the
// pty round trips and of both sides' code alone.
static void BM_TrackDownloadPaced(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    const auto limit = paced ? static_cast<int32_t>(state.range(0)) : 9600;
    const auto points = static_cast<size_t>(state.range(1));
    sim::GarminSimulator receiver;
    receiver.AttachAsComPort(1);
    receiver.SetPacing(paced);
    auto tracks = std::make_shared<sim::SimTracks>();
    receiver.AddFeature(tracks);
    receiver.AddFeature(std::make_shared<sim::SimSpeed>());
    sim::SimTrack track;
    track.name = "ACTIVE LOG";
    for (size_t i = 0; i < points; ++i) {
        track.points.push_back({35 + static_cast<double>(i) * 1e-4,
                                139 + static_cast<double>(i) * 1e-4, 10.0f,
                                static_cast<uint32_t>(i), i == 0});
    }
    tracks->SetTracks({track});

    ZubData zub(nullptr);
    if (!zub.SetProductID(130)) state.SkipWithError("no eTrex row");
    zub.capWaypointType = 4108;
    zub.capRouteHeaderType = 4202;
    zub.trackPointType = 4301;
    zub.SetLimitSpeed(limit);
    double wire = 0, elapsed = 0, rawBytes = 0;
    for (auto _ : state) {
        const double wireBefore = receiver.WireSeconds();
        const uint64_t bytesBefore = receiver.HostBytes() + receiver.SentBytes();
        const auto start = std::chrono::steady_clock::now();
        if (zub.DownloadTrack(PortSettings{}) != 1) state.SkipWithError("download failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The receiver's own switching pause is part of the protocol, not of the line.
        const double pause =
            limit > 9600 ? std::chrono::duration<double>(zub.speedSwitchDelay).count() : 0;
        elapsed += took.count() - pause;
        wire += receiver.WireSeconds() - wireBefore;
        rawBytes += static_cast<double>(receiver.HostBytes() + receiver.SentBytes() - bytesBefore);
        state.SetIterationTime(took.count());
    }
    state.counters["wire_s"] = wire / static_cast<double>(state.iterations());
    state.counters["bytes"] = rawBytes / static_cast<double>(state.iterations());
    if (paced) state.counters["x_wire_minimum"] = elapsed / wire;
    state.counters["ms_per_point"] = elapsed * 1000 / static_cast<double>(points);
}
BENCHMARK(BM_TrackDownloadPaced)
    ->Args({0, 10000})
    ->Args({115200, 10000})
    ->Args({9600, 1000})
    ->Args({9600, 10000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
