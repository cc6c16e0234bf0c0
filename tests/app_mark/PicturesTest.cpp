/*
 * Checks the pictures built into the program. The committed bitmaps are compared byte for byte
 * with what the generator draws, and the position marks, the program icon and the tool pictures
 * are loaded through the program's own code or resources and tested for size, number of colours
 * and ground. After a change to the drawing code the committed files have to be generated anew, or
 * the first test fails.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <set>

#include "app/mark/VXTPositionMark.h"
#include "app/resources/Pictures.h"
#include "app/resources/generator/Artwork.h"

namespace {

TEST(Pictures, CommittedFilesAreWhatTheGeneratorDraws) {
    InitPictureResources();
    QSet<QString> drawn;
    for (const artwork::NamedPicture& named : artwork::DrawAllPictures()) {
        const QString name = QString::fromStdString(named.name);
        drawn.insert(name + ".bmp");
        QFile file(":/resources/" + name + ".bmp");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << named.name;
        // Whole files are compared, not pixels, so a different header or palette fails as well.
        const QByteArray committed = file.readAll();
        const std::vector<uint8_t> generated = artwork::EncodeBmp4(named.picture);
        EXPECT_EQ(committed, QByteArray(reinterpret_cast<const char*>(generated.data()),
                                        static_cast<qsizetype>(generated.size())))
            << named.name << " differs: run plorix-draw-pictures app/resources and commit";
    }
    // The loop finds drawn pictures that have no file; this finds the reverse, a file that the
    // generator no longer draws.
    const QStringList listed = QDir(":/resources").entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), drawn);
}

// What one mark must offer: frames numbered from 0 to frames - 1, each a square of size pixels.
// The name also becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct MarkPictures {
    const char* name;
    int frames;
    int size;
};

class BuiltInMark : public ::testing::TestWithParam<MarkPictures> {};

TEST_P(BuiltInMark, FramesAreSixteenColourPicturesOnWhite) {
    const MarkPictures& want = GetParam();
    QImage target(64, 64, QImage::Format_RGB32);
    VXTPositionMark mark(&target, want.name);
    EXPECT_EQ(mark.FrameCount(), want.frames);
    for (int n = 0; n < want.frames; ++n) {
        const QImage frame = VXTPositionMark::LoadFrame(want.name, n);
        ASSERT_FALSE(frame.isNull()) << want.name << n;
        EXPECT_EQ(frame.size(), QSize(want.size, want.size));
        std::set<QRgb> colours;
        int painted = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // White is counted too, so it takes up one of the sixteen colours allowed.
                colours.insert(frame.pixel(x, y));
                // The mask drops the alpha byte, so any pixel whose colour isn't white adds one.
                painted += (frame.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            }
        EXPECT_LE(colours.size(), 16u);
        // A picture, not a filled square: its corners are transparent white.
        EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(frame.pixel(want.size - 1, want.size - 1) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_GT(painted, 60) << want.name << n;
    }
    // Counting starts at 0, so the frame count is itself the first number without a picture: KAYAK
    // has frames 0, 1 and 2, and asking for 3 gives a null image.
    EXPECT_TRUE(VXTPositionMark::LoadFrame(want.name, want.frames).isNull());
}

INSTANTIATE_TEST_SUITE_P(All, BuiltInMark,
                         ::testing::Values(MarkPictures{"HANGGLIDER", 1, 31},
                                           MarkPictures{"KAYAK", 3, 31}, MarkPictures{"CAR", 1, 31},
                                           MarkPictures{"BICYCLE", 1, 31},
                                           MarkPictures{"FOOT", 2, 31},
                                           MarkPictures{"PARAGLIDER", 1, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pictures, MarkNamesAreTheBuiltInOnesInDialogOrder) {
    ASSERT_EQ(VXTPositionMark::kMarkNames.size(), 6u);
    // Only the first name is held to its position; the others just need a frame 0 that loads.
    EXPECT_EQ(VXTPositionMark::kMarkNames[0], "HANGGLIDER");
    for (std::string_view name : VXTPositionMark::kMarkNames)
        EXPECT_FALSE(VXTPositionMark::LoadFrame(name, 0).isNull()) << name;
}

TEST(Pictures, ProgramIconIsThirtyTwoSquareInSixteenColours) {
    InitPictureResources();
    QImage icon(":/resources/PLORIX_ICON.bmp");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(icon.colorCount(), 16);
    // QImage reports 0 colours for a picture without a palette, which would pass the upper limit
    // alone. Asking for more than 0 makes sure the icon is a palette picture.
    EXPECT_GT(icon.colorCount(), 0);
}

// The editors' tool pictures: 16 x 16 in the sixteen colours, the fuchsia ground shown through.
TEST(Pictures, ToolPicturesShowTheBarThroughTheirGround) {
    for (const artwork::NamedPicture& named : artwork::DrawToolPictures()) {
        const QString name = QString::fromStdString(named.name);
        const QImage picture =
            ToolPicture(name).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(16, 16)) << named.name;
        int ground = 0, painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    ++ground;
                else if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) != 0xFF00FF)
                    ++painted;
            }
        // The sum reaches 16 x 16 = 256 only if every pixel is either fully transparent or fully
        // opaque in a colour other than fuchsia. A half-transparent pixel, or fuchsia left opaque,
        // is counted in neither and fails here.
        EXPECT_EQ(ground + painted, 256) << named.name;
        EXPECT_GT(ground, 40) << named.name;
        EXPECT_GT(painted, 20) << named.name;
    }
    EXPECT_TRUE(ToolPicture("NO_SUCH_PICTURE").isNull());
}

}  // namespace
