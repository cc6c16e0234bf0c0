// The commands that act on the whole program through the main frame: NMEA Position, Trace,
// Open Map and Exit, in several map windows at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdlib>

#include "app/frame/MainFrame.h"
#include "app/mapwindow/MDIChild.h"
#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/RefCounted.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/RecordingMessageSink.h"

namespace {

// The real control, counting how often the host starts and stops NMEA reception.
class CountingControl final : public com::RefCounted<com::IDispatch> {
  public:
    explicit CountingControl(com::IDispatch* inner) : inner_(inner) {}
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override {
        if (iid == com::IID_IUnknown || iid == com::IID_IDispatch)
            return Answer(iid, {com::IID_IUnknown, com::IID_IDispatch}, out);
        return inner_->QueryInterface(iid, out);
    }
    com::HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count,
                               com::DISPID* ids) override {
        return inner_->GetIDsOfNames(names, count, ids);
    }
    com::HRESULT Invoke(com::DISPID id, uint16_t flags, com::DISPPARAMS* params,
                        com::VARIANT* result, uint32_t* argErr) override {
        if (id == zelnik::StartNMEAReceiving) ++starts;
        if (id == zelnik::StopNMEAReceiving) ++stops;
        return inner_->Invoke(id, flags, params, result, argErr);
    }
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};

  private:
    ~CountingControl() override { inner_->Release(); }
    com::IDispatch* inner_;
};

// A pseudo-terminal standing in for the receiver on COM1.
class Com1Pty {
  public:
    Com1Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        // Keeps the line up while the receiver opens and closes its end.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::setenv("ZELNIK_COM1", name, 1);
    }
    ~Com1Pty() {
        ::unsetenv("ZELNIK_COM1");
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

class FrameCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CZelnikCtrl* inner = CZelnikCtrl::Create();
        control = new CountingControl(inner);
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
    Com1Pty pty;
    RecordingMessageSink messages;
    CountingControl* control = nullptr;
    std::unique_ptr<TfrmMain> frame;
};

TEST_F(FrameCommandsTest, NmeaPositionIsOneStateShownInEveryWindow) {
    Window(0).mnuGPSNMEANavigation->trigger();
    EXPECT_TRUE(frame->NMEAReceiving());
    EXPECT_EQ(control->starts, 1);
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
    const int stopsBefore = control->stops;
    Window(1).mnuGPSNMEANavigation->trigger();
    EXPECT_FALSE(frame->NMEAReceiving());
    EXPECT_EQ(control->stops - stopsBefore, 1);
    EXPECT_EQ(control->starts, 1);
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
