// A receiver that stops answering part way through a download of all three kinds, through the
// map window's Download command with the control's own time-outs and speeds (the receiver moved
// to 115200 baud, then silent after 40 frames of its track log). Two figures:
//   StallToMessage      from the receiver's last frame to the message that the transfer broke
//                       off (goal: about the control's 5 s time-out, not one wait per kind);
//   CancelToWindowGone  from Cancel in the progress window, pressed once the receiver is
//                       silent, to the window gone (goal: within 0.5 s).
//
// Run: build/release/bench/app_transfer/app_transfer_bench --benchmark_filter=Silent
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>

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

constexpr int kPort = 7;
constexpr int kWaitMs = 120 * 1000;

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

void AnswerAllKinds(QWidget* modal) {
    for (const char* kind : {"cbTrack", "cbWaypoint", "cbRoute"})
        modal->findChild<QCheckBox*>(kind)->setChecked(true);
    QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
}

// The frame around a control with the receiver's own time-outs, and a receiver that falls
// silent part way through each download it is asked for.
struct SilentDownload {
    SilentDownload() : frame(frametest::NewFrame(CZelnikCtrl::CreateData)) {
        pOption->SetCommPort(kPort);
        pOption->MaxBaudrate = 115200;
        window = frame->MapWindows()[0];
    }
    ~SilentDownload() {
        frame.reset();
        frmMain = nullptr;
    }
    // Starts the command against a new receiver; false when it did not fall silent.
    bool StartUntilSilent() {
        receiver = std::make_unique<frametest::SimReceiver>(sim::ETrex(), kPort);
        receiver->sim.AddFeature(std::make_shared<sim::SimSpeed>());
        receiver->tracks->StopAnsweringAfter(80, 39);
        sink.clear();
        AnswerNextModal(AnswerAllKinds);
        window->mnuGPSDownload->trigger();
        return frametest::WaitFor([&] { return receiver->sim.SwitchedOffAt().has_value(); },
                                  kWaitMs);
    }
    bool WaitUntilFree() {
        return frametest::WaitFor([&] { return !window->FBusy; }, kWaitMs);
    }

    TempConfig config;
    RecordingMessageSink sink;
    std::unique_ptr<TfrmMain> frame;
    TMDIChild* window = nullptr;
    std::unique_ptr<frametest::SimReceiver> receiver;
};

// The times of the iterations, reported as the mean and the longest.
struct Figures {
    void Add(benchmark::State& state, Seconds took) {
        total += took.count();
        longest = std::max(longest, took.count());
        state.SetIterationTime(took.count());
    }
    void Report(benchmark::State& state) const {
        if (total <= 0) return;
        state.counters["mean_s"] = total / static_cast<double>(state.iterations());
        state.counters["longest_s"] = longest;
    }
    double total = 0;
    double longest = 0;
};

void StallToMessage(benchmark::State& state) {
    SilentDownload run;
    Figures figures;
    for (auto _ : state) {
        if (!run.StartUntilSilent()) {
            state.SkipWithError("the receiver did not fall silent");
            break;
        }
        const bool said = frametest::WaitFor([&] { return !run.sink.messages().empty(); }, kWaitMs);
        const Seconds took = Clock::now() - *run.receiver->sim.SwitchedOffAt();
        if (!said || !run.WaitUntilFree()) {
            state.SkipWithError("no message that the transfer broke off");
            break;
        }
        figures.Add(state, took);
    }
    figures.Report(state);
}

void CancelToWindowGone(benchmark::State& state) {
    SilentDownload run;
    Figures figures;
    for (auto _ : state) {
        if (!run.StartUntilSilent() || !run.frame->Forms().transferStatus ||
            !run.frame->Forms().transferStatus->isVisible()) {
            state.SkipWithError("the receiver did not fall silent under the progress window");
            break;
        }
        const auto cancelled = Clock::now();
        QTest::mouseClick(run.frame->Forms().transferStatus->btnCancel, Qt::LeftButton);
        const bool gone = frametest::WaitFor(
            [&] { return !run.frame->Forms().transferStatus->isVisible(); }, kWaitMs);
        const Seconds took = Clock::now() - cancelled;
        if (!gone || !run.WaitUntilFree()) {
            state.SkipWithError("the progress window stayed");
            break;
        }
        figures.Add(state, took);
    }
    figures.Report(state);
}

BENCHMARK(StallToMessage)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(CancelToWindowGone)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
