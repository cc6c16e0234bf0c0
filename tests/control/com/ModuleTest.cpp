// The built Zelnik module end to end: registered with the registration tool into a temporary
// registry, created by class id through the host wrapper, unregistered again.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "app/host/ZelnikHost.h"
#include "control/com/ZelnikIds.h"
#include "platform/ComServer.h"
#include "tests/platform_com/TempConfig.h"

using namespace com;

namespace {

// Runs the registration tool; its exit status.
int RunTool(const std::string& args) {
    // The path is quoted for the shell; args is pasted in as shell text, so callers quote their
    // own paths. The tool's output is discarded and only its exit status counts.
    const std::string command =
        std::string("'") + REGSVR_TOOL_PATH + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A tool that was ended by a signal has no exit status and gives -1, which matches none of the
    // expected values.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Quoted for use in RunTool only; dlopen and the path comparison take the bare macro.
const std::string kModule = std::string("'") + ZELNIK_MODULE_PATH + "'";

template <typename Fn>
Fn ModuleExport(const char* name) {
    // The handle is never closed, so the returned function pointers stay valid for the rest of the
    // process. Opening a library that is already loaded gives the same instance, so these exports
    // see the objects the host wrapper created from it.
    void* lib = ::dlopen(ZELNIK_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(lib, nullptr) << ::dlerror();
    return lib ? reinterpret_cast<Fn>(::dlsym(lib, name)) : nullptr;
}

}  // namespace

// The stages build on each other: creation fails before registration, works after it, and fails
// again once the module is unregistered. ASSERT is used where later stages would make no sense
// after a failure.
TEST(ZelnikModule, RegisterCreateByClassIdAndUnregister) {
    TempConfig config;
    {
        TZelnik unregistered;
        EXPECT_EQ(unregistered.Create(), REGDB_E_CLASSNOTREG);
        // Every call then answers its empty value; a version of 0 is what the map program
        // warns about.
        EXPECT_EQ(unregistered.GetVersion(), 0);
        EXPECT_EQ(unregistered.GetWaypointID(0), u"");
        EXPECT_EQ(unregistered.GetWaypointLatitude(0), 0.0);
        EXPECT_FALSE(unregistered.SetProductID(119));
        EXPECT_TRUE(unregistered.SaveState().empty());
    }

    ASSERT_EQ(RunTool(kModule), 0);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(zelnik::kProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, zelnik::CLSID_Zelnik);
    std::string path;
    ASSERT_EQ(InprocServerPath(clsid, path), S_OK);
    // The registered path is expected with symbolic links resolved, hence canonical on the
    // expected side.
    EXPECT_EQ(path, std::filesystem::canonical(ZELNIK_MODULE_PATH).string());
    auto hive = registry::HiveImage::Load(registry::Hive::ClassesRoot);
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->ReadString("TypeLib\\" + GuidToString(zelnik::LIBID_ZELNIKLib) + "\\6.2", ""),
              "ZELNIKLib");
    EXPECT_EQ(hive->ReadString(std::string(zelnik::kPropPageProgId) + "\\CLSID", ""),
              GuidToString(zelnik::CLSID_ZelnikPropPage));

    auto canUnload = ModuleExport<DllCanUnloadNowFn>("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    std::vector<uint8_t> state;
    {
        // The inner scope destroys the host before the unload check that follows it; a live
        // control keeps the module at S_FALSE.
        TZelnik host;
        ASSERT_EQ(host.Create(), S_OK);
        EXPECT_EQ(canUnload(), S_FALSE);
        EXPECT_EQ(host.GetVersion(), 0x60002);
        EXPECT_EQ(host.GetBaudRate(), 9600);
        EXPECT_EQ(host.GetCommPort(), 1);
        EXPECT_EQ(host.GetDataLength(), 8);
        host.SetCommPort(4);
        host.SetBaudRate(4800);
        EXPECT_EQ(host.GetCommPort(), 4);
        EXPECT_TRUE(host.SetProductID(130));
        EXPECT_FALSE(host.SetProductID(1000));
        EXPECT_GT(host.GetWaypointSymbolCount(), 0);
        // Taken after port and baud rate were changed, so that it differs from the defaults read
        // above.
        state = host.SaveState();
    }
    EXPECT_EQ(canUnload(), S_OK);
    {
        TZelnik reloaded;
        ASSERT_EQ(reloaded.Create(state), S_OK);
        // Port 4 and rate 4800 instead of the defaults 1 and 9600 show that the values came from
        // the saved state.
        EXPECT_EQ(reloaded.GetCommPort(), 4);
        EXPECT_EQ(reloaded.GetBaudRate(), 4800);
        EXPECT_EQ(reloaded.GetStopBit(), 0);
    }

    // The property page is a class of its own; other class ids are not served.
    auto getClassObject = ModuleExport<DllGetClassObjectFn>("DllGetClassObject");
    ComPtr<IClassFactory> factory;
    // Goes straight to the module's export, so this part does not depend on the registry entries.
    ASSERT_EQ(getClassObject(&zelnik::CLSID_ZelnikPropPage, &IID_IClassFactory, factory.put_void()),
              S_OK);
    ComPtr<IUnknown> page;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, page.put_void()), S_OK);
    ComPtr<IUnknown> aggregated;
    // Any non-null outer object will do to ask for aggregation; the page just made serves as one.
    EXPECT_EQ(factory->CreateInstance(page.get(), IID_IUnknown, aggregated.put_void()),
              CLASS_E_NOAGGREGATION);
    // S_OK is expected again only when the lock is undone and both the factory and the page are
    // released.
    EXPECT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(false);
    factory.Reset();
    page.Reset();
    EXPECT_EQ(canUnload(), S_OK);
    // An interface id in the place of a class id: known to the module, but no class it can make.
    EXPECT_EQ(getClassObject(&zelnik::IID__DZelnik, &IID_IClassFactory, factory.put_void()),
              CLASS_E_CLASSNOTAVAILABLE);

    ASSERT_EQ(RunTool("-u " + kModule), 0);
    // After removal the program id no longer resolves, while creation by class id reports the
    // class as not registered: two lookups with two different errors.
    EXPECT_EQ(CLSIDFromProgID(zelnik::kProgId, &clsid), CO_E_CLASSSTRING);
    TZelnik gone;
    EXPECT_EQ(gone.Create(), REGDB_E_CLASSNOTREG);
    // Loaded again, because the earlier image was read before the tool removed the entries.
    hive = registry::HiveImage::Load(registry::Hive::ClassesRoot);
    EXPECT_FALSE(hive->KeyExists("TypeLib\\" + GuidToString(zelnik::LIBID_ZELNIKLib)));
    EXPECT_FALSE(hive->KeyExists("CLSID\\" + GuidToString(zelnik::CLSID_ZelnikPropPage)));
}

TEST(ZelnikModule, RegistrationReportsARegistryItCannotWrite) {
    TempConfig config;
    // The registry's folder would have to be below a plain file.
    const std::string blocker = config.dir() + "/file";
    // No folder can be created below a plain file, whatever the user's rights, so the failure also
    // occurs when the tests run as root.
    std::ofstream(blocker) << "x";
    ::setenv("PLORIX_CONFIG_HOME", (blocker + "/registry").c_str(), 1);
    auto reg = ModuleExport<DllRegisterServerFn>("DllRegisterServer");
    auto unreg = ModuleExport<DllUnregisterServerFn>("DllUnregisterServer");
    ASSERT_TRUE(reg && unreg);
    EXPECT_EQ(reg(), SELFREG_E_TYPELIB);
    EXPECT_EQ(unreg(), SELFREG_E_TYPELIB);
    // The tool inherits the changed environment and meets the same unwritable registry; it exits
    // with 1 instead of passing on the module's error code.
    EXPECT_EQ(RunTool(kModule), 1);
}

TEST(ZelnikModule, RegistrationToolRefusesBadUse) {
    TempConfig config;
    // Status 2 stands for a wrong command line, as with no argument or an unknown option; status 1
    // is for a well-formed call whose module cannot be used.
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("-x " + kModule), 2);
    EXPECT_EQ(RunTool("/nonexistent/libZelnik.so"), 1);
    EXPECT_EQ(RunTool("'" + std::string(REGSVR_TOOL_PATH) + "'"), 1);  // not a library
}
