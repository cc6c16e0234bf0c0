// The waypoint editor on large tables: loading n waypoints into the grid and storing them back,
// and pasting n rows. Goals: under 0.5 s for 10,000 rows each, and linear (100,000 rows take at
// most 12 times as long as 10,000).
//
// The paste runs the editor's paste routine on n rows directly: the clipboard itself gives a
// paste at most 32766 bytes, far fewer rows.
#include <benchmark/benchmark.h>

#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditWaypoint.h"
#include "app/editors/GridClipboard.h"
#include "app/host/ZelnikHost.h"
#include "app/settings/VXTOption.h"
#include "app/ui/StringGrid.h"
#include "control/com/ZelnikCtrl.h"
#include "tests/platform_com/TempConfig.h"

namespace {

// Default settings, read from and written to a registry folder of the benchmark's own.
struct Settings {
    TempConfig config;
    VXTOption options;
};

// A control with the large symbol table, as the editors name symbols through it.
TZelnik& Control() {
    static TZelnik zelnik;
    if (!zelnik.IsCreated()) {
        CZelnikCtrl* control = CZelnikCtrl::Create();
        zelnik.Attach(control);
        control->Release();
        zelnik.SetProductID(119);
    }
    return zelnik;
}

void Fill(PlorixFile& data, int n) {
    data.SetWaypointCount(n);
    const short symbols[] = {18, 8220, 8246, 16384, 99};
    for (int i = 0; i < n; ++i) {
        const std::string id = "WP" + std::to_string(i);
        data.SetWaypoint(i, id.c_str(), "comment", 35 + i * 1e-5, 139 + i * 1e-5, i % 3000, 0,
                         25.5f, symbols[i % 5], 3);
    }
}

void BM_LoadAndStore(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PlorixFile data;
    Fill(data, n);
    Settings settings;
    TfrmEditWaypoint editor(settings.options, &Control());
    PlorixFile stored;
    for (auto _ : state) {
        editor.LoadWaypoints({}, &data);
        editor.StoreWaypoints(&stored);
    }
    if (stored.waypointCount != n) state.SkipWithError("rows lost");
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadAndStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Paste(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "WP" + std::to_string(i) +
                "\t 35.123456\t139.654321\t120   \tcomment\tWaypoint dot\t3\t25.5\r\n";
    Settings settings;
    TfrmEditWaypoint editor(settings.options, &Control());
    PlorixFile empty;
    for (auto _ : state) {
        editor.LoadWaypoints({}, &empty);
        PasteGridRows(*editor.sgEditWaypoint, SplitPastedRows(text), 1);
    }
    if (editor.sgEditWaypoint->RowCount() != n + 1) state.SkipWithError("rows lost");
    state.SetComplexityN(n);
}
BENCHMARK(BM_Paste)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
