// The calibration file of a bitmap map: writing it from two points, reading it back, and the
// files it refuses.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "MapFixtures.h"
#include "platform/MessageBox.h"

namespace {

// Writes small calibration files beside a 200 x 100 bitmap, opens the map and compares the bounds
// it then reports. The fixture makes a new bitmap for every test and collects message boxes in a
// list instead of showing them, so a test can check both the text and the number of messages.
// WriteCalibration changes only the file; the bounds follow when Reload or Open reads it. Refusals
// are checked from two sides: the call returns false, and the earlier bounds or file contents are
// still there.
const std::string kWritten =
    ";\r\n"
    "ido_top = 36.000000\r\n"
    "kei_left = 135.000000\r\n"
    "ido_bottom = 35.000000\r\n"
    "kei_right = 137.000000\r\n"
    "bitmap_width = 200\r\n"
    "bitmap_height = 100\r\n";

class MapCalibration : public MapViewTest {
  protected:
    void SetUp() override {
        // The base class goes first, because Path() below names a file in the folder it provides.
        MapViewTest::SetUp();
        ASSERT_TRUE(WriteBitmap(Path("map.bmp"), 200, 100, Qt::yellow));
    }
    struct Box {
        double west, north, east, south;
    };
    // GetBounds fills its arguments in the order west, north, east, south, the same order in which
    // SetBounds takes them.
    Box Bounds() const {
        Box b;
        map.GetBounds(b.west, b.north, b.east, b.south);
        return b;
    }
    // Messages shown while the test runs.
    std::vector<msgbox::Message> shown;
    // Declared after the list it fills: members are destroyed in reverse order, so the handler is
    // gone before the list is.
    msgbox::ScopedHandler handler{[this](const msgbox::Message& m) { shown.push_back(m); }};
};

}  // namespace

TEST_F(MapCalibration, WritesTheSevenLinesFromTwoPoints) {
    // Open returns false for want of map.dat, yet the picture is loaded, and that is enough to
    // calibrate it.
    EXPECT_FALSE(map.Open(&canvas, QPath("map.bmp")));  // no calibration yet
    ASSERT_EQ(picture.size(), QSize(200, 100));
    // Pixel (0, 0) is 135 E 36 N and pixel (100, 100) is 136 E 35 N, so 100 pixels are one degree.
    // The right edge at 200 becomes 135 + 2 = 137, the bottom edge at 100 becomes 36 - 1 = 35.
    ASSERT_TRUE(map.WriteCalibration(0, 0, 100, 100, 135, 36, 136, 35));
    EXPECT_EQ(ReadText(Path("map.dat")), kWritten);
    EXPECT_TRUE(shown.empty());
    // The view keeps its bounds until it is loaded again; then it takes the file's.
    EXPECT_EQ(Bounds().west, -180);
    ASSERT_TRUE(map.Reload()) << map.LastError().toStdString();
    const Box b = Bounds();
    EXPECT_EQ(b.north, 36);
    EXPECT_EQ(b.west, 135);
    EXPECT_EQ(b.south, 35);
    EXPECT_EQ(b.east, 137);
}

TEST_F(MapCalibration, WritesPointsUnderACommaLocale) {
    // German number format has a decimal comma, so writing or reading that followed the locale
    // would give "36,000000" or stop at the point. Without this locale on the machine the test
    // fails here.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    map.Open(&canvas, QPath("map.dat"));
    // Both results are only stored for now. A failed ASSERT leaves the test at once, and the comma
    // locale would then stay set for the tests that follow.
    const bool written = map.WriteCalibration(0, 0, 100, 100, 135, 36, 136, 35);
    const bool read = map.Reload();
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadText(Path("map.dat")), kWritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(Bounds().east, 137);
}

TEST_F(MapCalibration, ReadsKeysInAnyOrderAndKeepsBoundsNoLineSets) {
    // The spaces around "=" may be missing, and reading a number stops at the first character that
    // does not belong to it: "135.5 degrees" gives 135.5 and "36.75=ignored" gives 36.75. The
    // bitmap_width of 9 does not match the picture and is no reason to refuse the file.
    ASSERT_TRUE(WriteText(Path("map.dat"),
                          "; made by hand\nkei_left=135.5 degrees\nbitmap_width = 9\n"
                          "ido_bottom = 35.25\r\nido_top =36.75=ignored\n"));
    // Must come before Open: the east bound of 140 set here is the one that has to survive.
    ASSERT_TRUE(map.SetBounds(130, 40, 140, 30, false));
    ASSERT_TRUE(map.Open(&canvas, QPath("map.bmp"))) << map.LastError().toStdString();
    const Box b = Bounds();
    EXPECT_EQ(b.west, 135.5);
    EXPECT_EQ(b.north, 36.75);
    EXPECT_EQ(b.south, 35.25);
    EXPECT_EQ(b.east, 140);  // no "kei_right" line
}

TEST_F(MapCalibration, ALineOver63CharactersContinuesAsAFurtherLine) {
    // The first 63 characters end inside the padding; the rest is read as a line of its own.
    const std::string longLine = "ido_top = 36.5" + std::string(49, ' ') + "kei_right = 140.5";
    // 14 characters of text and 49 spaces make the first 63; "kei_right = 140.5" adds the other
    // 17.
    ASSERT_EQ(longLine.size(), 80u);
    ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration + longLine + "\r\n"));
    // The long line follows a complete calibration, so its values replace the 36.0 and 137.0 read
    // earlier: the last line for a key counts.
    ASSERT_TRUE(map.Open(&canvas, QPath("map.bmp")));
    EXPECT_EQ(Bounds().north, 36.5);
    EXPECT_EQ(Bounds().east, 140.5);
    // A number cut at the 63rd character is read as far as it goes.
    const std::string cutNumber = "kei_left = " + std::string(50, ' ') + "134.25";
    ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration + cutNumber + "\r\n"));
    ASSERT_TRUE(map.Reload());
    // The key part takes 11 characters and the padding 50, which leaves room for two digits of
    // "134.25". The remaining "4.25" has no key and sets nothing.
    EXPECT_EQ(Bounds().west, 13);
}

TEST_F(MapCalibration, BoundsThatAreNoBoxAreRefusedAndTheOldOnesKept) {
    // North has to lie above south and east beyond west, with equal values refused too. "north"
    // reads as 0, which is below 35. The span from -1e308 to 1e308 would be 2e308, more than a
    // double can hold.
    const std::string refused[] = {
        "ido_top = 35\nido_bottom = 36\nkei_left = 135\nkei_right = 137\n",
        "ido_top = 36\nido_bottom = 36\nkei_left = 135\nkei_right = 137\n",
        "ido_top = 36\nido_bottom = 35\nkei_left = 137\nkei_right = 135\n",
        "ido_top = north\nido_bottom = 35\nkei_left = 135\nkei_right = 137\n",  // 0
        "ido_top = nan\nido_bottom = 35\nkei_left = 135\nkei_right = 137\n",
        "ido_top = 36\nido_bottom = 35\nkei_left = -inf\nkei_right = 137\n",
        // Each finite, but the spans between them are not.
        "ido_top = 1e308\nido_bottom = -1e308\nkei_left = 135\nkei_right = 137\n",
        "ido_top = 36\nido_bottom = 35\nkei_left = -1e308\nkei_right = 1e308\n",
        // No calibration at all: nothing to take the bounds from.
        "",
        "; a comment\r\nbitmap_width = 200\r\nbitmap_height = 100\r\n",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20),
    };
    for (const std::string& text : refused) {
        ASSERT_TRUE(WriteText(Path("map.dat"), text));
        // Sets known bounds anew for every text, so bounds taken over from a refused file would
        // show up below.
        ASSERT_TRUE(map.SetBounds(10, 50, 20, 40, false));
        EXPECT_FALSE(map.Open(&canvas, QPath("map.bmp"))) << text;
        EXPECT_FALSE(map.LastError().isEmpty());
        const Box b = Bounds();
        EXPECT_EQ(b.west, 10) << text;
        EXPECT_EQ(b.north, 50) << text;
        EXPECT_EQ(b.east, 20) << text;
        EXPECT_EQ(b.south, 40) << text;
        // The picture is shown all the same.
        EXPECT_EQ(picture.size(), QSize(200, 100));
    }
}

TEST_F(MapCalibration, PointsSharingAColumnOrRowAreRefused) {
    ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration));
    ASSERT_TRUE(map.Open(&canvas, QPath("map.bmp")));
    // Both points are in column 50: a width of 0 pixels gives no degrees per pixel. The next call
    // does the same with row 40.
    EXPECT_FALSE(map.WriteCalibration(50, 0, 50, 100, 135, 36, 136, 35));
    EXPECT_FALSE(map.WriteCalibration(0, 40, 100, 40, 135, 36, 136, 35));
    EXPECT_EQ(ReadText(Path("map.dat")), kCalibration);  // nothing written
    ASSERT_EQ(shown.size(), 2u);
    for (const msgbox::Message& m : shown) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.icon, msgbox::Icon::Stop);
        EXPECT_NE(m.text.find("pixel column or row"), std::string::npos);
    }
}

TEST_F(MapCalibration, AFileThatCannotBeCreatedIsReported) {
    ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration));
    ASSERT_TRUE(map.Open(&canvas, QPath("map.bmp")));
    // The calibration's name is taken by a folder.
    std::filesystem::remove(Path("map.dat"));
    // A folder in the file's place makes creation fail whatever rights the user running the test
    // has.
    std::filesystem::create_directory(Path("map.dat"));
    EXPECT_FALSE(map.WriteCalibration(0, 0, 100, 100, 135, 36, 136, 35));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "FILE CRELATE ERROR");
    EXPECT_EQ(shown[0].caption, "Error");
}

TEST_F(MapCalibration, UpperCaseExtensionsAreFoundAndWrittenBack) {
    std::filesystem::rename(Path("map.bmp"), Path("TOKYO.BMP"));
    ASSERT_TRUE(WriteText(Path("TOKYO.DAT"), kCalibration));
    // Opened by the upper-case name, the picture is still found as "TOKYO.BMP".
    ASSERT_TRUE(map.Open(&canvas, QPath("TOKYO.DAT"))) << map.LastError().toStdString();
    EXPECT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(Bounds().east, 137);
    // And by a name with the lower-case extension the reader writes.
    ASSERT_TRUE(map.Open(&canvas, QPath("TOKYO.bmp"))) << map.LastError().toStdString();
    ASSERT_TRUE(map.WriteCalibration(0, 0, 100, 100, 135, 36, 136, 35));
    EXPECT_EQ(ReadText(Path("TOKYO.DAT")), kWritten);
    // Holds only if the existing TOKYO.DAT was overwritten; on a case-sensitive file system a
    // lower-case name would be a second file.
    EXPECT_FALSE(std::filesystem::exists(Path("TOKYO.dat")));
}

TEST_F(MapCalibration, ATiledMapIsNotCalibratedHere) {
    const std::string info =
        "Plorix CE tiles\r\n101\r\nbmp\r\n1\r\n1\r\n36.0\r\n135.0\r\n35.0\r\n136.0\r\n64\r\n64\r\n";
    ASSERT_TRUE(WriteText(Path("mapinfo.dat"), info));
    ASSERT_TRUE(WriteBitmap(Path("0.bmp"), 64, 64, Qt::gray));
    ASSERT_TRUE(map.Open(&canvas, QPath("mapinfo.dat"))) << map.LastError().toStdString();
    EXPECT_FALSE(map.WriteCalibration(0, 0, 100, 100, 135, 36, 136, 35));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "CREATE MAPINFO.DAT FOR PLORIX CE");
    // The tile description also has the extension .dat, so a calibration written here could have
    // replaced it.
    EXPECT_EQ(ReadText(Path("mapinfo.dat")), info);
    EXPECT_FALSE(std::filesystem::exists(Path("mapinfo.dat.dat")));
}
