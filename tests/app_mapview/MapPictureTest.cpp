// The map's picture: taken only when it decodes whole, within the limits it declares before a
// pixel is decoded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>

#include "MapFixtures.h"
#include "tests/support/CraftedMaps.h"

namespace {

using crafted::Bitmap;

// Feeds crafted and Qt-made bitmaps to the map and checks that each is either taken whole or
// refused with a stated reason. The helpers build the pixel data, the list at the end pairs every
// file with the expected reason, and the one test body runs once per entry. An empty reason
// selects the comparison with Qt's own decoding; any other text has to appear in the map's error.
std::string Twice(const std::string& s) {
    return s + s;
}

// Rows of runs, the same for every row.
std::string Rows(const std::string& row, int count, const std::string& end = {"\0\1", 2}) {
    std::string out;
    // The end bytes come once, after the last row. By default they are the escape 0 1, which ends
    // a run-length coded bitmap.
    for (int i = 0; i < count; ++i) out += row;
    return out + end;
}

// The escape that ends a row. The length is given because a plain C string would stop at the first
// zero byte.
const std::string kEndOfRow("\0\0", 2);

struct PictureCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::string bytes;
    const char* why;  // empty: taken whole
};

class MapPicture : public MapViewTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(MapPicture, IsTakenOnlyWhenEveryPixelIsWritten) {
    const PictureCase& c = GetParam();
    ASSERT_TRUE(WriteText(Path("map.bmp"), c.bytes));
    // A valid calibration lies beside every picture, so when Open fails the picture is the cause.
    ASSERT_TRUE(WriteText(Path("map.dat"), kCalibration));
    const bool opened = map.Open(&canvas, QPath("map.bmp"));
    if (*c.why == 0) {
        ASSERT_TRUE(opened) << map.LastError().toStdString();
        // As Qt decodes it, and all of one colour: no pixel was left as memory held it.
        const QImage& base = map.BasePicture();
        // Qt's result is converted first, since images of different formats, such as indexed and
        // 32-bit, do not compare by colour alone.
        EXPECT_EQ(base, QImage::fromData(QByteArray::fromStdString(c.bytes))
                            .convertToFormat(QImage::Format_RGB32));
        // Works because every accepted file is of one colour; a new case with two colours would
        // fail here.
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                ASSERT_EQ(base.pixel(x, y), base.pixel(0, 0)) << x << "," << y;
    } else {
        EXPECT_FALSE(opened);
        // A refused file leaves no picture at all, not the rows decoded so far.
        EXPECT_TRUE(map.BasePicture().isNull());
        // The error names the file by its full path before it gives the reason.
        EXPECT_TRUE(map.LastError().startsWith(QPath("map.bmp") + ": "))
            << map.LastError().toStdString();
        EXPECT_TRUE(map.LastError().contains(c.why)) << map.LastError().toStdString();
    }
}

std::string QtBitmap(QImage::Format format, QColor colour) {
    // 37 pixels leave every row in need of padding to a multiple of four bytes: 111 bytes become
    // 112 at 24 bits, 37 become 40 at 8 bits, and 5 become 8 at 1 bit.
    QImage picture(37, 11, QImage::Format_RGB32);
    picture.fill(colour);
    picture = picture.convertToFormat(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save() needs a device open for writing; without this the result would be empty.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes.toStdString();
}

// 10 pixels of runs in 4 bits: six of colour 12, then four as they stand.
const std::string kRle4Row = std::string("\x06\xCC", 2) + std::string("\0\x04\xCC\xCC", 4);

// The numbers in the reasons follow from the sizes. A 24-bit row of 3 pixels is 9 bytes, padded to
// 12, so two rows need 24, and 21 is what remains without the last padding. 64 x 64 pixels need 64
// * 192 = 12288 bytes. In RunPassesTheRowsEnd a run of 6 meets a row of 4. A changed size
// therefore needs its reason changed with it.
INSTANTIATE_TEST_SUITE_P(
    Files, MapPicture,
    ::testing::Values(
        PictureCase{"Plain24", QtBitmap(QImage::Format_RGB32, Qt::yellow), ""},
        PictureCase{"Plain8", QtBitmap(QImage::Format_Indexed8, Qt::yellow), ""},
        PictureCase{"Plain1", QtBitmap(QImage::Format_Mono, Qt::white), ""},
        PictureCase{"TopDown", Bitmap(3, -2, 24, crafted::kRgb, std::string(24, '\xC8')), ""},
        PictureCase{"LastRowWithoutPadding",
                    Bitmap(3, 2, 24, crafted::kRgb, std::string(21, '\xC8')),
                    "the file ends after 21 of the 24 bytes"},
        PictureCase{"Runs8", crafted::WholeRle8(300, 7), ""},
        PictureCase{
            "Runs8AsTheyStand",
            Bitmap(6, 2, 8, crafted::kRle8,
                   Rows(std::string("\0\x03\xC8\xC8\xC8\0", 6) + "\x03\xC8" + kEndOfRow, 2), 256),
            ""},
        PictureCase{"Runs4", Bitmap(10, 3, 4, crafted::kRle4, Rows(kRle4Row + kEndOfRow, 3), 16),
                    ""},
        PictureCase{"LastRowEndsThePicture",
                    Bitmap(4, 2, 8, crafted::kRle8, "\x04\xC8" + kEndOfRow + "\x04\xC8", 256), ""},
        PictureCase{"Truncated", crafted::TruncatedBitmap(),
                    "the file ends after 20 of the 12288 bytes its 64 x 64 pixels need"},
        PictureCase{"HeaderOnly", crafted::HeaderOnlyBitmap(), "the file ends after 1 of"},
        PictureCase{"RunsEndThePictureEarly", crafted::EndedEarlyRle8(8000),
                    "the runs of the 8000 x 8000 bitmap end early in row 1"},
        PictureCase{"RunsSkip",
                    Bitmap(8, 2, 8, crafted::kRle8,
                           "\x02\xC8" + std::string("\0\x02\x04\x01", 4) + "\x02\xC8", 256),
                    "skip pixels in row 1"},
        PictureCase{"RunsStopWithTheFile",
                    Bitmap(8, 3, 8, crafted::kRle8, Twice("\x08\xC8" + kEndOfRow), 256),
                    "end in row 3"},
        PictureCase{"RunsCutInsideAnAbsoluteRun",
                    Bitmap(8, 1, 8, crafted::kRle8, std::string("\0\x08\xC8\xC8", 4), 256),
                    "end in row 1"},
        // The decoder would write these past the row, into the next or beyond the picture.
        PictureCase{"RunPassesTheRowsEnd",
                    Bitmap(4, 2, 8, crafted::kRle8, Twice("\x06\xC8" + kEndOfRow), 256),
                    "a run of the 4 x 2 bitmap passes the end of row 1"},
        PictureCase{"RunAsItStandsPassesTheRowsEnd",
                    Bitmap(10, 2, 4, crafted::kRle4,
                           Rows("\x06\xCC" + std::string("\0\x65\xCC\xCC", 4) + kEndOfRow, 2), 16),
                    "a run of the 10 x 2 bitmap passes the end of row 1"},
        PictureCase{"NoPixels", Bitmap(0, 5, 24, crafted::kRgb, ""),
                    "declares no picture (0 x 5 pixels)"},
        PictureCase{"TwoBits", Bitmap(4, 4, 2, crafted::kRgb, std::string(16, '\0')),
                    "2 bits a pixel in compression 0 is not read"},
        PictureCase{"UnknownHeader", "BM" + std::string(12, '\0') + std::string("\x14\0\0\0", 4),
                    "a bitmap header of 20 bytes is not one the program reads"},
        PictureCase{"TooLarge", crafted::HeaderOnlyBitmap(40000, 2),
                    "40000 x 2 pixels is too large"},
        PictureCase{"NotAPicture", "plain text, no picture\r\n",
                    "not a picture the program reads"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
