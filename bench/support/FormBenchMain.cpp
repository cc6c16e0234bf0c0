// The main of the benchmarks that build forms: a QApplication on the offscreen platform (unless
// the caller chose another) and the "C" numeric locale back, as the form tests have it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app/ui/NumericLocale.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RestoreNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
