// Reading and writing a settings hive whose one key holds many values (20,000 to 80,000), as a
// crafted settings file brings them: the time per value stays the same as the key grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace {

using registry::Hive;
using registry::HiveImage;

constexpr const char* kPlorix = "Software\\Tavrel\\Plorix2";

// `values` numbers under the settings key.
HiveImage ManyValues(int values) {
    HiveImage hive(Hive::CurrentUser);
    for (int i = 0; i < values; ++i)
        hive.WriteDword(kPlorix, "Value" + std::to_string(i), static_cast<uint32_t>(i));
    return hive;
}

// Between reading the hive and writing it back, what the settings do: look each one up and
// write it again.
void Settings(HiveImage& hive) {
    for (const char* name : {"GPSModelID", "MapPath", "CommPort", "PenColor", "MaxBaudrate"}) {
        benchmark::DoNotOptimize(hive.Find(kPlorix, name));
        hive.WriteDword(kPlorix, name, 1);
    }
}

// 20,000, 40,000 and 80,000 values, with the fit of the time to their number.
void KeySizes(benchmark::internal::Benchmark* b) {
    b->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_HiveParseAndSerialize(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    const std::string text = ManyValues(values).Serialize();
    for (auto _ : state) {
        HiveImage hive = HiveImage::Parse(Hive::CurrentUser, text);
        Settings(hive);
        benchmark::DoNotOptimize(hive.Serialize());
    }
    state.SetItemsProcessed(state.iterations() * values);
    state.SetComplexityN(values);
}
BENCHMARK(BM_HiveParseAndSerialize)->Apply(KeySizes);

// The same through the file: the locked load and save the settings make at exit.
void BM_HiveUpdateOnDisk(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "plorix-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const char* old = std::getenv("PLORIX_CONFIG_HOME");
    const std::optional<std::string> previous =
        old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("PLORIX_CONFIG_HOME", folder.c_str(), 1);
    if (!ManyValues(values).Save()) state.SkipWithError("the hive could not be written");
    for (auto _ : state) {
        if (!registry::Update(Hive::CurrentUser, Settings)) state.SkipWithError("update failed");
    }
    state.SetItemsProcessed(state.iterations() * values);
    state.SetComplexityN(values);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (previous)
        ::setenv("PLORIX_CONFIG_HOME", previous->c_str(), 1);
    else
        ::unsetenv("PLORIX_CONFIG_HOME");
}
BENCHMARK(BM_HiveUpdateOnDisk)->Apply(KeySizes);

}  // namespace
