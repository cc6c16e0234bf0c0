#include "app/mark/VXTPositionMark.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/resources/Pictures.h"

namespace {

constexpr double kTwoPi = 6.283185308;
constexpr QRgb kWhite = 0xFFFFFF;

// Names stand in a resource path: letters, digits and '_' only, so that a name from the
// settings can never reach another file.
bool IsPlainName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Resource names are looked up without regard to case, as the system's own resources are: the
// files carry them in capitals.
QString FramePath(std::string_view name, int n, const QString& folder) {
    return folder +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper() +
           QString::number(n) + QStringLiteral(".bmp");
}

// Copies a w x h block of 32-bit pixels from src at (sx, sy) to dst at (dx, dy); pixels outside
// either image are left out.
void CopyBlock(const QImage& src, int sx, int sy, QImage& dst, int dx, int dy, int w, int h) {
    const int left = std::max({0, -sx, -dx});
    const int top = std::max({0, -sy, -dy});
    const int right = std::min({w, src.width() - sx, dst.width() - dx});
    const int bottom = std::min({h, src.height() - sy, dst.height() - dy});
    for (int j = top; j < bottom && left < right; ++j) {
        std::memcpy(reinterpret_cast<QRgb*>(dst.scanLine(dy + j)) + dx + left,
                    reinterpret_cast<const QRgb*>(src.constScanLine(sy + j)) + sx + left,
                    static_cast<size_t>(right - left) * sizeof(QRgb));
    }
}

// The mark and its image belong to the UI thread (see the header).
bool OnUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool IsDrawable(const QImage* image) {
    return image && !image->isNull() && image->depth() == 32;
}

}  // namespace

QImage VXTPositionMark::LoadFrame(std::string_view name, int n, const QString& folder) {
    InitPictureResources();
    if (name.empty() || !IsPlainName(name) || n < 0) return {};
    const QString path = FramePath(name, n, folder);
    if (!QFile::exists(path)) return {};
    QImage frame(path);
    if (frame.isNull()) return {};
    return frame.convertToFormat(QImage::Format_RGB32);
}

VXTPositionMark::VXTPositionMark(QImage* image, std::string name, const QString& folder)
    : image_(image), name_(std::move(name)), folder_(folder) {
    LoadFrames();
}

void VXTPositionMark::LoadFrames() {
    frames_.clear();
    frameOrder_.clear();
    frameCount_ = 0;
    for (int n = 0;; ++n) {
        QImage frame = LoadFrame(name_, n, folder_);
        if (frame.isNull()) break;
        frames_.push_back(std::move(frame));
    }
    frameCount_ = static_cast<int32_t>(frames_.size());
    if (frameCount_ == 0) return;
    // Back and forth: 0, 1, ..., n - 1, n - 2, ..., 1, 0.
    for (int32_t i = 0; i < 2 * frameCount_ - 1; ++i)
        frameOrder_.push_back(i < frameCount_ ? i : 2 * frameCount_ - 2 - i);
}

int32_t VXTPositionMark::CurrentFrame() const {
    if (frameOrder_.empty()) return -1;
    return frameOrder_[static_cast<size_t>(frameCounter_)];
}

void VXTPositionMark::RestoreBackground() {
    CopyBlock(background_, 0, 0, *image_, lastX_ - kHalf, lastY_ - kHalf, kSize, kSize);
    changed_ |= QRect(lastX_ - kHalf, lastY_ - kHalf, kSize, kSize) & image_->rect();
}

void VXTPositionMark::Draw(int32_t x, int32_t y, int32_t heading) {
    Q_ASSERT(OnUiThread());
    changed_ = QRect();
    if (frameCount_ == 0 || !IsDrawable(image_)) return;
    if (drawn_) RestoreBackground();
    lastX_ = x;
    lastY_ = y;
    // QImage::copy fills the part outside the image with zeros; only the part inside goes back.
    background_ = image_->copy(x - kHalf, y - kHalf, kSize, kSize);
    turnedFrame_ = background_;
    RotateFrame(heading);
    CopyBlock(turnedFrame_, 0, 0, *image_, x - kHalf, y - kHalf, kSize, kSize);
    changed_ |= QRect(x - kHalf, y - kHalf, kSize, kSize) & image_->rect();
    drawn_ = 1;
    if (++frameCounter_ >= 2 * frameCount_ - 2) frameCounter_ = 0;
}

void VXTPositionMark::RotateFrame(int32_t heading) {
    const double theta = heading * kTwoPi / 360;
    const double s = std::sin(theta), c = std::cos(theta);
    const QImage& frame = frames_[static_cast<size_t>(CurrentFrame())];
    const int cx = frame.width() / 2, cy = frame.height() / 2;
    for (int j = 0; j < frame.height(); ++j) {
        const QRgb* row = reinterpret_cast<const QRgb*>(frame.constScanLine(j));
        for (int i = 0; i < frame.width(); ++i) {
            const QRgb colour = row[i] & 0xFFFFFF;
            if (colour == kWhite) continue;
            const int col = static_cast<int>((i - cx) * c - (j - cy) * s + cx + 0.5);
            const int line = static_cast<int>((i - cx) * s + (j - cy) * c + cy + 0.5);
            turnedFrame_.setPixel(std::clamp(col, 0, kSize - 1), std::clamp(line, 0, kSize - 1),
                                  0xFF000000u | colour);
        }
    }
}

void VXTPositionMark::Erase() {
    Q_ASSERT(OnUiThread());
    changed_ = QRect();
    if (!drawn_ || !IsDrawable(image_)) return;
    RestoreBackground();
    drawn_ = 0;
}

void VXTPositionMark::ResetForRedraw() {
    Q_ASSERT(OnUiThread());
    drawn_ = 0;
    changed_ = QRect();
}
