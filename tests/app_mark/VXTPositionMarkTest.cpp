#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <vector>

#include "app/mark/VXTPositionMark.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGray = 0xFF808080;

// A picture whose every pixel differs from its neighbours, so a misplaced copy shows.
QImage Pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    return image;
}

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Frames written to a folder of their own, for marks the program does not have.
class MarkFrames : public TempFolderTest {
  protected:
    QString Folder() const { return QString::fromStdString(dir_.string()) + "/"; }
    // A white frame with red pixels at the given places.
    void WriteFrame(const std::string& file, int size, std::vector<QPoint> red) {
        QImage frame = Filled(size, size, 0xFFFFFFFF);
        for (QPoint p : red) frame.setPixel(p, kRed);
        ASSERT_TRUE(frame.save(QString::fromStdString(Path(file)), "BMP"));
    }
    // The place of every red pixel of the mark's square drawn at (30, 30) on gray.
    std::vector<QPoint> RedAfterDraw(VXTPositionMark& mark, QImage& image, int heading) {
        mark.Draw(30, 30, heading);
        std::vector<QPoint> red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kRed)
                    red.push_back({x - 15, y - 15});
                else
                    EXPECT_EQ(image.pixel(x, y), kGray) << x << "," << y;
        return red;
    }
};

TEST_F(MarkFrames, HeadingTurnsThePictureClockwise) {
    WriteFrame("DOT0.bmp", 31, {{15, 0}});
    struct Case {
        int heading;
        QPoint lands;
    };
    const Case cases[] = {{0, {15, 0}},   {90, {30, 15}}, {180, {15, 30}},
                          {270, {0, 15}}, {360, {15, 0}}, {-90, {0, 15}}};
    for (const Case& c : cases) {
        QImage image = Filled(61, 61, kGray);
        VXTPositionMark mark(&image, "DOT", Folder());
        EXPECT_EQ(RedAfterDraw(mark, image, c.heading), std::vector<QPoint>{c.lands})
            << "heading " << c.heading;
    }
}

TEST_F(MarkFrames, TurnedPixelsAreClampedToTheSquare) {
    // A 32 x 32 frame turns about (16, 16): its far corner lands on (31, 31), clamped to (30, 30).
    WriteFrame("WIDE0.bmp", 32, {{31, 31}});
    QImage image = Filled(61, 61, kGray);
    VXTPositionMark mark(&image, "WIDE", Folder());
    EXPECT_EQ(RedAfterDraw(mark, image, 0), std::vector<QPoint>{QPoint(30, 30)});
    // The corner at (0, 0) of a 32 x 32 frame turned by 180 lands at (32, 32): clamped too.
    WriteFrame("ZERO0.bmp", 32, {{0, 0}});
    QImage second = Filled(61, 61, kGray);
    VXTPositionMark turned(&second, "ZERO", Folder());
    EXPECT_EQ(RedAfterDraw(turned, second, 180), std::vector<QPoint>{QPoint(30, 30)});
}

TEST_F(MarkFrames, FramesEndAtTheFirstMissingNumber) {
    WriteFrame("X0.bmp", 31, {{1, 1}});
    WriteFrame("X2.bmp", 31, {{2, 2}});
    QImage image = Filled(61, 61, kGray);
    VXTPositionMark mark(&image, "X", Folder());
    EXPECT_EQ(mark.FrameCount(), 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RedAfterDraw(mark, image, 0), std::vector<QPoint>{QPoint(1, 1)});
    }
}

TEST_F(MarkFrames, NameWithoutFramesNeverDraws) {
    WriteFrame("X0.bmp", 31, {{1, 1}});
    // A file that is no picture ends the frames as a missing one does.
    std::ofstream(Path("BAD0.bmp")) << "not a picture";
    for (const char* name : {"", "NOSUCH", "BAD", "../X", "X/", "X.", "X 0"}) {
        QImage image = Pattern(61, 61);
        const QImage before = image;
        VXTPositionMark mark(&image, name, Folder());
        EXPECT_EQ(mark.FrameCount(), 0) << name;
        mark.Draw(30, 30, 45);
        mark.Erase();
        EXPECT_EQ(image, before) << name;
        EXPECT_FALSE(mark.IsDrawn());
    }
}

// The frame that a draw at heading 0 on white leaves in the square is the frame itself.
int FrameShown(const QImage& image, const std::vector<QImage>& frames) {
    const QImage square = image.copy(15, 15, 31, 31);
    for (size_t k = 0; k < frames.size(); ++k)
        if (square == frames[k]) return static_cast<int>(k);
    return -1;
}

TEST(PositionMark, NamesAreFoundWithoutRegardToCase) {
    QImage image = Pattern(61, 61);
    EXPECT_EQ(VXTPositionMark(&image, "kayak").FrameCount(), 3);
    EXPECT_EQ(VXTPositionMark(&image, "Foot").FrameCount(), 2);
}

TEST(PositionMark, FramesRunBackAndForth) {
    struct Case {
        const char* name;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"KAYAK", {0, 1, 2, 1, 0, 1, 2, 1, 0}}, {"FOOT", {0, 1, 0, 1, 0}}, {"CAR", {0, 0, 0}}};
    for (const Case& c : cases) {
        std::vector<QImage> frames;
        for (int n = 0; !VXTPositionMark::LoadFrame(c.name, n).isNull(); ++n)
            frames.push_back(VXTPositionMark::LoadFrame(c.name, n));
        QImage image = Filled(61, 61, 0xFFFFFFFF);
        VXTPositionMark mark(&image, c.name);
        std::vector<int> shown;
        for (size_t k = 0; k < c.order.size(); ++k) {
            mark.Draw(30, 30, 0);
            shown.push_back(FrameShown(image, frames));
            // The counter runs on across erases.
            if (k == 1) mark.Erase();
        }
        EXPECT_EQ(shown, c.order) << c.name;
    }
}

TEST(PositionMark, EraseAfterDrawsPutsBackEveryPixel) {
    struct Case {
        QPoint first, second;
        int heading;
    };
    // Also across the left and top edges, in a corner, and fully outside the image.
    const Case cases[] = {{{40, 30}, {40, 30}, 30},  {{3, 30}, {3, 30}, 0},
                          {{3, 3}, {5, 4}, 200},     {{40, 30}, {78, 58}, 90},
                          {{-100, 5}, {40, 30}, 10}, {{50, 50}, {-40, -40}, 315}};
    for (const Case& c : cases) {
        QImage image = Pattern(80, 60);
        const QImage before = image;
        VXTPositionMark mark(&image, "KAYAK");
        mark.Draw(c.first.x(), c.first.y(), c.heading);
        mark.Draw(c.second.x(), c.second.y(), c.heading);
        mark.Erase();
        EXPECT_EQ(image, before) << c.first.x() << "," << c.first.y() << " then " << c.second.x()
                                 << "," << c.second.y();
        EXPECT_FALSE(mark.IsDrawn());
    }
}

TEST(PositionMark, DrawPaintsOnlyItsSquareAndReportsIt) {
    QImage image = Pattern(80, 60);
    const QImage before = image;
    VXTPositionMark mark(&image, "HANGGLIDER");
    mark.Draw(3, 30, 45);
    EXPECT_TRUE(mark.IsDrawn());
    EXPECT_EQ(mark.ChangedRect(), QRect(0, 15, 19, 31));
    EXPECT_NE(image, before);
    int outsideChanged = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            outsideChanged +=
                !mark.ChangedRect().contains(x, y) && image.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(outsideChanged, 0);
    mark.Draw(60, 30, 45);
    EXPECT_EQ(mark.ChangedRect(), QRect(0, 15, 76, 31));
    mark.Erase();
    EXPECT_EQ(mark.ChangedRect(), QRect(45, 15, 31, 31));
}

TEST(PositionMark, EraseWithoutDrawChangesNothing) {
    QImage image = Pattern(80, 60);
    const QImage before = image;
    VXTPositionMark mark(&image, "CAR");
    mark.Erase();
    EXPECT_EQ(image, before);
    mark.Draw(40, 30, 0);
    mark.Erase();
    image.setPixel(40, 30, kRed);  // painted after the mark left: a second erase keeps it
    mark.Erase();
    EXPECT_EQ(image.pixel(40, 30), kRed);
    EXPECT_TRUE(mark.ChangedRect().isEmpty());
}

TEST(PositionMark, RedrawOfTheMapLeavesNoStalePatch) {
    QImage image = Filled(80, 60, kGray);
    VXTPositionMark mark(&image, "BICYCLE");
    mark.Draw(40, 30, 0);
    // The window paints its map anew, over the mark, and tells the mark.
    image.fill(0xFF0000FF);
    mark.ResetForRedraw();
    EXPECT_FALSE(mark.IsDrawn());
    mark.Erase();
    EXPECT_EQ(image, Filled(80, 60, 0xFF0000FF));
    // The next draw saves the new picture, so moving and erasing bring back blue, not gray.
    mark.Draw(40, 30, 0);
    mark.Draw(20, 20, 90);
    mark.Erase();
    EXPECT_EQ(image, Filled(80, 60, 0xFF0000FF));
}

TEST(PositionMark, ImageOfAnotherDepthIsLeftAlone) {
    QImage image(40, 40, QImage::Format_Indexed8);
    image.setColorCount(2);
    image.setColor(0, kGray);
    image.setColor(1, kRed);
    image.fill(0);
    const QImage before = image;
    VXTPositionMark mark(&image, "CAR");
    mark.Draw(20, 20, 0);
    EXPECT_FALSE(mark.IsDrawn());
    EXPECT_EQ(image, before);
}

}  // namespace
