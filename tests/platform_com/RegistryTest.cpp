/*
 * Checks the registry as a store of typed values kept in files: saved values come back, damaged
 * lines are dropped one at a time, and concurrent writers do not lose each other's changes. Tests
 * that use the disk create a TempConfig first, because the hive's path follows from the
 * environment it sets. Changes reach the file either by Save on an image held in memory or by
 * Update, which runs a callback on the image and stores the result. The final test looks up COM
 * classes through keys written that way.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ComServer.h"
#include "platform/FileOutput.h"
#include "platform/Registry.h"
#include "tests/platform_com/TempConfig.h"

using namespace registry;

namespace {
constexpr const char* kSettings = "Software\\Tavrel\\Plorix2";
}

TEST(Registry, TypedValuesSurviveSaveAndLoad) {
    TempConfig config;
    HiveImage hive(Hive::CurrentUser);
    hive.WriteDword(kSettings, "GPSModelID", 173);
    // Holds the characters that mean something in the file. A raw line break would end the value
    // early and a percent sign starts an escape, so both must be encoded on writing.
    hive.WriteString(kSettings, "MapPath", "/home/user/地図 100%=[x]\r\nnext");
    hive.WriteBinary(kSettings, "PenColor", {0xFF, 0x00, 0x00, 0x00, 0x0A});
    hive.WriteString(kSettings, "", "default value");
    // An equals sign in a name would split the line too early, and a leading semicolon in the next
    // name would turn its line into a comment.
    hive.WriteString(kSettings, "odd=name[", "v");
    hive.WriteString(kSettings, ";not a comment", "v2");
    ASSERT_TRUE(hive.Save());

    std::string file;
    ASSERT_TRUE(fileio::ReadWholeFile(HivePath(Hive::CurrentUser), file));
    // A result of 0 from rfind means that the path starts with the temporary folder, so the user's
    // own hive is not the one written.
    EXPECT_EQ(HivePath(Hive::CurrentUser).rfind(config.dir(), 0), 0u);
    // Looks at the first line only: its LF must directly follow the CR. A file without line ends
    // fails too, as npos + 1 wraps to 0.
    EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1);  // lines end with CR LF

    auto loaded = HiveImage::Load(Hive::CurrentUser);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ReadDword(kSettings, "GPSModelID"), 173u);
    EXPECT_EQ(loaded->ReadString(kSettings, "MapPath"), "/home/user/地図 100%=[x]\r\nnext");
    EXPECT_EQ(loaded->ReadBinary(kSettings, "PenColor"),
              (std::vector<uint8_t>{0xFF, 0, 0, 0, 0x0A}));
    EXPECT_EQ(loaded->ReadString(kSettings, ""), "default value");
    EXPECT_EQ(loaded->ReadString(kSettings, "odd=name["), "v");
    EXPECT_EQ(loaded->ReadString(kSettings, ";not a comment"), "v2");
    // Names compare without case; a value of another type or a missing one reads as nothing.
    EXPECT_EQ(loaded->ReadDword("software\\TAVREL\\plorix2", "gpsmodelid"), 173u);
    EXPECT_FALSE(loaded->ReadString(kSettings, "GPSModelID"));
    EXPECT_FALSE(loaded->ReadDword(kSettings, "CommPort"));
    EXPECT_FALSE(loaded->ReadDword("Software\\Other", "GPSModelID"));
    // The other hive is a file of its own.
    auto classes = HiveImage::Load(Hive::ClassesRoot);
    // Nothing was saved to this hive, so a missing file loads as an empty hive and not as a
    // failure.
    ASSERT_TRUE(classes);
    EXPECT_FALSE(classes->KeyExists(kSettings));
}

TEST(Registry, KeysNestAndDeleteWithEverythingBelow) {
    TempConfig config;
    HiveImage hive(Hive::ClassesRoot);
    hive.WriteString("CLSID\\{A}\\InprocServer32", "", "/lib/a.so");
    // Backslashes at either end are ignored, so this creates CLSID\{B}.
    hive.CreateKey("\\CLSID\\{B}\\");
    // Shares its first letters with CLSID but is a key beside it, so it must survive the deletion
    // below.
    hive.WriteString("CLSIDX", "", "not below CLSID");
    EXPECT_TRUE(hive.KeyExists("CLSID"));
    EXPECT_TRUE(hive.KeyExists("clsid\\{b}"));
    // Lists direct children by their bare names; InprocServer32, one level deeper, does not
    // appear.
    EXPECT_EQ(hive.SubKeys("CLSID"), (std::vector<std::string>{"{A}", "{B}"}));
    EXPECT_TRUE(hive.DeleteValue("CLSID\\{A}\\InprocServer32", ""));
    EXPECT_FALSE(hive.DeleteValue("CLSID\\{A}\\InprocServer32", ""));
    EXPECT_TRUE(hive.DeleteKey("CLSID\\{A}"));
    EXPECT_FALSE(hive.KeyExists("CLSID\\{A}\\InprocServer32"));
    EXPECT_TRUE(hive.DeleteKey("CLSID"));
    EXPECT_FALSE(hive.DeleteKey("CLSID"));
    EXPECT_FALSE(hive.KeyExists("CLSID\\{B}"));
    EXPECT_EQ(hive.ReadString("CLSIDX", ""), "not below CLSID");
}

TEST(Registry, DamagedLinesAreSkippedAndTheRestIsRead) {
    const std::string text =
        "; Plorix2 registry\r\n"
        "Orphan=dword:00000001\r\n"  // before any key
        "[Software\\Tavrel\\Plorix2]\r\n"
        "A=dword:0000007g\r\n"  // not hex
        "B=dword:\r\n"
        "C=hex:abc\r\n"   // odd digit count
        "D=sz:bad%4\r\n"  // cut escape
        "E=text\r\n"      // no type
        "no equals sign\r\n"
        "F=dword:0fffffff\r\n"
        "J=dword:fffffff\r\n"    // seven digits: what is left of a cut value
        "G=sz:ok\n"              // a bare LF ends a line too
        "H=dword:123456789\r\n"  // too large for 32 bits
        "[Unclosed\r\n"
        "I=dword:1\r\n";  // belongs to no readable key
    HiveImage hive = HiveImage::Parse(Hive::CurrentUser, text);
    for (const char* name : {"Orphan", "A", "B", "C", "D", "E", "H", "I", "J"})
        EXPECT_FALSE(hive.Find(kSettings, name)) << name;
    // F and J differ only in the leading zero. All eight digits are required, so 0fffffff reads as
    // 0xFFFFFFF while fffffff is refused: it might be the rest of a longer number.
    EXPECT_EQ(hive.ReadDword(kSettings, "F"), 0xFFFFFFFu);
    EXPECT_EQ(hive.ReadString(kSettings, "G"), "ok");
    EXPECT_FALSE(hive.KeyExists("Unclosed"));
}

TEST(Registry, FolderComesFromTheOverrideThenXdgThenHome) {
    TempConfig config;
    EXPECT_EQ(ConfigFolder(), config.dir());
    ::unsetenv("PLORIX_CONFIG_HOME");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before the environment changes, because setenv and unsetenv can invalidate the
    // pointer from getenv.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(ConfigFolder(), "/tmp/xdg-test/Plorix2");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(ConfigFolder().ends_with("/.config/Plorix2"));
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    // TempConfig puts PLORIX_CONFIG_HOME back.
}

// Four threads add 15 values each under 60 different names; thread 2, for example, writes v200 to
// v214. Update must keep others out from its read to its write, or two threads could start from
// the same file and the later one would drop the earlier one's value.
TEST(Registry, ConcurrentUpdatesLoseNothing) {
    TempConfig config;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 15; ++i)
                EXPECT_TRUE(Update(Hive::CurrentUser, [&](HiveImage& h) {
                    h.WriteDword(kSettings, "v" + std::to_string(t * 100 + i),
                                 static_cast<uint32_t>(i));
                }));
        });
    for (auto& th : threads) th.join();
    auto hive = HiveImage::Load(Hive::CurrentUser);
    ASSERT_TRUE(hive);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(hive->ReadDword(kSettings, "v" + std::to_string(t * 100 + i)), uint32_t(i));
}

// A hive that exists but cannot be read must not pass for an empty one, or Update would go on to
// store a hive holding nothing but the new value.
TEST(Registry, UnreadableHiveIsAFailureNotAnEmptyHive) {
    TempConfig config;
    std::filesystem::create_directories(
        HivePath(Hive::CurrentUser));  // a folder where the file belongs
    EXPECT_FALSE(HiveImage::Load(Hive::CurrentUser));
    EXPECT_FALSE(Update(Hive::CurrentUser, [](HiveImage& h) { h.WriteDword("K", "V", 1); }));
}

TEST(ClassRegistry, LooksUpClassesByProgIdAndReportsWhatIsMissing) {
    TempConfig config;
    const com::CLSID clsid{0x89789D1B, 0x9043, 0x440B, {0xA1, 0x1B, 0, 1, 2, 3, 4, 5}};
    com::ClassInfo info;
    info.clsid = clsid;
    info.progId = "TEST.Thing.1";
    info.typeName = "Test Thing";
    info.miscStatus = 0x20491;
    info.control = true;

    com::CLSID found{};
    EXPECT_EQ(com::CLSIDFromProgID("TEST.Thing.1", &found), com::CO_E_CLASSSTRING);
    // Starts non-null to show that a failed creation clears the caller's pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(com::CoCreateInstance(clsid, com::IID_IUnknown, &object), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    ASSERT_TRUE(Update(Hive::ClassesRoot, [&](HiveImage& h) {
        com::WriteClassKeys(h, info, "/nowhere/libthing.so");
    }));
    ASSERT_EQ(com::CLSIDFromProgID("test.thing.1", &found), com::S_OK);
    EXPECT_EQ(found, clsid);
    std::string path;
    ASSERT_EQ(com::InprocServerPath(clsid, path), com::S_OK);
    EXPECT_EQ(path, "/nowhere/libthing.so");
    auto hive = HiveImage::Load(Hive::ClassesRoot);
    const std::string key = "CLSID\\" + com::GuidToString(clsid);
    EXPECT_EQ(hive->ReadString(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // The status is stored as decimal text: 0x20491 = 131072 + 1169 = 132241.
    EXPECT_EQ(hive->ReadString(key + "\\MiscStatus\\1", ""), "132241");
    EXPECT_TRUE(hive->KeyExists(key + "\\Control"));
    // The class is registered now but its library does not exist, so the error changes from an
    // unknown class to a missing DLL.
    EXPECT_EQ(com::CoCreateInstance(clsid, com::IID_IUnknown, &object), com::CO_E_DLLNOTFOUND);

    // Takes the same info as the registration, since both the ProgID and the CLSID entries have to
    // go.
    ASSERT_TRUE(Update(Hive::ClassesRoot, [&](HiveImage& h) { com::RemoveClassKeys(h, info); }));
    EXPECT_EQ(com::CLSIDFromProgID("TEST.Thing.1", &found), com::CO_E_CLASSSTRING);
    EXPECT_EQ(com::InprocServerPath(clsid, path), com::REGDB_E_CLASSNOTREG);
}
