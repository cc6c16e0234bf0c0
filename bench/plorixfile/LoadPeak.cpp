// Peak memory of loading the native file of 1,000,000 points (legs of 1,000) against the file's
// size. Goal: the load raises the peak resident size by at most 1.3 times the file.
//
//   native-load-peak [FOLDER]   writes the file there (default: the temporary folder) in a child
//                               process, then loads it and prints the figures
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "bench/plorixfile/BigTrack.h"
#include "tests/support/ProcessMemory.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : P_tmpdir;
    const std::string path = folder + "/native-load-peak-" + std::to_string(getpid()) + ".px2";
    // The writer's memory stays in its own process.
    const pid_t child = fork();
    if (child == 0) _exit(bigtrack::Make().SaveFile(path.c_str()) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    std::ifstream probe(path, std::ios::binary | std::ios::ate);
    const double fileKb = static_cast<double>(probe.tellg()) / 1024;
    probe.close();

    RestartPeakMemory();
    const long before = ProcessStatusKiB("VmRSS");
    PlorixFile data;
    const int ok = data.LoadFile(path.c_str());
    const long peak = ProcessStatusKiB("VmHWM");
    const long after = ProcessStatusKiB("VmRSS");
    std::remove(path.c_str());
    if (!ok || data.GetTrackDataCount(0) != bigtrack::kPoints) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    std::printf("file %.0f kB; resident before %ld kB, peak %ld kB, after %ld kB\n", fileKb, before,
                peak, after);
    std::printf("peak rise %.0f kB = %.3f x the file; held after the load %.3f x the file\n",
                static_cast<double>(peak - before), (peak - before) / fileKb,
                (after - before) / fileKb);
    return 0;
}
