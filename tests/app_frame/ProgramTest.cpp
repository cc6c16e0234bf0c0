// The built program itself: started with the control registered in a registry folder of the
// test's own, ended by SIGTERM, it writes the settings back as a close does.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <QProcess>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameFixture.h"
#include "platform/Registry.h"

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The built program on the offscreen platform, with `extra` in its environment.
void Start(QProcess& program, const QStringList& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& pair : extra) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    program.setProcessEnvironment(env);
    program.start(PLORIX2_PATH, {});
    ASSERT_TRUE(program.waitForStarted(10000));
}

// True once the process catches SIGTERM: the program's handler is in place, and a termination
// from then on ends it as a close does (the loop takes the signal once it runs).
bool CatchesTermination(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const uint64_t caught = std::strtoull(line.c_str() + 7, nullptr, 16);
        return caught & (uint64_t{1} << (SIGTERM - 1));
    }
    return false;
}

// Collects the program's error output until `enough` says so.
template <typename Enough>
bool WaitForErrorOutput(QProcess& program, QByteArray& err, Enough enough) {
    return frametest::WaitFor([&] {
        program.waitForReadyRead(50);
        err += program.readAllStandardError();
        return enough(err);
    });
}

}  // namespace

TEST(Program, TerminationWritesTheSettings) {
    TempConfig config;
    ASSERT_EQ(Shell(std::string("'") + REGSVR_TOOL_PATH + "' -s '" + ZELNIK_MODULE_PATH + "'"), 0);
    ASSERT_TRUE(registry::Update(registry::Hive::CurrentUser, [](registry::HiveImage& hive) {
        hive.WriteDword(VXTOption::kRegistryKey, "PenWidth", 3);
    }));
    QProcess program;
    Start(program, {"PLORIX_DEBUG_OUTPUT=1"});  // one line per call into the control
    // Up once the frame has selected the stored datum and asked the ellipsoid.
    QByteArray err;
    ASSERT_TRUE(
        WaitForErrorOutput(program, err, [](const QByteArray& e) { return e.count("Inv(") >= 5; }));
    ASSERT_TRUE(frametest::WaitFor([&] { return CatchesTermination(program.processId()); }));
    ::kill(program.processId(), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string hive = frametest::ReadFile(registry::HivePath(registry::Hive::CurrentUser));
    EXPECT_NE(hive.find("PenWidth=dword:00000003"), std::string::npos) << hive;
    EXPECT_NE(hive.find("MaxBaudrate="), std::string::npos) << hive;  // every value written
}

TEST(Program, WithoutTheControlItSaysHowToRegisterIt) {
    TempConfig config;  // nothing registered
    QProcess program;
    Start(program);
    QByteArray err;
    ASSERT_TRUE(WaitForErrorOutput(program, err, [](const QByteArray& e) {
        return e.contains("then start Plorix2 again.");
    })) << err.toStdString();
    EXPECT_TRUE(err.contains("not registered")) << err.toStdString();
    EXPECT_TRUE(err.contains("plorix-regsvr ")) << err.toStdString();
    EXPECT_TRUE(err.contains("libZelnik.so")) << err.toStdString();
    // The message also stands in a window; the test ends the program there.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
}

// The simulated receiver of the README's run command: a receiver to identify and download from,
// and a line of NMEA positions.
TEST(Program, SimulatedReceiverServesDataAndPositions) {
    QProcess receiver;
    receiver.start(GARMINSIM_PTY_PATH, {});
    ASSERT_TRUE(receiver.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(frametest::WaitFor([&] {
        receiver.waitForReadyRead(50);
        out += receiver.readAllStandardOutput();
        return out.count('\n') >= 2;
    }));
    const QList<QByteArray> paths = out.split('\n');
    ASSERT_TRUE(paths[0].startsWith("/dev/pts/")) << out.toStdString();
    ASSERT_TRUE(paths[1].startsWith("/dev/pts/")) << out.toStdString();

    ::setenv("ZELNIK_COM5", paths[0].constData(), 1);
    CZelnikCtrl* control = CZelnikCtrl::Create(frametest::FastData);
    TZelnik zelnik;
    ASSERT_EQ(zelnik.Attach(control), com::S_OK);
    control->Release();
    zelnik.SetCommPort(5);
    int32_t id = 0, version = 0;
    EXPECT_EQ(zelnik.ReadProductID(id, version), u"eTrex Software Version 3.00");
    EXPECT_EQ(id, 130);
    EXPECT_EQ(zelnik.DownloadWaypoint(), 1);
    EXPECT_EQ(zelnik.GetWaypointCount(), 5);
    EXPECT_EQ(zelnik.DownloadRoute(), 1);
    EXPECT_EQ(zelnik.GetRouteCount(), 1);
    EXPECT_EQ(zelnik.DownloadTrack(), 1);
    EXPECT_EQ(zelnik.GetTrackCount(), 2);

    const int nmea = ::open(paths[1].constData(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(nmea, 0);
    std::string text;
    ASSERT_TRUE(frametest::WaitFor([&] {
        char buffer[256];
        pollfd p{nmea, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const ssize_t n = ::read(nmea, buffer, sizeof buffer);
            if (n > 0) text.append(buffer, size_t(n));
        }
        return text.find("$GPGGA") != std::string::npos;
    }));
    EXPECT_NE(text.find("$GPRMC"), std::string::npos);
    ::close(nmea);
    ::unsetenv("ZELNIK_COM5");
    receiver.terminate();
    ASSERT_TRUE(receiver.waitForFinished(10000));
    EXPECT_EQ(receiver.exitCode(), 0);
}
