/*
 * Registers the linked-in bitmaps with Qt on first use and turns tool bitmaps into icons with a
 * transparent ground.
 */
#include "app/resources/Pictures.h"

#include <QtCore/qglobal.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitPicturesOnce() {
    Q_INIT_RESOURCE(pictures);
}

void InitPictureResources() {
    // The static's initialiser runs the registration on the first call only.
    static const bool done = (InitPicturesOnce(), true);
    (void)done;
}

QIcon ToolPicture(const QString& name) {
    InitPictureResources();
    QImage picture(":/resources/" + name + ".bmp");
    if (picture.isNull()) return {};
    // On a palette image setPixel expects a colour index; ARGB32 takes the colour itself, alpha
    // included.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = qRgb(255, 0, 255);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == ground) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(picture));
}
