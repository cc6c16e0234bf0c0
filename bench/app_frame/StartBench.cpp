// Start to the first drawn main window, as the user waits for it: the program's start as a
// process of its own (the settings, the control created by class id, the first map window
// painted) against a minimal Qt main window's process, the two alternated in one loop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/platform_com/TempConfig.h"

extern char** environ;

namespace {

// Milliseconds from the spawn of `first-paint <which>` to the byte it writes once painted.
double TimeStart(const char* which) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(FIRST_PAINT_PATH), const_cast<char*>(which), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, FIRST_PAINT_PATH, &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char byte = 0;
    const bool painted = read(out[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_StartToFirstDrawnWindowRatio(benchmark::State& state) {
    TempConfig config;  // settings of its own, with the control registered in them
    const std::string regsvr =
        std::string("'") + REGSVR_TOOL_PATH + "' -s '" + ZELNIK_MODULE_PATH + "' >/dev/null";
    if (std::system(regsvr.c_str()) != 0) std::abort();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TimeStart("frame");  // the files in the page cache, as a second start has them
    TimeStart("qt");
    double programMs = 0, floorMs = 0;
    for (auto _ : state) {
        programMs += TimeStart("frame");
        floorMs += TimeStart("qt");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_ms"] = programMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio"] = programMs / floorMs;
}
BENCHMARK(BM_StartToFirstDrawnWindowRatio)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
