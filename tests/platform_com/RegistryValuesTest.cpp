// Values of one key: names compare without regard to ASCII case however many values the key
// holds, a name written twice keeps its first place and spelling, and deleting a value leaves
// the others where they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "tests/platform_com/TempConfig.h"

using namespace registry;

namespace {

constexpr const char* kPlorix = "Software\\Tavrel\\Plorix2";
const std::string kHeader = "; Plorix2 registry\r\n";

struct Duplicate {
    const char* label;
    std::string body;      // the lines of a hive after its header
    std::string expected;  // the same hive as written back
    const char* key;       // where `name` is looked up
    const char* name;
    std::optional<uint32_t> dword;
    std::optional<std::string> text;
};

void PrintTo(const Duplicate& c, std::ostream* out) {
    *out << c.label;
}

class DuplicateInAFile : public ::testing::TestWithParam<Duplicate> {};

// The last readable line of a name wins, in the place and spelling of the first.
TEST_P(DuplicateInAFile, LastReadableValueWinsInThePlaceOfTheFirst) {
    const Duplicate& c = GetParam();
    const HiveImage hive = HiveImage::Parse(Hive::CurrentUser, kHeader + c.body);
    EXPECT_EQ(hive.ReadDword(c.key, c.name), c.dword);
    EXPECT_EQ(hive.ReadString(c.key, c.name), c.text);
    EXPECT_EQ(hive.Serialize(), kHeader + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, DuplicateInAFile,
    ::testing::Values(
        Duplicate{"SameSpelling",
                  "[Software\\Tavrel\\Plorix2]\r\nA=dword:00000001\r\nB=sz:b\r\n"
                  "A=dword:00000002\r\n",
                  "[Software\\Tavrel\\Plorix2]\r\nA=dword:00000002\r\nB=sz:b\r\n", kPlorix, "a", 2u,
                  std::nullopt},
        Duplicate{"OtherCase",
                  "[Software\\Tavrel\\Plorix2]\r\nPenWidth=dword:00000001\r\nB=sz:b\r\n"
                  "PENWIDTH=dword:00000003\r\n",
                  "[Software\\Tavrel\\Plorix2]\r\nPenWidth=dword:00000003\r\nB=sz:b\r\n", kPlorix,
                  "penwidth", 3u, std::nullopt},
        Duplicate{"KeyRepeatedInOtherCase",
                  "[Software\\Tavrel\\Plorix2]\r\nMapPath=sz:first\r\nB=sz:b\r\n"
                  "[software\\TAVREL\\plorix2]\r\nmappath=sz:second\r\nC=sz:c\r\n",
                  "[Software\\Tavrel\\Plorix2]\r\nMapPath=sz:second\r\nB=sz:b\r\nC=sz:c\r\n",
                  kPlorix, "MAPPATH", std::nullopt, "second"},
        Duplicate{"OtherType",
                  "[Software\\Tavrel\\Plorix2]\r\nGPSModelID=dword:00000077\r\n"
                  "gpsmodelid=sz:119\r\n",
                  "[Software\\Tavrel\\Plorix2]\r\nGPSModelID=sz:119\r\n", kPlorix, "GPSModelID",
                  std::nullopt, "119"},
        Duplicate{"DamagedLaterLine",
                  "[Software\\Tavrel\\Plorix2]\r\nCommPort=dword:00000003\r\n"
                  "COMMPORT=dword:0000000z\r\ncommport=sz:%4\r\n",
                  "[Software\\Tavrel\\Plorix2]\r\nCommPort=dword:00000003\r\n", kPlorix, "CommPort",
                  3u, std::nullopt},
        Duplicate{"RootKey",
                  "[]\r\nV=dword:00000001\r\n[Software\\Tavrel\\Plorix2]\r\n[]\r\n"
                  "v=dword:00000002\r\n",
                  "[]\r\nV=dword:00000002\r\n[Software\\Tavrel\\Plorix2]\r\n", "", "v", 2u,
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

std::string Name(int i) {
    return "Value" + std::to_string(i);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Many values under one key, as a crafted settings file brings them: each is found in any case,
// and deleting some leaves the others found and in their order.
TEST(Registry, ManyValuesOfOneKeyKeepTheirNamesAndOrder) {
    TempConfig config;
    constexpr int kValues = 3000;
    ASSERT_TRUE(Update(Hive::CurrentUser, [](HiveImage& hive) {
        for (int i = 0; i < kValues; ++i)
            hive.WriteDword(kPlorix, Name(i), static_cast<uint32_t>(i));
    }));
    ASSERT_TRUE(Update(Hive::CurrentUser, [](HiveImage& hive) {
        for (int i = 0; i < kValues; i += 3) EXPECT_TRUE(hive.DeleteValue(kPlorix, Upper(Name(i))));
        EXPECT_FALSE(hive.DeleteValue(kPlorix, Name(0)));
        // A value after the deleted ones is replaced in its place; a new one goes last.
        hive.WriteDword(kPlorix, "value2999", 7);
        hive.WriteDword(kPlorix, Name(kValues), 8);
    }));

    const auto hive = HiveImage::Load(Hive::CurrentUser);
    ASSERT_TRUE(hive);
    std::string expected = kHeader + "[" + kPlorix + "]\r\n";
    for (int i = 0; i < kValues; ++i) {
        const std::optional<uint32_t> read = hive->ReadDword(Upper(kPlorix), Upper(Name(i)));
        if (i % 3 == 0) {
            EXPECT_FALSE(read) << i;
            continue;
        }
        const uint32_t value = i == kValues - 1 ? 7 : static_cast<uint32_t>(i);
        EXPECT_EQ(read, value) << i;
        char line[64];
        std::snprintf(line, sizeof line, "%s=dword:%08x\r\n", Name(i).c_str(), value);
        expected += line;
    }
    expected += Name(kValues) + "=dword:00000008\r\n";
    EXPECT_EQ(hive->Serialize(), expected);
}

}  // namespace
