// Decoding a whole waypoint or route download from packets already in memory: the cost the
// control adds to what the line takes (a serial line at 9600 baud carries about six 152-byte
// waypoint records a second).
#include <benchmark/benchmark.h>

#include <string>

#include "control/garmin/RouteRecord.h"
#include "control/garmin/RouteTransfer.h"
#include "control/garmin/WaypointRecord.h"
#include "control/garmin/WaypointTransfer.h"
#include "control/store/ZubData.h"
#include "tests/support/ScriptedLink.h"

namespace {

// Queues the packets in the order a download sends them: the announced count, one frame per
// waypoint, then the completion word. The count travels as 16 bits, so it must not pass 65535; a
// count of 0 leaves just the announcement and the completion.
ScriptedLink WaypointDownload(int32_t type, int count) {
    ScriptedLink link;
    link.QueueWord(Pid_Records, static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string ident = "W" + std::to_string(i);
        WaypointPacket p(type, Pid_Wpt_Data, 35 + i * 1e-4, 139, 10, ident.c_str(), "comment", 18,
                         0, 0);
        link.QueueFrame(p.GetFrame());
    }
    link.QueueWord(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt);
    return link;
}

void BM_WaypointDownload(benchmark::State& state) {
    const int32_t productId = static_cast<int32_t>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    RecordingEvents events;
    ZubData data(&events);
    data.SetProductID(productId);
    // SetProductID has to come first: the waypoint type read here fixes the layout of the prepared
    // packets, and the same object decodes them below.
    const ScriptedLink prepared = WaypointDownload(data.GetWaypointType(), count);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass reads its own copy of the link, made while the timer stands still, so that
        // copying the queued frames is not measured.
        ScriptedLink link = prepared;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReceiveWaypoints(data, link));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// GPS12 (4103) and GPS76 (4109), up to the largest count a receiver can announce.
BENCHMARK(BM_WaypointDownload)->Args({87, 1000})->Args({173, 1000})->Args({173, 32767});

void BM_RouteDownload(benchmark::State& state) {
    const int routes = static_cast<int>(state.range(0)), points = 50;
    RecordingEvents events;
    ZubData data(&events);
    data.SetProductID(173);
    ScriptedLink prepared;
    // Each route takes 1 header, 50 waypoints and 49 links, which makes 100 records or 2 * points.
    // 300 routes announce 30000, which still fits the 16-bit word.
    prepared.QueueWord(Pid_Records, static_cast<uint16_t>(routes * (2 * points)));
    for (int r = 0; r < routes; ++r) {
        RouteHeaderPacket h(4202, Pid_Rte_Hdr, 0, ("R" + std::to_string(r)).c_str());
        prepared.QueueFrame(h.GetFrame());
        for (int j = 0; j < points; ++j) {
            // Links stand between waypoints, so the first point of a route has none before it.
            if (j > 0) prepared.QueueFrame(RouteLinkFrame(Pid_Rte_Link_Data));
            WaypointPacket p(4109, Pid_Rte_Wpt_Data, 35, 139, 0, "RP", "", 18, 0, 0);
            prepared.QueueFrame(p.GetFrame());
        }
    }
    prepared.QueueWord(Pid_Xfer_Cmplt, Cmnd_Transfer_Rte);
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedLink link = prepared;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReceiveRoutes(data, link));
    }
    // Items are route points alone, without headers and links: 20 routes count as 1000 items a
    // pass, though 2000 records are decoded.
    state.SetItemsProcessed(state.iterations() * routes * points);
}
BENCHMARK(BM_RouteDownload)->Arg(20)->Arg(300);

}  // namespace
