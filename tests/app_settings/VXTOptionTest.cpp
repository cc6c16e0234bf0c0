/*
 * Checks how the program's settings travel between a VXTOption and the current user's registry
 * file. A test stores raw values through a HiveImage first, because the VXTOption constructor
 * reads them, and looks at the file again after the object is gone, because its destructor writes
 * them back. Values that are missing, of the wrong type or out of range must fall back to their
 * defaults one by one. The later tests make reading or writing the file itself fail.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/settings/VXTOption.h"
#include "platform/CodePage.h"
#include "platform/FileOutput.h"
#include "platform/Registry.h"
#include "tests/platform_com/TempConfig.h"

using registry::Hive;
using registry::HiveImage;
using registry::ValueType;

namespace {

constexpr std::string_view kKey = VXTOption::kRegistryKey;

// gtest builds a new fixture for each test, so config is in place before the body runs and before
// any VXTOption is made.
class Settings : public ::testing::Test {
  protected:
    // Stores the key as `fill` leaves it, before the settings are created.
    void Store(const std::function<void(HiveImage&)>& fill) {
        // Starts from a new image instead of loading the stored one. CreateKey makes the key exist
        // even when fill writes nothing into it.
        HiveImage hive(Hive::CurrentUser);
        hive.CreateKey(kKey);
        fill(hive);
        // A failed ASSERT leaves only Store; the calling test goes on.
        ASSERT_TRUE(hive.Save());
    }
    static HiveImage Stored() {
        auto hive = HiveImage::Load(Hive::CurrentUser);
        // ASSERT cannot be used in a function that returns a value. A failed load is therefore
        // recorded here, and an image made without loading is returned instead of reading an empty
        // optional.
        EXPECT_TRUE(hive);
        return hive ? *hive : HiveImage(Hive::CurrentUser);
    }

    TempConfig config;
};

// Covers all sixteen settings. Some defaults are spelled out again elsewhere, for example as
// palette bytes in the test of a first run, so a changed default has to be changed there as well.
void ExpectDefaults(const VXTOption& o) {
    EXPECT_EQ(o.GPSModelID, 119);
    EXPECT_EQ(o.MapPath, "");
    EXPECT_EQ(o.PlorixDataPath, "");
    EXPECT_EQ(o.ExportDataPath, "");
    EXPECT_EQ(o.ImportDataPath, "");
    EXPECT_EQ(o.CommPort, 1);
    EXPECT_EQ(o.PenColor, (std::array<int32_t, 8>{0x0000FF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x008080,
                                                  0x00FF00, 0x00FFFF, 0x008000}));
    EXPECT_EQ(o.PenWidth, 1);
    EXPECT_EQ(o.WaypointColor, 0xFF0000);
    EXPECT_EQ(o.RoutePenWidth, 2);
    EXPECT_EQ(o.TraceMark, "HANGGLIDER");
    EXPECT_EQ(o.DatumName, "Tokyo");
    EXPECT_EQ(o.TextCoordinateFormat, 3);
    EXPECT_EQ(o.defaultWaypointSymbol, 18);
    EXPECT_EQ(o.defaultWaypointDspl, 3);
    EXPECT_EQ(o.MaxBaudrate, 115200);
}

TEST_F(Settings, NoKeyGivesEveryDefault) {
    // Nothing was stored before, so here the key itself is missing.
    VXTOption option;
    ExpectDefaults(option);
}

TEST_F(Settings, AKeyWithoutValuesGivesEveryDefault) {
    // The empty fill still leaves the key in place, which makes this a different case from a
    // missing key.
    Store([](HiveImage&) {});
    VXTOption option;
    ExpectDefaults(option);
}

TEST_F(Settings, StoredValuesAreRead) {
    const std::string folder = "/home/利用者/地図/";
    // Each stored value differs from its default, so a setting that is not read shows up as a
    // failure.
    Store([&](HiveImage& h) {
        h.WriteDword(kKey, "GPSModelID", 173);
        h.WriteString(kKey, "MapPath", folder);
        h.WriteString(kKey, "PlorixDataPath", "/data/");
        h.WriteString(kKey, "ExportDataPath", "/export/");
        h.WriteString(kKey, "ImportDataPath", "/import/");
        h.WriteDword(kKey, "CommPort", 0);
        // 32 bytes are eight colours of four bytes. With equal bytes the byte order does not
        // matter, and the top byte is kept as well: 0x11111111.
        h.WriteBinary(kKey, "PenColor", std::vector<uint8_t>(32, 0x11));
        h.WriteDword(kKey, "PenWidth", 4);
        h.WriteDword(kKey, "WaypointColor", 0x00FF00);
        h.WriteDword(kKey, "RoutePenWidth", 5);
        h.WriteString(kKey, "TraceMark", "KAYAK");
        h.WriteString(kKey, "DatumName", "WGS 84");
        h.WriteDword(kKey, "TextCoordinateFormat", 4);
        h.WriteDword(kKey, "defaultWaypointSymbol", 8246);
        h.WriteDword(kKey, "defaultWaypointDspl", 1);
        h.WriteDword(kKey, "MaxBaudrate", 9600);
    });
    VXTOption o;
    EXPECT_EQ(o.GPSModelID, 173);
    EXPECT_EQ(o.MapPath, codepage::Utf8ToCp932(folder));  // the fields hold Shift-JIS
    EXPECT_EQ(o.PlorixDataPath, "/data/");
    EXPECT_EQ(o.ExportDataPath, "/export/");
    EXPECT_EQ(o.ImportDataPath, "/import/");
    EXPECT_EQ(o.CommPort, 0);
    for (int32_t colour : o.PenColor) EXPECT_EQ(colour, 0x11111111);
    EXPECT_EQ(o.PenWidth, 4);
    EXPECT_EQ(o.WaypointColor, 0x00FF00);
    EXPECT_EQ(o.RoutePenWidth, 5);
    EXPECT_EQ(o.TraceMark, "KAYAK");
    EXPECT_EQ(o.DatumName, "WGS 84");
    EXPECT_EQ(o.TextCoordinateFormat, 4);
    EXPECT_EQ(o.defaultWaypointSymbol, 8246);
    EXPECT_EQ(o.defaultWaypointDspl, 1);
    EXPECT_EQ(o.MaxBaudrate, 9600);
}

// A value of the wrong type falls back to its default; the others are read as usual.
TEST_F(Settings, AValueOfTheWrongTypeKeepsItsDefault) {
    Store([](HiveImage& h) {
        h.WriteString(kKey, "GPSModelID", "173");
        // Read as a little-endian number these bytes would be 3, a valid port. That CommPort stays
        // 1 shows that the type alone rules the value out.
        h.WriteBinary(kKey, "CommPort", {3, 0, 0, 0});
        h.WriteDword(kKey, "MapPath", 7);
        h.WriteDword(kKey, "TraceMark", 2);
        h.WriteBinary(kKey, "DatumName", {'W', 'G', 'S'});
        h.WriteString(kKey, "TextCoordinateFormat", "1");
        h.WriteDword(kKey, "PenWidth", 3);  // well-formed
    });
    VXTOption o;
    EXPECT_EQ(o.GPSModelID, 119);
    EXPECT_EQ(o.CommPort, 1);
    EXPECT_EQ(o.MapPath, "");
    EXPECT_EQ(o.TraceMark, "HANGGLIDER");
    EXPECT_EQ(o.DatumName, "Tokyo");
    EXPECT_EQ(o.TextCoordinateFormat, 3);
    EXPECT_EQ(o.PenWidth, 3);
}

TEST_F(Settings, EmptyTraceMarkAndDatumNameTakeTheirDefaults) {
    Store([](HiveImage& h) {
        h.WriteString(kKey, "TraceMark", "");
        // The explicit lengths carry the NUL into the string: 1 + 6 = 7 here and 6 + 1 + 4 = 11
        // below. Without them the literal would end at its NUL.
        h.WriteString(kKey, "DatumName", std::string("\0Bessel", 7));
        h.WriteString(kKey, "MapPath", std::string("/maps/\0rest", 11));
    });
    VXTOption o;
    EXPECT_EQ(o.TraceMark, "HANGGLIDER");
    EXPECT_EQ(o.DatumName, "Tokyo");  // the text ends at its first NUL
    EXPECT_EQ(o.MapPath, "/maps/");
}

// A stored palette is laid byte by byte over the default one, so a short value changes only the
// colours it reaches.
TEST_F(Settings, PenColorLiesOverTheStartOfThePalette) {
    const auto d = VXTOption::kDefaultPenColor;
    struct Case {
        const char* what;
        // No value stands for a key without PenColor.
        std::optional<registry::Value> value;
        std::array<int32_t, 8> expected;
    };
    const auto binary = [](std::vector<uint8_t> bytes) {
        registry::Value v;
        v.type = ValueType::Binary;
        v.bytes = std::move(bytes);
        return v;
    };
    std::vector<uint8_t> sixteen;
    // Writes each colour with its lowest byte first: 0x010203 becomes 03 02 01 00.
    for (int32_t colour : {0x010203, 0x040506, 0x070809, 0x0A0B0C})
        for (int shift = 0; shift < 32; shift += 8) sixteen.push_back(uint8_t(colour >> shift));
    registry::Value text;
    text.text = "red";
    registry::Value dword;
    dword.type = ValueType::Dword;
    dword.dword = 0x0000FF;
    // In the 6-byte case 11 22 33 00 gives 0x332211, and 44 55 replace the two low bytes of the
    // default 0xFF0000, giving 0xFF5544. 40 bytes are more than the palette's 32, and such a value
    // is dropped as a whole, not cut.
    const Case cases[] = {
        {"16 bytes: four colours",
         binary(sixteen),
         {0x010203, 0x040506, 0x070809, 0x0A0B0C, d[4], d[5], d[6], d[7]}},
        {"6 bytes: one colour and the low half of the next",
         binary({0x11, 0x22, 0x33, 0x00, 0x44, 0x55}),
         {0x332211, 0xFF5544, d[2], d[3], d[4], d[5], d[6], d[7]}},
        {"40 bytes: all defaults", binary(std::vector<uint8_t>(40, 0x77)), d},
        {"empty", binary({}), d},
        {"missing", std::nullopt, d},
        {"text", text, d},
        {"number", dword, d},
    };
    for (const Case& c : cases) {
        Store([&](HiveImage& h) {
            // Makes sure that the missing case really starts without the value.
            h.DeleteValue(kKey, "PenColor");
            if (!c.value) return;
            if (c.value->type == ValueType::Binary) h.WriteBinary(kKey, "PenColor", c.value->bytes);
            if (c.value->type == ValueType::String) h.WriteString(kKey, "PenColor", c.value->text);
            if (c.value->type == ValueType::Dword) h.WriteDword(kKey, "PenColor", c.value->dword);
        });
        // Created after Store, since the constructor does the reading. It is destroyed at the end
        // of the round and writes its own palette, so each round has to store its value anew.
        auto o = std::make_unique<VXTOption>();
        EXPECT_EQ(o->PenColor, c.expected) << c.what;
    }
}

// A damaged setting must never select another port or a speed the dialogs cannot show.
TEST_F(Settings, ValuesOutOfRangeKeepTheirDefault) {
    // The member pointer lets one table and one loop check two different settings.
    struct Case {
        const char* name;
        uint32_t stored;
        int32_t VXTOption::*field;
        int32_t expected;
    };
    // Ports 0 to 8 count, so 8 is kept and 9 is the first one refused; 0xFFFFFFFF would be -1 as a
    // signed number. For the speed, being positive is not enough: 4800 is refused although 9600 is
    // accepted.
    const Case cases[] = {
        {"CommPort", 12, &VXTOption::CommPort, 1},
        {"CommPort", 9, &VXTOption::CommPort, 1},
        {"CommPort", 0xFFFFFFFF, &VXTOption::CommPort, 1},
        {"CommPort", 0, &VXTOption::CommPort, 0},
        {"CommPort", 8, &VXTOption::CommPort, 8},
        {"MaxBaudrate", 4800, &VXTOption::MaxBaudrate, 115200},
        {"MaxBaudrate", 0, &VXTOption::MaxBaudrate, 115200},
        {"MaxBaudrate", 9600, &VXTOption::MaxBaudrate, 9600},
        {"MaxBaudrate", 57600, &VXTOption::MaxBaudrate, 57600},
    };
    for (const Case& c : cases) {
        Store([&](HiveImage& h) { h.WriteDword(kKey, c.name, c.stored); });
        VXTOption o;
        // The dot in c.field binds tighter than .*, so this reads o.*(c.field).
        EXPECT_EQ(o.*c.field, c.expected) << c.name << " " << c.stored;
    }
}

TEST_F(Settings, ARunWithoutTheKeyWritesAllSixteenValues) {
    { VXTOption option; }
    // The option above lived only inside its braces, and its destructor has written the file by
    // now.
    const HiveImage h = Stored();
    const char* dwords[] = {"GPSModelID",
                            "CommPort",
                            "PenWidth",
                            "WaypointColor",
                            "RoutePenWidth",
                            "TextCoordinateFormat",
                            "defaultWaypointSymbol",
                            "defaultWaypointDspl",
                            "MaxBaudrate"};
    const char* texts[] = {"MapPath",        "PlorixDataPath", "ExportDataPath",
                           "ImportDataPath", "TraceMark",      "DatumName"};
    for (const char* name : dwords) EXPECT_TRUE(h.ReadDword(kKey, name)) << name;
    // Tests that the value is there, not that it has text: the empty MapPath passes.
    for (const char* name : texts) EXPECT_TRUE(h.ReadString(kKey, name)) << name;
    // Nine numbers, six texts and the binary PenColor. A new setting has to be added to one of the
    // lists and to this sum.
    EXPECT_EQ(std::size(dwords) + std::size(texts) + 1, 16u);
    EXPECT_EQ(h.ReadDword(kKey, "GPSModelID"), 119u);
    EXPECT_EQ(h.ReadDword(kKey, "TextCoordinateFormat"), 3u);
    EXPECT_EQ(h.ReadDword(kKey, "MaxBaudrate"), 115200u);
    EXPECT_EQ(h.ReadString(kKey, "TraceMark"), "HANGGLIDER");
    EXPECT_EQ(h.ReadString(kKey, "MapPath"), "");
    // Eight little-endian colours, red (0x0000FF) first.
    const std::vector<uint8_t> palette = {0xFF, 0, 0,    0,    0, 0,    0xFF, 0,    0xFF, 0, 0xFF,
                                          0,    0, 0xFF, 0xFF, 0, 0x80, 0x80, 0,    0,    0, 0xFF,
                                          0,    0, 0xFF, 0xFF, 0, 0,    0,    0x80, 0,    0};
    EXPECT_EQ(h.ReadBinary(kKey, "PenColor"), palette);
}

TEST_F(Settings, ChangesReachTheKeyAtTheEndAndOtherKeysStay) {
    Store([](HiveImage& h) {
        h.WriteDword(kKey, "CommPort", 2);
        // A value outside the program's own key, to show that writing the settings changes the
        // stored hive and does not replace it with this key alone.
        h.WriteString("Software\\Other", "Kept", "yes");
    });
    {
        VXTOption o;
        EXPECT_EQ(o.SetCommPort(5), 5);
        // The fields hold Shift-JIS, so the setter is given converted text; the conversion to
        // UTF-8 happens on the way to the file.
        o.SetMapPath(codepage::Utf8ToCp932("/地図/"));
        o.PenColor[7] = 0x123456;
        o.GPSModelID = 292;
        // Nothing is written while the settings live.
        EXPECT_EQ(Stored().ReadDword(kKey, "CommPort"), 2u);
    }
    const HiveImage h = Stored();
    EXPECT_EQ(h.ReadDword(kKey, "CommPort"), 5u);
    EXPECT_EQ(h.ReadDword(kKey, "GPSModelID"), 292u);
    EXPECT_EQ(h.ReadString(kKey, "MapPath"), "/地図/");  // stored as UTF-8
    auto bytes = h.ReadBinary(kKey, "PenColor");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 32u);
    // Colour 7 starts at byte 7 * 4 = 28, and 0x123456 is stored lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin() + 28, bytes->end()),
              (std::vector<uint8_t>{0x56, 0x34, 0x12, 0}));
    EXPECT_EQ(h.ReadString("Software\\Other", "Kept"), "yes");
    // Reads the file back, so the path has gone from Shift-JIS to UTF-8 and back again.
    VXTOption again;
    EXPECT_EQ(again.MapPath, codepage::Utf8ToCp932("/地図/"));
    EXPECT_EQ(again.PenColor[7], 0x123456);
}

// The file is replaced whole: a write that fails half-way (here the file-size limit of the
// process stops it) leaves the previous settings file exactly as it was, and says so.
TEST_F(Settings, AFailedWriteKeepsThePreviousFileWhole) {
    // One value keeps the first file small, while the option writes all of its settings and so
    // needs far more room.
    Store([](HiveImage& h) { h.WriteDword(kKey, "CommPort", 2); });
    std::string before;
    ASSERT_TRUE(fileio::ReadWholeFile(registry::HivePath(Hive::CurrentUser), before));

    // Held by pointer so that the destructor can be run at a chosen moment, while the limit is
    // still in force.
    auto option = std::make_unique<VXTOption>();
    option->SetCommPort(6);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit small = old;
    small.rlim_cur = before.size() + 16;  // the new file is far longer
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: an ASSERT that failed here would leave the test with
    // the limit still set for the whole process.
    const bool saved = option->Save();
    // Capturing starts after Save, so the report checked below comes from the destructor, which
    // tries to write once more.
    testing::internal::CaptureStderr();
    option.reset();
    const std::string report = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(saved);
    EXPECT_NE(report.find("the settings could not be written"), std::string::npos) << report;
    std::string after;
    ASSERT_TRUE(fileio::ReadWholeFile(registry::HivePath(Hive::CurrentUser), after));
    EXPECT_EQ(after, before);
    // Neither failed attempt may leave a temporary file behind. The search covers the whole path,
    // so the configuration folder's own name must not contain .tmp either.
    for (const auto& entry : std::filesystem::directory_iterator(config.dir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Settings, AnUnreadableFileGivesDefaultsAndIsNotOverwritten) {
    // A folder where the settings file belongs cannot be read as one.
    std::filesystem::create_directories(registry::HivePath(Hive::CurrentUser));
    // Capturing spans the whole life of the option, because the message is expected from the write
    // in its destructor.
    testing::internal::CaptureStderr();
    {
        VXTOption o;
        ExpectDefaults(o);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(registry::HivePath(Hive::CurrentUser)));
}

TEST_F(Settings, SetCommPortStoresOnlyAListedPort) {
    VXTOption o;
    struct Case {
        int32_t port;
        int32_t stored;
    };
    // The second number is what remains after the call: a refused port leaves the 1 set at the
    // start of the round, while 0, 3 and 8 replace it.
    const Case cases[] = {{9, 1}, {-1, 1}, {12, 1}, {0, 0}, {8, 8}, {3, 3}};
    for (const Case& c : cases) {
        o.CommPort = 1;
        // The setter answers its argument even when it refuses it, so the result does not tell
        // whether the port was stored.
        EXPECT_EQ(o.SetCommPort(c.port), c.port);
        EXPECT_EQ(o.GetCommPort(), c.stored) << c.port;
    }
}

TEST(CommPortName, EveryPortHasItsNameAndNoOtherReadsOutside) {
    EXPECT_EQ(VXTOption::CommPortName(0), "USB");
    EXPECT_EQ(VXTOption::CommPortName(1), "COM1");
    EXPECT_EQ(VXTOption::CommPortName(8), "COM8");
    // The extreme values would fall far outside a table of names if they were used as an index
    // unchecked.
    for (int32_t port : {9, 12, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(VXTOption::CommPortName(port), "") << port;
}

}  // namespace
