// The frame's threads together: a download and a stream of live positions at once while the UI
// thread keeps running, and a close while positions arrive. Also built under ThreadSanitizer.
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "FrameFixture.h"
#include "SimReceiver.h"
#include "app/mapwindow/MDIChild.h"

using namespace frametest;

namespace {

constexpr int kGpsPort = 4;
constexpr int kNmeaPort = 3;

// Writes RMC sentences on its own thread until stopped. What nobody reads is lost, as on a
// serial line: once the receiver has stopped, the stream never blocks on a full line.
class NmeaStream {
  public:
    explicit NmeaStream(NmeaPty& pty)
        : thread_([this, &pty] {
              for (int i = 0; !stop_; ++i) {
                  if (pty.Unread() < 2048)
                      pty.Write(Rmc(35.6 + i * 1e-5, 139.7, i % 7 == 3 ? 'V' : 'A', i));
                  std::this_thread::sleep_for(std::chrono::milliseconds(3));
              }
          }) {}
    ~NmeaStream() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST_F(FrameTest, DownloadAndLivePositionsRunTogetherWhileTheUiRuns) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    receiver.Fill(300);
    NmeaPty pty(kNmeaPort);
    MakeFrame();
    frame->FileNew1Execute();
    pOption->SetCommPort(kNmeaPort);
    int positions = 0;
    QObject::connect(frame.get(), &TfrmMain::positionShown, frame.get(), [&] { ++positions; });
    bool done = false;
    TransferResult result;
    QObject::connect(frame.get(), &TfrmMain::transferCompleted, frame.get(),
                     [&](TMDIChild*, bool, const TransferResult& r) {
                         result = r;
                         done = true;
                     });
    int progress = 0;
    QObject::connect(frame.get(), &TfrmMain::transferProgress, frame.get(), [&] { ++progress; });
    // The UI thread's own work goes on meanwhile. Each tick notes how far the receiver has got:
    // a tick with the receiver's answer begun and not yet complete fell inside the transfer,
    // however slowly a loaded machine runs either thread.
    std::vector<uint64_t> sentAtTick;
    QTimer ui;
    QObject::connect(&ui, &QTimer::timeout, [&] {
        sentAtTick.push_back(receiver.sim.SentBytes());
        frame->RebuildMenuBar();
    });
    ui.start(2);

    ASSERT_TRUE(frame->SetNMEAReceiving(true));
    NmeaStream stream(pty);
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, true, true));
    ASSERT_TRUE(WaitFor([&] { return done; }, 30000));
    const uint64_t sent = receiver.sim.SentBytes();
    ASSERT_TRUE(WaitFor([&] { return positions > 3; }, 30000));
    ui.stop();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.tracks.answer, 1);
    EXPECT_EQ(result.waypoints.answer, 1);
    EXPECT_EQ(frame->MapWindows()[0]->FData->GetTrackDataCount(0), 300);
    EXPECT_GT(progress, 0);
    EXPECT_GT(std::count_if(sentAtTick.begin(), sentAtTick.end(),
                            [sent](uint64_t s) { return s > 0 && s < sent; }),
              0)
        << sentAtTick.size() << " ticks, none during the transfer";
    EXPECT_TRUE(frame->NMEAReceiving());
    ASSERT_TRUE(frame->SetNMEAReceiving(false));
}

TEST_F(FrameTest, ClosingWhilePositionsArriveStopsTheReceiverFirst) {
    NmeaPty pty(kNmeaPort);
    MakeFrame();
    frame->FileNew1Execute();
    pOption->SetCommPort(kNmeaPort);
    int positions = 0;
    QObject::connect(frame.get(), &TfrmMain::positionShown, frame.get(), [&] { ++positions; });
    ASSERT_TRUE(frame->SetNMEAReceiving(true));
    NmeaStream stream(pty);
    ASSERT_TRUE(WaitFor([&] { return positions > 2; }, 30000));
    frame->close();
    EXPECT_FALSE(frame->NMEAReceiving());
    const int atClose = positions;
    QTest::qWait(50);  // a short look for what must not come: a position after the close
    EXPECT_EQ(positions, atClose);  // nothing reaches a window once the frame has closed
    EXPECT_FALSE(frame->SetNMEAReceiving(true) && frame->NMEAReceiving());
    frame.reset();  // windows, settings and control go without a receiver running
    EXPECT_EQ(frmMain, nullptr);
}

TEST_F(FrameTest, DestroyingTheFrameDuringATransferEndsItFirst) {
    sim::Model model = sim::ETrex();
    model.product.productId = 9999;  // the thread will wait for the model question
    model.product.sendProtocolArray = false;
    SimReceiver receiver(model, kGpsPort);
    receiver.Fill(10);
    MakeFrame();
    bool asked = false;
    AnswerNextModal([&](QWidget* modal) {
        asked = true;
        // The program ends while the question is open (a termination, not a close); the
        // dialog's loop ends afterwards.
        frame.reset();
        PressKey(Qt::Key_Escape)(modal);
    });
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, false, false));
    ASSERT_TRUE(WaitFor([&] { return frame == nullptr; }, 20000));
    EXPECT_TRUE(asked);
    ClearModalAnswers();
}
