// The registry against damaged and hostile hives: deletion next to look-alike siblings, paths
// beyond the platform's bounds, cut files and hives that are not files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/Registry.h"
#include "tests/platform_com/TempConfig.h"

using namespace registry;

namespace {

const std::string kPlorix = "Software\\Tavrel\\Plorix2";

// The separator goes between pieces only: "k" three times with a backslash gives k\k\k, and n = 0
// gives an empty string.
std::string Repeat(std::string_view piece, size_t n, std::string_view separator = "") {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += separator;
        out += piece;
    }
    return out;
}

std::string Levels(size_t n, std::string_view name) {
    return Repeat(name, n, "\\");
}

// Compares the fields a type does not use as well, so both values must agree in everything they
// hold and not just in what a reader would see.
bool SameValue(const Value& a, const Value& b) {
    return a.type == b.type && a.dword == b.dword && a.text == b.text && a.bytes == b.bytes;
}

// A key whose name begins with the deleted key's whole name without lying below it, such as
// Plorix2-old beside Plorix2. Deletion that matched on the bare prefix would take it too.
struct Sibling {
    const char* label;
    const char* suffix;  // what the sibling's name adds to the deleted key's name
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const Sibling& c, std::ostream* out) {
    *out << c.label;
}

class DeleteKeyBesideSibling : public ::testing::TestWithParam<Sibling> {};

TEST_P(DeleteKeyBesideSibling, RemovesTheKeyWithAllBelowItAndNoSibling) {
    const std::string sibling = kPlorix + GetParam().suffix;
    HiveImage hive(Hive::CurrentUser);
    hive.WriteString(kPlorix, "Top", "t");
    hive.WriteDword(kPlorix + "\\Settings", "CommPort", 3);
    hive.WriteDword(kPlorix + "\\Settings\\Deep", "X", 1);
    hive.WriteString(sibling, "", "sibling");
    hive.WriteString(sibling + "\\Sub", "", "below the sibling");

    // Deletes through another spelling of the path, since key names compare without case.
    ASSERT_TRUE(hive.DeleteKey("software\\TAVREL\\plorix2"));
    for (const std::string& gone : {kPlorix, kPlorix + "\\Settings", kPlorix + "\\Settings\\Deep"})
        EXPECT_FALSE(hive.KeyExists(gone)) << gone;
    EXPECT_FALSE(hive.DeleteKey(kPlorix));
    EXPECT_EQ(hive.ReadString(sibling, ""), "sibling");
    EXPECT_EQ(hive.ReadString(sibling + "\\Sub", ""), "below the sibling");

    // The file written afterwards brings nothing of the deleted key back.
    HiveImage back = HiveImage::Parse(Hive::CurrentUser, hive.Serialize());
    EXPECT_FALSE(back.KeyExists(kPlorix + "\\Settings"));
    // The parent is still there after the round trip, with the sibling as its only subkey.
    EXPECT_EQ(back.SubKeys("Software\\Tavrel"),
              std::vector<std::string>{std::string("Plorix2") + GetParam().suffix});
}

// All suffixes but the underscore start with a character that sorts before the backslash. In plain
// byte order of paths, Plorix2-old falls between Plorix2 and Plorix2\Settings, so a deletion that
// stops at the first path not below the key would leave Settings behind.
INSTANTIATE_TEST_SUITE_P(Registry, DeleteKeyBesideSibling,
                         ::testing::Values(Sibling{"Hyphen", "-old"}, Sibling{"Dot", ".10"},
                                           Sibling{"Digit", "2"}, Sibling{"Space", " copy"},
                                           Sibling{"Bracket", "[x]"},
                                           Sibling{"Underscore", "_old"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The key {L} has no value of its own and exists only because something was written below it. It
// must outlive its last subkey even in the serialized text, so an empty key has to be named there.
TEST(Registry, AKeyAboveStaysWhenItsLastSubkeyIsDeleted) {
    HiveImage hive(Hive::ClassesRoot);
    hive.WriteString("TypeLib\\{L}\\6.2\\0\\lib", "", "/lib/z.so");
    ASSERT_TRUE(hive.DeleteKey("TypeLib\\{L}\\6.2"));
    EXPECT_TRUE(hive.KeyExists("TypeLib\\{L}"));
    EXPECT_TRUE(hive.SubKeys("TypeLib\\{L}").empty());
    EXPECT_EQ(hive.SubKeys("TypeLib"), std::vector<std::string>{"{L}"});
    HiveImage back = HiveImage::Parse(Hive::ClassesRoot, hive.Serialize());
    EXPECT_TRUE(back.KeyExists("TypeLib\\{L}"));
    EXPECT_FALSE(back.KeyExists("TypeLib\\{L}\\6.2"));
}

struct Bound {
    const char* label;
    std::string path;
    bool accepted;
};

// Keeps the path itself out of messages: the longest has 512 * 255 + 511 = 131071 characters.
void PrintTo(const Bound& c, std::ostream* out) {
    *out << c.label;
}

class KeyPathBound : public ::testing::TestWithParam<Bound> {};

// Sends the same path through the parser and through CreateKey and WriteDword, and expects the
// same verdict from both ways in.
TEST_P(KeyPathBound, PathsBeyondTheBoundsAreRefusedAndNothingGrowsOnRewrite) {
    const Bound& c = GetParam();
    const std::string text = "; Plorix2 registry\r\n[" + c.path + "]\r\nV=dword:00000001\r\n";
    const HiveImage read = HiveImage::Parse(Hive::CurrentUser, text);
    EXPECT_EQ(read.KeyExists(c.path), c.accepted);
    EXPECT_EQ(read.ReadDword(c.path, "V"), c.accepted ? std::optional<uint32_t>(1) : std::nullopt);
    const std::string rewritten = read.Serialize();
    EXPECT_LE(rewritten.size(), text.size());
    if (c.accepted) {
        // An accepted hive comes back byte for byte. The text names only the deepest key, so
        // parents that exist merely because of a subkey must not get sections of their own.
        EXPECT_EQ(rewritten, text);
    }

    HiveImage made(Hive::CurrentUser);
    EXPECT_EQ(made.CreateKey(c.path), c.accepted);
    EXPECT_EQ(made.WriteDword(c.path, "V", 1), c.accepted);
    EXPECT_EQ(made.KeyExists(c.path), c.accepted);
    // A refused path must leave nothing behind, not even its valid beginning. In NameOf256 the
    // first level has a permitted length, yet the hive must stay as small as one without keys.
    EXPECT_EQ(made.Serialize().size(), c.accepted ? text.size() : rewritten.size());
}

// Name length is counted in UTF-16 units, not bytes. The 255 kanji take 765 bytes in UTF-8 and
// pass, while 128 characters beyond the basic plane take two units each, 256 in all, and are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Registry, KeyPathBound,
    ::testing::Values(Bound{"NameOf255", std::string(255, 'n'), true},
                      Bound{"NameOf256", std::string(255, 'n') + "\\" + std::string(256, 'n'),
                            false},
                      Bound{"KanjiNameOf255", Repeat("地", 255), true},
                      Bound{"NameOf128BeyondTheBasicPlane", Repeat("😀", 128), false},
                      Bound{"Depth512", Levels(512, "k"), true},
                      Bound{"Depth513", Levels(513, "k"), false},
                      Bound{"Depth20000", Levels(20000, "k"), false},
                      Bound{"Depth512OfLongestNames", Levels(512, std::string(255, 'n')), true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Registry, ACutHiveReadsEachValueRightOrNotAtAll) {
    HiveImage whole(Hive::CurrentUser);
    whole.WriteDword(kPlorix, "CommPort", 3);
    whole.WriteDword(kPlorix, "BaudRate", 9600);
    whole.WriteString(kPlorix, "MapPath", "/home/user/地図 100%");
    whole.WriteBinary(kPlorix, "PenColor", {0xFF, 0x00, 0x00, 0x00, 0x0A, 0x20});
    whole.WriteString(kPlorix + "\\Recent", "File1", "a.px2");
    whole.WriteString(kPlorix + "\\Recent", "", "");
    const std::pair<std::string, std::string> values[] = {
        {kPlorix, "CommPort"}, {kPlorix, "BaudRate"},           {kPlorix, "MapPath"},
        {kPlorix, "PenColor"}, {kPlorix + "\\Recent", "File1"}, {kPlorix + "\\Recent", ""}};
    const std::string text = whole.Serialize();

    // Cuts at every byte, also inside a number or a UTF-8 character. BaudRate 9600 is 00002580 in
    // hex; losing the last digit leaves 0000258, which must not be read as 600. A value may be
    // missing, but never different.
    for (size_t length = 0; length <= text.size(); ++length) {
        const HiveImage cut = HiveImage::Parse(Hive::CurrentUser, text.substr(0, length));
        for (const auto& [key, name] : values)
            if (const Value* v = cut.Find(key, name)) {
                EXPECT_TRUE(SameValue(*v, *whole.Find(key, name)))
                    << key << " " << name << " cut at " << length;
            }
    }
    const HiveImage all = HiveImage::Parse(Hive::CurrentUser, text);
    // Without this, a parser that read nothing at all would pass the loop above.
    for (const auto& [key, name] : values) EXPECT_TRUE(all.Find(key, name)) << name;
}

// The parameter is either the word fifo or the target of a symbolic link put in the hive's place.
class HiveNotAFile : public ::testing::TestWithParam<const char*> {};

TEST_P(HiveNotAFile, IsRefusedAtOnce) {
    // Must come before HivePath, which takes the folder from the environment set here.
    TempConfig config;
    const std::string path = HivePath(Hive::CurrentUser);
    if (GetParam() == std::string_view("fifo"))
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        ASSERT_EQ(::symlink(GetParam(), path.c_str()), 0);

    // Opening a FIFO for reading blocks until a writer comes, so the load runs on its own thread
    // where the wait can be limited.
    auto load = std::async(std::launch::async,
                           [] { return HiveImage::Load(Hive::CurrentUser).has_value(); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let a reader stuck in opening the FIFO go, so that this fails rather than hangs.
        if (int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        FAIL() << "reading the hive blocked";
    }
    EXPECT_FALSE(load.get());
    EXPECT_FALSE(Update(Hive::CurrentUser, [](HiveImage& h) { h.WriteDword("K", "V", 1); }));
}

INSTANTIATE_TEST_SUITE_P(Registry, HiveNotAFile, ::testing::Values("fifo", "/dev/null"),
                         [](const auto& info) {
                             // Test names may not contain slashes, so the path cannot serve as its
                             // own name.
                             return std::string(info.param) == "fifo" ? "Fifo" : "DeviceNode";
                         });

}  // namespace
