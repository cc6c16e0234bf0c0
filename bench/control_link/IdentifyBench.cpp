// Product identification over the simulated receiver with the receiver's own time-outs: the
// time is the exchange itself, with no fixed sleep in it.
#include <benchmark/benchmark.h>

#include "control/store/ZubData.h"
#include "tests/support/GarminSim.h"

static void BM_IdentifyOverPty(benchmark::State& state) {
    sim::GarminSimulator receiver;
    receiver.AttachAsComPort(1);
    ZubData zub(nullptr);
    int32_t id = 0, version = 0;
    char text[64];
    for (auto _ : state) {
        if (zub.ReadProductID(PortSettings{}, id, version, text) != 1)
            state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_IdentifyOverPty)->Unit(benchmark::kMillisecond);
