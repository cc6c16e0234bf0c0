// plorix-regsvr on a real component module, in a registry of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/ComServer.h"
#include "platform/Registry.h"
#include "tests/platform_com/TempConfig.h"

using namespace com;

namespace {

struct ToolRun {
    // Stays -1 when popen fails, and is set to -1 when the command did not exit normally, so
    // neither case passes for exit code 0.
    int status = -1;
    std::string output;
};

ToolRun RunTool(const std::string& option) {
    // The quotes keep paths with spaces whole in the shell. The option stays unquoted so that an
    // empty one adds no argument, and 2>&1 brings error text into the output too.
    const std::string command =
        std::string("'") + REGSVR_TOOL_PATH + "' " + option + " '" + MODULE_PATH + "' 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[512];
    // Reads to end of file before pclose, so the tool cannot stall on a full pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(RegistrationTool, UnregisteringLeavesNoProgIdThatResolves) {
    TempConfig config;
    const ToolRun registered = RunTool("");
    ASSERT_EQ(registered.status, 0) << registered.output;
    EXPECT_NE(registered.output.find("DllRegisterServer in "), std::string::npos);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("ZELNIK.ZelnikCtrl.1", &clsid), S_OK);
    std::string path;
    ASSERT_EQ(InprocServerPath(clsid, path), S_OK);

    // Another version's ProgID: its name sorts between the ProgID and the ProgID's subkeys.
    ASSERT_TRUE(registry::Update(registry::Hive::ClassesRoot, [](registry::HiveImage& h) {
        // A removal matching on the bare prefix would delete this key too, and one stopping at the
        // first name outside the key would leave the subkeys behind.
        h.WriteString("ZELNIK.ZelnikCtrl.10", "", "a later version");
    }));

    const ToolRun unregistered = RunTool("-u");
    ASSERT_EQ(unregistered.status, 0) << unregistered.output;
    EXPECT_NE(unregistered.output.find("succeeded."), std::string::npos);
    CLSID again{};
    EXPECT_EQ(CLSIDFromProgID("ZELNIK.ZelnikCtrl.1", &again), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID("ZELNIK.ZelnikPropPage.1", &again), CO_E_CLASSSTRING);
    EXPECT_EQ(InprocServerPath(clsid, path), REGDB_E_CLASSNOTREG);
    // Loaded only now, because the tool changed the registry from a process of its own.
    auto hive = registry::HiveImage::Load(registry::Hive::ClassesRoot);
    ASSERT_TRUE(hive);
    EXPECT_FALSE(hive->KeyExists("ZELNIK.ZelnikCtrl.1"));
    // Stricter than the lookups above: no class key at all may remain, not just the one looked up.
    EXPECT_TRUE(hive->SubKeys("CLSID").empty());
    EXPECT_TRUE(hive->SubKeys("TypeLib").empty());
    EXPECT_EQ(hive->ReadString("ZELNIK.ZelnikCtrl.10", ""), "a later version");
}
