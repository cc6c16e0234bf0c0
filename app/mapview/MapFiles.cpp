/*
 * Finds a map's file on disk and decodes it to one 32-bit pixel format, checking the size against
 * Map's limits before the pixels are read.
 */
#include "app/mapview/MapFiles.h"

#include <QFileInfo>
#include <QImageReader>

#include "app/mapview/Map.h"

QString FindMapFile(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder: "maps.v1/TOKYO" has no extension to raise.
    if (dot < 0 || dot < slash) return path;
    const QString upper = path.left(dot) + path.mid(dot).toUpper();
    return QFileInfo::exists(upper) ? upper : path;
}

bool ReadMapPicture(const QString& path, QImage& out, QString& why) {
    QImageReader reader(path);
    // Qt refuses pictures over 128 MB by default; a scanned map is often larger.
    reader.setAllocationLimit(static_cast<int>(Map::kImageBudget >> 20));
    // The size is asked for before decoding. 20000 x 15000 pixels keep within the side limit but
    // need 1,200,000,000 bytes, over the 1,073,741,824 allowed. An invalid size means the reader
    // could not tell it, and the allocation limit still holds.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > Map::kMaxSide || size.height() > Map::kMaxSide ||
                           int64_t{size.width()} * size.height() * 4 > Map::kImageBudget)) {
        why = QStringLiteral("%1: %2 x %3 pixels is too large")
                  .arg(path)
                  .arg(size.width())
                  .arg(size.height());
        return false;
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        why = QStringLiteral("%1: %2").arg(path, reader.errorString());
        return false;
    }
    if (picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        if (picture.isNull()) {
            why = QStringLiteral("%1: no memory to convert the picture").arg(path);
            return false;
        }
    }
    out = std::move(picture);
    return true;
}
