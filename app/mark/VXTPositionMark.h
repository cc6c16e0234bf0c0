// VXTPositionMark: the small animated picture of the current position on a map window's image.
// It paints straight into the window's QImage, keeps the 31 x 31 pixels it covers and puts them
// back before it moves or when it is erased. The picture is turned by the heading of travel and
// steps back and forth through its frames on every draw.
//
// Threads: a mark and its image are touched on the UI thread only. The replay timer runs there;
// live NMEA positions arrive on the control's thread and are posted to the UI thread by the frame
// before they reach Draw. The mark takes no lock.
//
// Redraws: when the window paints its map anew while the mark is on the image, the saved
// background is stale. The window calls ResetForRedraw after such a redraw, so the next Draw
// saves a fresh background instead of restoring the old one.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VXTPositionMark {
  public:
    // The square the mark covers, centred on the drawn pixel (15 to the left and above).
    static constexpr int kSize = 31;
    static constexpr int kHalf = 15;
    // The built-in marks, in the order of the preferences dialog; the first is the default.
    static constexpr std::array<std::string_view, 6> kMarkNames = {
        "HANGGLIDER", "KAYAK", "CAR", "BICYCLE", "FOOT", "PARAGLIDER"};
    // Where the built-in frames live: frame n of a mark is "<folder><name><n>.bmp".
    static inline const QString kResourceFolder = QStringLiteral(":/resources/");

    // Frame n of a mark (the preferences dialog shows frame 0), or a null image when there is none.
    static QImage LoadFrame(std::string_view name, int n, const QString& folder = kResourceFolder);

    // image: the window's picture, a 32-bit one (RGB32 or ARGB32; not owned; it must outlive the
    // mark, or the window must not call Draw or Erase after replacing it without ResetForRedraw). A
    // name without frames (also "") gives a mark that never draws. folder is for tests; the program
    // uses the default.
    VXTPositionMark(QImage* image, std::string name, const QString& folder = kResourceFolder);
    VXTPositionMark(const VXTPositionMark&) = delete;
    VXTPositionMark& operator=(const VXTPositionMark&) = delete;

    // Moves the mark to image pixel (x, y); heading in whole degrees clockwise from north. An
    // image of another depth is left alone.
    void Draw(int32_t x, int32_t y, int32_t heading);
    // Takes the mark off the image; nothing when it is not drawn.
    void Erase();
    // The image was painted anew under the mark: it is no longer on the image, and its saved
    // background must not be put back.
    void ResetForRedraw();

    int32_t FrameCount() const { return frameCount_; }
    bool IsDrawn() const { return drawn_ != 0; }
    // The frame index the next Draw paints.
    int32_t CurrentFrame() const;
    // The image pixels the last Draw or Erase changed (empty when it changed none), so that the
    // window repaints only those.
    QRect ChangedRect() const { return changed_; }
    const std::string& Name() const { return name_; }

  private:
    void LoadFrames();
    void RotateFrame(int32_t heading);
    void RestoreBackground();

    QImage* image_;
    std::string name_;
    QString folder_;
    int32_t frameCount_ = 0;
    QImage background_;
    std::vector<QImage> frames_;
    QImage turnedFrame_;
    int32_t frameCounter_ = 0;
    std::vector<int32_t> frameOrder_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    int32_t drawn_ = 0;
    QRect changed_;
};
