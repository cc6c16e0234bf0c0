// A track download at 9600 baud from the paced simulated receiver through the map window's
// Download command (the transfer dialog answered, the progress window up, the frame's thread,
// the completion copying into the window), beside the control's own DownloadTrack of the same
// track on the same control in the same iteration. Goals: the window adds at most 2% to the
// control's time, and the UI thread answers events within 50 ms throughout the window's
// download (a 5 ms timer records its largest interval).
//
// The window's time includes the receiver's identification, which the transfer dialog's OK
// makes on the UI thread before the thread starts (about 0.1 s at 9600 baud); the largest gap
// is therefore reported twice: over the whole command, and from the moment the dialog has
// closed and the transfer runs. The line rate sets both times: 1,000 points take about 40 s.
//
// Run: build/release/bench/app_transfer/app_transfer_bench
//      PLORIX_BENCH_TRACK_POINTS=10000 build/release/bench/app_transfer/app_transfer_bench
//      (also registers that many points; at 9600 baud a run of 10,000 takes about 15 minutes)
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "CommonLib/PlorixFile.h"
#include "app/frame/MainFrame.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/TransferStatus.h"
#include "tests/app_frame/FrameFixture.h"
#include "tests/app_frame/SimReceiver.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"

namespace {

constexpr int kPort = 6;
constexpr int kGapTickMs = 5;
constexpr int kWaitMs = 3600 * 1000;

using Clock = std::chrono::steady_clock;

// The transfer dialog's answer: tracks only, the shown datum and offset, OK.
void AnswerTracksOnly(QWidget* modal) {
    modal->findChild<QCheckBox*>("cbTrack")->setChecked(true);
    modal->findChild<QCheckBox*>("cbWaypoint")->setChecked(false);
    modal->findChild<QCheckBox*>("cbRoute")->setChecked(false);
    QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
}

// The largest interval between the ticks of a 5 ms timer on the UI thread while it runs.
class GapMeter {
  public:
    GapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kGapTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        largestMs_ = 0;
        since_.start();
        timer_.start();
    }
    // The largest interval, the one up to now included, and a new largest from now on.
    double Split() {
        Tick();
        return std::exchange(largestMs_, 0.0);
    }
    double Stop() {
        const double largest = Split();
        timer_.stop();
        return largest;
    }

  private:
    void Tick() {
        largestMs_ = std::max(largestMs_, static_cast<double>(since_.nsecsElapsed()) / 1e6);
        since_.restart();
    }

    QTimer timer_;
    QElapsedTimer since_;
    double largestMs_ = 0;
};

void WindowDownloadBesideControl(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    TempConfig config;
    RecordingMessageSink sink;
    frametest::SimReceiver receiver(sim::ETrex(), kPort);
    receiver.sim.AddFeature(std::make_shared<sim::SimSpeed>());
    receiver.sim.SetPacing(true);
    sim::SimTrack track;
    track.name = "ACTIVE LOG";
    for (int i = 0; i < points; ++i)
        track.points.push_back({35.6 + i * 1e-5, 139.7 + i * 1e-5, 40.0f,
                                1000000u + static_cast<uint32_t>(i), i == 0});
    receiver.tracks->SetTracks({track});

    std::unique_ptr<TfrmMain> frame = frametest::NewFrame();
    pOption->SetCommPort(kPort);
    pOption->MaxBaudrate = 9600;
    TMDIChild* window = frame->MapWindows()[0];
    TZelnik& zelnik = frame->Zelnik1;

    bool statusShown = false;
    QObject::connect(frame.get(), &TfrmMain::transferProgress, frame.get(), [&] {
        statusShown |= frame->Forms().transferStatus && frame->Forms().transferStatus->isVisible();
    });
    GapMeter gaps;
    double windowTime = 0, controlTime = 0, dialogTime = 0;
    double largestGap = 0, largestRunningGap = 0;
    for (auto _ : state) {
        window->FData->SetTrackCount(0);
        statusShown = false;
        AnswerNextModal(AnswerTracksOnly);
        gaps.Start();
        const auto windowStart = Clock::now();
        window->mnuGPSDownload->trigger();  // returns once the dialog is closed
        const std::chrono::duration<double> dialogTook = Clock::now() - windowStart;
        const double dialogGap = gaps.Split();
        const bool done = frametest::WaitFor([&] { return !window->FBusy; }, kWaitMs);
        const std::chrono::duration<double> windowTook = Clock::now() - windowStart;
        const double runningGap = gaps.Stop();
        largestGap = std::max({largestGap, dialogGap, runningGap});
        largestRunningGap = std::max(largestRunningGap, runningGap);
        if (!done || window->FData->trackCount != 1 ||
            window->FData->GetTrackDataCount(0) != points || !sink.messages().empty()) {
            state.SkipWithError("the window's download did not bring the track");
            break;
        }
        if (!statusShown) {
            state.SkipWithError("no progress window during the download");
            break;
        }

        zelnik.SetCommPort(kPort);
        const auto controlStart = Clock::now();
        const int32_t answer = zelnik.DownloadTrack();
        const std::chrono::duration<double> controlTook = Clock::now() - controlStart;
        const int32_t got = zelnik.GetTrackDataCount(0);
        zelnik.DeleteTrackAll();
        if (answer != 1 || got != points) {
            state.SkipWithError("the control's download did not bring the track");
            break;
        }
        windowTime += windowTook.count();
        dialogTime += dialogTook.count();
        controlTime += controlTook.count();
        state.SetIterationTime(windowTook.count());
    }
    frame.reset();
    frmMain = nullptr;
    if (controlTime <= 0) return;
    const auto n = static_cast<double>(state.iterations());
    state.counters["window_s"] = windowTime / n;
    state.counters["control_s"] = controlTime / n;
    state.counters["window_extra_pct"] = (windowTime - controlTime) * 100 / controlTime;
    state.counters["dialog_s"] = dialogTime / n;
    state.counters["ui_largest_gap_ms"] = largestGap;
    state.counters["ui_largest_gap_running_ms"] = largestRunningGap;
}

void Points(benchmark::internal::Benchmark* b) {
    b->Arg(1000);
    if (const char* more = std::getenv("PLORIX_BENCH_TRACK_POINTS")) {
        const int n = std::atoi(more);
        if (n > 0 && n != 1000) b->Arg(n);
    }
}

BENCHMARK(WindowDownloadBesideControl)
    ->Apply(Points)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
