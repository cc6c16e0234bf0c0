// The main frame as the program builds it, around a control made in the test: real control
// code with short link time-outs (optionally answering another version), a registry folder of
// the test's own, and a simulated receiver on a pseudo-terminal when a test wants one.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/frame/MainFrame.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/RefCounted.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"

namespace frametest {

// The real control behind a hook that sees every call first: it may answer a call itself
// (true) or let the control answer it (false). The wrapper takes over the caller's reference
// to the control.
class ForwardingControl final : public com::RefCounted<com::IDispatch> {
  public:
    using Hook = std::function<bool(com::DISPID id, com::VARIANT* result)>;
    ForwardingControl(com::IDispatch* inner, Hook hook) : inner_(inner), hook_(std::move(hook)) {}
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
        if (hook_ && hook_(id, result)) return com::S_OK;
        return inner_->Invoke(id, flags, params, result, argErr);
    }

  private:
    ~ForwardingControl() override { inner_->Release(); }
    com::IDispatch* inner_;
    Hook hook_;
};

// The real control, with its answer to GetVersion replaced.
inline com::IDispatch* WithVersion(com::IDispatch* inner, int32_t version) {
    return new ForwardingControl(inner, [version](com::DISPID id, com::VARIANT* result) {
        if (id != zelnik::GetVersion || !result) return false;
        result->vt = com::VT_I4;
        result->lVal = version;
        return true;
    });
}

inline std::unique_ptr<ZubData> FastData(ZubEvents* control) {
    auto data = std::make_unique<ZubData>(control);
    data->linkTimeouts = FastTimeouts();
    return data;
}

// A control with short time-outs (or those `makeData` gives); `version` replaces its own when
// set. One reference for the caller.
inline com::IDispatch* MakeControl(std::optional<int32_t> version = std::nullopt,
                                   CZelnikCtrl::DataFactory makeData = FastData) {
    CZelnikCtrl* control = CZelnikCtrl::Create(makeData);
    if (!version) return control;
    return WithVersion(control, *version);
}

// The frame around a new control, as the program builds it, installed as frmMain; shown and
// active when asked.
inline std::unique_ptr<TfrmMain> NewFrame(CZelnikCtrl::DataFactory makeData = FastData,
                                          bool show = true,
                                          std::optional<int32_t> version = std::nullopt) {
    com::IDispatch* control = MakeControl(version, makeData);
    auto frame = std::make_unique<TfrmMain>(control);
    control->Release();
    frmMain = frame.get();
    if (show) {
        frame->show();
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }
    return frame;
}

// Closes a map window as its close box does.
inline void CloseWindow(TMDIChild* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    QApplication::processEvents();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits with the event loop running until `done` or the time-out.
template <typename Done>
bool WaitFor(Done done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QTest::qWait(5);
    }
    return true;
}

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { sink = std::make_unique<RecordingMessageSink>(); }
    void TearDown() override {
        frame.reset();
        ClearModalAnswers();
        sink.reset();
    }
    // The frame around a new control, as the program builds it; shown when asked.
    TfrmMain& MakeFrame(bool show = true, std::optional<int32_t> version = std::nullopt) {
        frame = NewFrame(makeData, show, version);
        return *frame;
    }
    std::vector<QString> Titles() const {
        std::vector<QString> out;
        for (TMDIChild* w : frame->MapWindows()) out.push_back(w->windowTitle());
        return out;
    }

    // The control's data for MakeFrame: short link time-outs unless a test wants the
    // receiver's own (CZelnikCtrl::CreateData).
    CZelnikCtrl::DataFactory makeData = FastData;
    TempConfig config;
    std::unique_ptr<RecordingMessageSink> sink;
    std::unique_ptr<TfrmMain> frame;
};

// The receiver's end of a pseudo-terminal reached as COM`port`, for NMEA sentences.
class NmeaPty {
  public:
    explicit NmeaPty(int port) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        path_ = name;
        // Keeps the line up while the receiver opens and closes its end.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        setenv(("ZELNIK_COM" + std::to_string(port)).c_str(), name, 1);
    }
    ~NmeaPty() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    void Write(const std::string& text) {
        std::string_view rest = text;
        while (!rest.empty()) {
            const ssize_t n = ::write(master_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            ASSERT_GT(n, 0);
            rest.remove_prefix(size_t(n));
        }
    }
    // Bytes sent and not yet read by the receiver.
    int Unread() const {
        int n = 0;
        return ::ioctl(slave_, FIONREAD, &n) == 0 ? n : 0;
    }
    const std::string& path() const { return path_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// An RMC sentence with its checksum: status 'A' (valid) or 'V'.
inline std::string Rmc(double lat, double lon, char status = 'A', int second = 0) {
    auto angle = [](double value, int degreeDigits) {
        const double a = value < 0 ? -value : value;
        const int deg = int(a);
        char text[32];
        std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, deg, (a - deg) * 60.0);
        return std::string(text);
    };
    char body[160];
    std::snprintf(body, sizeof body, "GPRMC,1200%02d,%c,%s,%c,%s,%c,0.0,90.0,221226,,", second % 60,
                  status, angle(lat, 2).c_str(), lat < 0 ? 'S' : 'N', angle(lon, 3).c_str(),
                  lon < 0 ? 'W' : 'E');
    unsigned sum = 0;
    for (const char* p = body; *p; ++p) sum ^= static_cast<unsigned char>(*p);
    char line[200];
    std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
    return line;
}

}  // namespace frametest
