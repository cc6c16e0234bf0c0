// The built program itself: started with the control registered in a registry folder of the
// test's own, ended by SIGTERM, it writes the settings back as a close does.
#include <signal.h>
#include <sys/wait.h>

#include <QProcess>
#include <fstream>
#include <sstream>

#include "FrameFixture.h"
#include "platform/Registry.h"

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Program, TerminationWritesTheSettings) {
    TempConfig config;
    ASSERT_EQ(Shell(std::string("'") + REGSVR_TOOL_PATH + "' -s '" + ZELNIK_MODULE_PATH + "'"), 0);
    ASSERT_TRUE(registry::Update(registry::Hive::CurrentUser, [](registry::HiveImage& hive) {
        hive.WriteDword(VXTOption::kRegistryKey, "PenWidth", 3);
    }));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PLORIX_DEBUG_OUTPUT", "1");  // one line per call into the control
    program.setProcessEnvironment(env);
    program.start(PLORIX2_PATH, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Up once the frame has selected the stored datum and asked the ellipsoid.
    QByteArray err;
    ASSERT_TRUE(frametest::WaitFor([&] {
        program.waitForReadyRead(50);
        err += program.readAllStandardError();
        return err.count("Inv(") >= 5;
    }));
    QTest::qWait(300);  // into the message loop
    ::kill(program.processId(), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string hive = ReadFile(registry::HivePath(registry::Hive::CurrentUser));
    EXPECT_NE(hive.find("PenWidth=dword:00000003"), std::string::npos) << hive;
    EXPECT_NE(hive.find("MaxBaudrate="), std::string::npos) << hive;  // every value written
}

TEST(Program, WithoutTheControlItSaysHowToRegisterIt) {
    TempConfig config;  // nothing registered
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(PLORIX2_PATH, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray err;
    ASSERT_TRUE(frametest::WaitFor([&] {
        program.waitForReadyRead(50);
        err += program.readAllStandardError();
        return err.contains("then start Plorix2 again.");
    })) << err.toStdString();
    EXPECT_TRUE(err.contains("not registered")) << err.toStdString();
    EXPECT_TRUE(err.contains("plorix-regsvr ")) << err.toStdString();
    EXPECT_TRUE(err.contains("libZelnik.so")) << err.toStdString();
    // The message also stands in a window; the test ends the program there.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
}
