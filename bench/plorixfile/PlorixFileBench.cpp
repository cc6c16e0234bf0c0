// Growth and native-file speed of the data object, against plain reads and writes of the same
// bytes. Goals: save at least a fifth of the plain speed, load at most 3 times one plain read;
// appending 1,000,000 points at most 12 times the time of 100,000.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "platform/FileOutput.h"

namespace {

constexpr int kPoints = 1000000;

// The point depends on i alone, so every run works on the same data. The last of 1,000,000 points
// lies at 35.999999, 139.999999, and the altitude repeats 0 to 999.
TrackData PointAt(int i) {
    TrackData p;
    p.lat = 35 + i * 1e-6;
    p.lon = 139 + i * 1e-6;
    p.time = i;
    p.segment = 1;
    p.alt = static_cast<float>(i % 1000);
    return p;
}

// Built on the first call and shared by the benchmarks after that, hence the const reference.
// Callers must fetch it once before their timed loop, or the first pass would also pay for
// appending a million points.
const PlorixFile& BigObject() {
    static const PlorixFile f = [] {
        PlorixFile g;
        g.AddTrack(1);
        for (int i = 0; i < kPoints; ++i) g.AddTrackData(0, PointAt(i));
        // The points arrive already marked with leg 1, so the leg count is declared once after the
        // loop, before the distances are calculated.
        g.SetTrackSegmentCount(0, 1);
        g.CalcTrackDistance(0, 0);
        return g;
    }();
    return f;
}

// The process id keeps two runs at the same time apart; within one run each benchmark has to pass
// a name of its own.
std::string TempPath(const char* name) {
    return std::string(P_tmpdir) + "/plorix-bench-" + std::to_string(getpid()) + "-" + name;
}

void AppendPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new object each pass makes the track grow from empty every time. Its destruction at
        // the end of the loop body is timed as well.
        PlorixFile f;
        f.AddTrack(1);
        for (int i = 0; i < n; ++i) f.AddTrackData(0, PointAt(i));
        benchmark::DoNotOptimize(f.GetTrackDataCount(0));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// With linear growth both sizes show the same items per second. Twelve times the time for ten
// times the points means the rate may fall to 10/12, about 83 percent.
BENCHMARK(AppendPoints)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveFile(benchmark::State& state) {
    const PlorixFile& f = BigObject();
    const std::string path = TempPath("save.px2");
    for (auto _ : state)
        if (!f.SaveFile(path.c_str())) state.SkipWithError("SaveFile failed");
    // The encoding that supplies the size runs after the loop and is not timed. The plain
    // baselines count the same encoded size, so the byte rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.SaveBytes().size()));
    std::remove(path.c_str());
}
BENCHMARK(SaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadFile(benchmark::State& state) {
    const std::string path = TempPath("load.px2");
    // Written once before the loop, so the passes time reading and decoding alone.
    BigObject().SaveFile(path.c_str());
    for (auto _ : state) {
        PlorixFile f;
        if (!f.LoadFile(path.c_str())) state.SkipWithError("LoadFile failed");
        benchmark::DoNotOptimize(f.GetTrackDataCount(0));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(BigObject().SaveBytes().size()));
    std::remove(path.c_str());
}
BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the file work without the file system.
void EncodeOnly(benchmark::State& state) {
    const PlorixFile& f = BigObject();
    size_t n = 0;
    // The size is kept outside the loop for the byte count; each pass encodes the same unchanged
    // object, so the last size stands for all of them.
    for (auto _ : state) n = f.SaveBytes().size();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(EncodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void DecodeOnly(benchmark::State& state) {
    // The encoded bytes are made once, outside the timing, and each pass decodes them into an
    // empty object.
    const std::vector<uint8_t> bytes = BigObject().SaveBytes();
    for (auto _ : state) {
        PlorixFile f;
        f.LoadBytes(bytes);
        benchmark::DoNotOptimize(f.GetTrackDataCount(0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baselines: the same bytes with one write or one read call.
void PlainWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BigObject().SaveBytes();
    const std::string path = TempPath("plain.px2");
    for (auto _ : state) {
        // O_TRUNC empties the file left by the previous pass, so each pass writes the full length
        // again. The single write call has to take all the bytes: a short count is reported as an
        // error, not continued.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through the safe replacement SaveFile uses (temporary file, fsync, rename).
void PlainWriteReplacing(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BigObject().SaveBytes();
    const std::string path = TempPath("replacing.px2");
    for (auto _ : state)
        if (!fileio::WriteFileReplacing(path, std::span<const uint8_t>(bytes)))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(PlainWriteReplacing)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BigObject().SaveBytes();
    const std::string path = TempPath("plainread.px2");
    fileio::WriteFileReplacing(path, std::span<const uint8_t>(bytes));
    // One buffer of the exact file size serves all passes, so its allocation stays out of the
    // timing. LoadFile, in contrast, builds a new object each pass.
    std::vector<uint8_t> in(bytes.size());
    for (auto _ : state) {
        // The file was written just before, so these reads normally come from the system's page
        // cache and measure copying, not the disk.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, in.data(), in.size()) != static_cast<ssize_t>(in.size()))
            state.SkipWithError("read failed");
        ::close(fd);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
