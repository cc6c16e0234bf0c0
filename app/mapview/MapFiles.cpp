/*
 * Turns map file names into checked contents and writes pictures back, with each failure returned
 * as false plus a reason that starts with the file's name. A picture passes through stages on one
 * device: it is opened as a regular file, its header is measured against the limits, and only then
 * are its pixels decoded and compared with the size the header gave. Each stage expects the device
 * at its start, so the check rewinds it before handing over. The functions that take a path only
 * open the file and pass it to the ones that take a device, so both routes apply the same rules.
 */
#include "app/mapview/MapFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/mapview/BitmapLayout.h"
#include "app/mapview/Map.h"
#include "platform/FileOutput.h"

namespace {

// Enough for every bitmap header the decoder reads.
constexpr qint64 kHeadBytes = 256;

// EINVAL gets its own wording because the system's text for it would not tell the user that the
// path names something other than a regular file.
QString ProblemOf(int error) {
    if (error == EINVAL) return QStringLiteral("not a regular file (a FIFO or a device)");
    return QString::fromLocal8Bit(std::strerror(error));
}

// The result is false in every case, so a caller can set the reason and leave in one return
// statement.
bool Fail(QString& why, const QString& name, const QString& reason) {
    // Both values go in through one arg() call: with two chained calls, a "%2" inside a file name
    // would be taken for the second placeholder.
    why = QStringLiteral("%1: %2").arg(name, reason);
    return false;
}

// The sides are tested first, so the product is reached only for sides within kMaxSide. The budget
// counts 4 bytes a pixel: 5000 x 4000 pixels need 80,000,000 bytes.
bool TooLarge(int64_t width, int64_t height, int64_t budget) {
    return width > Map::kMaxSide || height > Map::kMaxSide || width * height * 4 > budget;
}

// The file opened only when it is a regular file.
bool OpenMapFile(const QString& path, QFile& file, QString& why) {
    const int fd = fileio::OpenRegularFile(QFile::encodeName(path).toStdString());
    if (fd < 0) return Fail(why, path, ProblemOf(errno));
    // Once open succeeds the QFile owns the descriptor and closes it; until then it belongs to
    // this function, hence the close on the failure path.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(why, path, file.errorString());
    }
    return true;
}

// Writes straight to a descriptor and keeps the system's reason of the first failure (a
// QFile reports a write that stopped part way as a short write without one).
class DescriptorWriter : public QIODevice {
  public:
    // The descriptor is borrowed: nothing here closes it, and it must stay open as long as this
    // device is written to.
    explicit DescriptorWriter(int fd) : fd_(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Zero until a write fails, then an errno value that ProblemOf can word.
    int Error() const { return error_; }
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 done = 0;
        // A write may take only part of the data. If 6 of 10 bytes are taken, the next turn starts
        // at data + 6 with 4 left.
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
            // A signal interrupted the call before anything was written, so the same piece is
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            // A write of zero bytes sets no errno and would keep this loop turning forever, so it
            // ends here as a full disk.
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        return done;
    }

  private:
    int fd_;
    int error_ = 0;
};

// The same file, as the file system tells it; two names of which one does not exist are the
// same only when they are spelled alike.
bool SameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    const bool hasA = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool hasB = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    // stat follows symbolic links, so links of either kind lead to the same device and inode pair.
    if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

QString FindMapFile(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder: "maps.v2/area" has no extension to change.
    // "a/town.bmp" is tried as "a/town.BMP", with the rest of the name untouched.
    if (dot < 0 || dot < slash) return path;
    const QString upper = path.left(dot) + path.mid(dot).toUpper();
    return QFileInfo::exists(upper) ? upper : path;
}

bool ReadMapText(const QString& path, int64_t limit, std::string& out, QString& why) {
    if (fileio::ReadWholeFile(QFile::encodeName(path).toStdString(), static_cast<size_t>(limit),
                              out))
        return true;
    // Separated from the other errors so that the message can give the limit.
    if (errno == EFBIG)
        return Fail(why, path, QStringLiteral("larger than %1 bytes, not a map's file").arg(limit));
    return Fail(why, path, ProblemOf(errno));
}

// A Windows bitmap goes through the program's own header reader, which also allows the test for
// missing pixels; other formats rely on the size Qt finds in the header. `size` is set only on
// success.
bool CheckMapPicture(QIODevice& file, const QString& name, int64_t budget, QSize& size,
                     QString& why) {
    QString reason;
    if (!file.seek(0)) return Fail(why, name, QStringLiteral("cannot be read from its start"));
    const QByteArray head = file.read(kHeadBytes);
    // A view into `head`, which must outlive it. A file shorter than kHeadBytes gives a shorter
    // view.
    const std::string_view headBytes(head.constData(), static_cast<size_t>(head.size()));
    int64_t width = 0, height = 0;
    if (LooksLikeBitmap(headBytes)) {
        BitmapLayout layout;
        if (!ReadBitmapLayout(headBytes, layout, reason)) return Fail(why, name, reason);
        width = layout.width;
        height = layout.height;
        // Before the runs are read: they may be long.
        if (!TooLarge(width, height, budget) && !BitmapIsWhole(layout, file, reason))
            return Fail(why, name, reason);
    } else {
        // The header read above moved the position, and QImageReader starts from where the device
        // stands.
        file.seek(0);
        QImageReader reader(&file);
        const QSize declared = reader.size();
        // canRead separates a format Qt knows but cannot measure from data it does not recognise
        // at all.
        if (!declared.isValid())
            return Fail(why, name,
                        reader.canRead() ? QStringLiteral("the picture's size cannot be read")
                                         : QStringLiteral("not a picture the program reads"));
        width = declared.width();
        height = declared.height();
    }
    // Also refuses the oversized bitmaps for which the test of the pixel data was skipped above.
    if (TooLarge(width, height, budget))
        return Fail(why, name,
                    QStringLiteral("%1 x %2 pixels is too large").arg(width).arg(height));
    if (!file.seek(0)) return Fail(why, name, QStringLiteral("cannot be read from its start"));
    size = QSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

bool DecodeMapPicture(QIODevice& file, const QString& name, int64_t budget, QImage& out,
                      QString& why) {
    QSize size;
    if (!CheckMapPicture(file, name, budget, size, why)) return false;
    // The allocation limit counts MiB and 0 would switch it off, so a budget under 1 MiB becomes
    // 1. It is a static setting of QImageReader and stays in force for later readers in the
    // process.
    QImageReader reader(&file);
    // Qt refuses pictures over 128 MB by default; a scanned map is often larger.
    reader.setAllocationLimit(static_cast<int>(std::max<int64_t>(1, budget >> 20)));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return Fail(why, name, reader.errorString());
    if (picture.size() != size)
        return Fail(why, name,
                    QStringLiteral("decoded as %1 x %2 pixels instead of the %3 x %4 it declares")
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(size.width())
                        .arg(size.height()));
    // Callers get 4 bytes a pixel whatever the file held, which is what the budget was reckoned
    // with.
    if (picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        if (picture.isNull()) return Fail(why, name, QStringLiteral("no memory to convert it"));
    }
    out = std::move(picture);
    return true;
}

bool ReadMapPictureSize(const QString& path, QSize& size, QString& why) {
    QFile file;
    return OpenMapFile(path, file, why) &&
           CheckMapPicture(file, path, Map::kImageBudget, size, why);
}

bool ReadMapPicture(const QString& path, QImage& out, QString& why) {
    QFile file;
    return OpenMapFile(path, file, why) &&
           DecodeMapPicture(file, path, Map::kImageBudget, out, why);
}

bool IsFileOfMap(const Map& map, const QString& path) {
    if (!map.HasMap()) return false;
    const QString& name = map.MapFileName();
    if (SameFile(path, name)) return true;
    if (name.toLower().endsWith(QStringLiteral("mapinfo.dat"))) {
        // Any tile the folder may hold: "<n>.bmp" in any case.
        static const QRegularExpression tile(QStringLiteral("^[0-9]+\\.bmp$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QFileInfo chosen(path);
        return tile.match(chosen.fileName()).hasMatch() &&
               SameFile(chosen.absolutePath(), QFileInfo(name).absolutePath());
    }
    // Takes off a dot and three letters, so "/m/town.bmp" gives "/m/town" and both partners are
    // looked up from it. A name shorter than four characters gives an empty base instead of a
    // negative length.
    const QString base = name.left(std::max<qsizetype>(0, name.size() - 4));
    return SameFile(path, FindMapFile(base + QStringLiteral(".bmp"))) ||
           SameFile(path, FindMapFile(base + QStringLiteral(".dat")));
}

bool WriteMapPicture(const QImage& picture, const QString& path, QString& why) {
    QString reason;
    const bool written =
        fileio::WriteFileReplacing(QFile::encodeName(path).toStdString(), [&](int fd) {
            DescriptorWriter out(fd);
            // The format is named because the device has no file name to derive it from.
            QImageWriter writer(&out, "bmp");
            if (writer.write(picture)) return true;
            // The system's reason ("No space left on device") says more than the writer's.
            reason = out.Error() ? ProblemOf(out.Error()) : writer.errorString();
            return false;
        });
    if (written) return true;
    // An empty reason means the failure came from outside the callback, such as creating or
    // renaming the temporary file, and errno holds it.
    return Fail(why, path, reason.isEmpty() ? ProblemOf(errno) : reason);
}
