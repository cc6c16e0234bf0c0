// The built program ended by SIGTERM while it is still starting: it finishes its start, ends
// as a close does and writes the settings back, also when a large settings file makes the
// start take long.
#include <signal.h>
#include <sys/wait.h>

#include <QProcess>

#include "FrameFixture.h"
#include "platform/Registry.h"

namespace {

// Values under the settings key besides the settings themselves, as a crafted file brings them.
constexpr int kExtraValues = 100000;

std::string ExtraName(int i) {
    return "Extra" + std::to_string(i);
}

}  // namespace

TEST(Program, TerminationDuringTheStartWritesTheSettings) {
    TempConfig config;
    const std::string regsvr =
        std::string("'") + REGSVR_TOOL_PATH + "' -s '" + ZELNIK_MODULE_PATH + "'";
    ASSERT_EQ(std::system(regsvr.c_str()), 0);
    {
        // Without "MaxBaudrate": it is there afterwards only when the settings were written.
        registry::HiveImage hive(registry::Hive::CurrentUser);
        hive.WriteDword(VXTOption::kRegistryKey, "PenWidth", 3);
        for (int i = 0; i < kExtraValues; ++i)
            hive.WriteDword(VXTOption::kRegistryKey, ExtraName(i), static_cast<uint32_t>(i));
        ASSERT_TRUE(hive.Save());
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PLORIX_DEBUG_OUTPUT", "1");  // one line per call into the control
    program.setProcessEnvironment(env);
    program.start(PLORIX2_PATH, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The frame's first call into the control comes right before it reads the settings.
    QByteArray err;
    ASSERT_TRUE(frametest::WaitFor(
        [&] {
            program.waitForReadyRead(50);
            err += program.readAllStandardError();
            return err.contains("Inv(");
        },
        60000))
        << err.toStdString();
    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);

    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const auto hive = registry::HiveImage::Load(registry::Hive::CurrentUser);
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->ReadDword(VXTOption::kRegistryKey, "MaxBaudrate"), 115200u);
    EXPECT_EQ(hive->ReadDword(VXTOption::kRegistryKey, "PenWidth"), 3u);  // read, then written
    EXPECT_EQ(hive->ReadDword(VXTOption::kRegistryKey, ExtraName(kExtraValues - 1)),
              uint32_t(kExtraValues - 1));
}
