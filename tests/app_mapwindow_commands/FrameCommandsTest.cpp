// The commands that act on the whole program through the main frame: NMEA Position, Trace,
// Open Map and Exit, in several map windows at once.
#include <QAction>
#include <QTimer>
#include <atomic>

#include "tests/app_frame/FrameFixture.h"

namespace {

// How often the host starts and stops NMEA reception on the real control.
struct NmeaCalls {
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
};

class FrameCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        control = new frametest::ForwardingControl(frametest::MakeControl(),
                                                   [this](com::DISPID id, com::VARIANT*) {
                                                       if (id == zelnik::StartNMEAReceiving)
                                                           ++nmea.starts;
                                                       if (id == zelnik::StopNMEAReceiving)
                                                           ++nmea.stops;
                                                       return false;
                                                   });
        frame = std::make_unique<TfrmMain>(control);
        frmMain = frame.get();
        ASSERT_TRUE(frame->ControlStarted());
        frame->show();  // opens the first map window
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
        frame->FileNew1Execute();
        ASSERT_EQ(frame->MapWindows().size(), 2);
    }
    void TearDown() override {
        frame.reset();
        if (control) control->Release();
    }
    TMDIChild& Window(int i) { return *frame->MapWindows()[i]; }

    TempConfig config;
    frametest::NmeaPty pty{1};  // the receiver on COM1, the settings' port
    RecordingMessageSink messages;
    NmeaCalls nmea;
    frametest::ForwardingControl* control = nullptr;
    std::unique_ptr<TfrmMain> frame;
};

TEST_F(FrameCommandsTest, NmeaPositionIsOneStateShownInEveryWindow) {
    Window(0).mnuGPSNMEANavigation->trigger();
    EXPECT_TRUE(frame->NMEAReceiving());
    EXPECT_EQ(nmea.starts, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Window(i).mnuGPSNMEANavigation->isChecked()) << i;
        EXPECT_FALSE(Window(i).mnuGPSDownload->isEnabled()) << i;
        EXPECT_FALSE(Window(i).mnuGPSUpload->isEnabled()) << i;
    }
    EXPECT_FALSE(frame->mnuGPSID->isEnabled());
    // A window opened meanwhile shows it too.
    frame->FileNew1Execute();
    ASSERT_EQ(frame->MapWindows().size(), 3);
    EXPECT_TRUE(Window(2).mnuGPSNMEANavigation->isChecked());
    EXPECT_FALSE(Window(2).mnuGPSDownload->isEnabled());

    // Off in another window: the one receiver stops once, and no window shows it on.
    const int stopsBefore = nmea.stops;
    Window(1).mnuGPSNMEANavigation->trigger();
    EXPECT_FALSE(frame->NMEAReceiving());
    EXPECT_EQ(nmea.stops - stopsBefore, 1);
    EXPECT_EQ(nmea.starts, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Window(i).mnuGPSNMEANavigation->isChecked()) << i;
        EXPECT_TRUE(Window(i).mnuGPSDownload->isEnabled()) << i;
        EXPECT_TRUE(Window(i).mnuGPSUpload->isEnabled()) << i;
    }
    EXPECT_TRUE(frame->mnuGPSID->isEnabled());
}

TEST_F(FrameCommandsTest, TraceStartsAndStopsTheOneReplayClock) {
    frame->FTraceIndex = 7;
    Window(0).mnuViewTrace->trigger();
    EXPECT_TRUE(frame->Timer1->isActive());
    EXPECT_TRUE(Window(0).mnuViewTrace->isChecked());
    EXPECT_EQ(frame->FTraceIndex, 0);

    frame->FTraceIndex = 5;
    Window(1).mnuViewTrace->trigger();
    EXPECT_FALSE(frame->Timer1->isActive());
    EXPECT_FALSE(Window(1).mnuViewTrace->isChecked());
    EXPECT_EQ(frame->FTraceIndex, 0);
}

TEST_F(FrameCommandsTest, OpenMapIsTheFramesCommand) {
    OpenFileRequest asked;
    frame->OpenDialog1 = [&](QWidget*, const OpenFileRequest& request) {
        asked = request;
        return QString();  // cancelled
    };
    Window(1).mnuOpenMap->trigger();
    EXPECT_EQ(asked.title, "Open Map");
    EXPECT_EQ(frame->MapWindows().size(), 2);
}

TEST_F(FrameCommandsTest, ExitClosesTheProgramAfterAskingEveryWindow) {
    Window(0).FModified = true;
    messages.Queue(MessageAnswer::No);  // keep the changes: the program stays
    Window(1).mnuFileExitItem->trigger();
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(messages.messages().size(), 1u);

    Window(0).FModified = false;
    Window(1).mnuFileExitItem->trigger();
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
