// The program's start under a German locale: QApplication takes the locale from the
// environment, RestoreNumericLocale puts LC_NUMERIC back, and files keep "35.5". The check runs
// in a child process of this same program, because this process made its QApplication already.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/ui/NumericLocale.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kChildVariable = "PLORIX_LOCALE_CHILD";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NumericLocaleChild : public TempFolderTest {};

// Disabled: runs only as the child of the test below, which sets the German environment.
TEST_F(NumericLocaleChild, DISABLED_FilesKeepThePointAfterAGermanStart) {
    ASSERT_NE(std::getenv(kChildVariable), nullptr);
    // The application object took the German locale from the environment...
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
    // ...which would write a comma, had the numeric part not been restored.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 35.5);
    ASSERT_STREQ(comma, "35,5");
    RestoreNumericLocale();

    PlorixFile data;
    ASSERT_EQ(data.SetWaypointCount(1), 1);
    ASSERT_EQ(data.SetWaypoint(0, "WPT1", "C", 35.5, 139.25, 35.5, 0, 12.5f, 18, 3), 1);

    const std::string native = Path("a.plx");
    ASSERT_EQ(data.SaveFile(native.c_str()), 1);
    PlorixFile loaded;
    ASSERT_EQ(loaded.LoadFile(native.c_str()), 1);
    double lat = 0, lon = 0, alt = 0;
    ASSERT_EQ(loaded.GetWaypointPosition(0, &lat, &lon, &alt), 1);
    EXPECT_EQ(lat, 35.5);
    EXPECT_EQ(alt, 35.5);

    const std::string text = Path("a.txt");
    ASSERT_EQ(data.ExportText(text.c_str(), 2, 1), 1);
    const std::string written = ReadAll(text);
    EXPECT_NE(written.find(" 35.500000,"), std::string::npos) << written;
    EXPECT_EQ(written.find("35,5"), std::string::npos) << written;
    PlorixFile imported;
    ASSERT_EQ(imported.ImportText(text.c_str(), 2, 1), 1);
    ASSERT_EQ(imported.GetWaypointPosition(0, &lat, &lon, &alt), 1);
    EXPECT_EQ(lat, 35.5);
    EXPECT_EQ(lon, 139.25);
}

TEST(NumericLocale, AProgramStartedUnderAGermanLocaleWritesPoints) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    environment.insert("LANG", "de_DE.UTF-8");
    environment.insert("LC_ALL", "de_DE.UTF-8");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=NumericLocaleChild.DISABLED_FilesKeepThePointAfterAGermanStart"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

}  // namespace
