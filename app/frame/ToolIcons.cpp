/*
 * Supplies an icon for each ToolImage value, asking the desktop theme by name and handing it a
 * painted picture as the fallback. ToolIcon combines the two sources; DrawnToolIcon sets up a
 * transparent pixmap and lets Draw paint the shapes, with Page and Arrow as the shared pieces.
 */
#include "app/frame/ToolIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// Width and height of the drawn picture in pixels. The coordinates below are absolute and chosen
// for this size, so changing it alone crops the drawings or leaves a margin instead of scaling
// them.
constexpr int kSide = 24;

const char* ThemeName(ToolImage image) {
    // There is no default case, so a compiler can warn when a new ToolImage value has no name
    // here. The empty string after the switch is reached only by a value outside the enumeration.
    switch (image) {
        case ToolImage::FileNew:
            return "document-new";
        case ToolImage::OpenData:
            return "document-open";
        case ToolImage::SaveData:
            return "document-save-as";
        case ToolImage::TileHorizontal:
            return "view-split-top-bottom";
        case ToolImage::TileVertical:
            return "view-split-left-right";
        case ToolImage::Cascade:
            return "window-duplicate";
        case ToolImage::OpenMap:
            return "folder-open";
        case ToolImage::Download:
            return "go-down";
        case ToolImage::Upload:
            return "go-up";
    }
    return "";
}

void Page(QPainter& p, QRect r) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void Arrow(QPainter& p, bool down) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 200));
    // y grows downwards. Down: the shaft runs from 3 to 11 and the head from 11 to its tip at 20.
    // Up: the tip is at 3, the head's base at 12, and the shaft goes on to 20.
    const int tip = down ? 20 : 3;
    const int base = down ? 11 : 12;
    p.drawPolygon(QPolygon({QPoint(12, tip), QPoint(4, base), QPoint(20, base)}));
    p.drawRect(down ? QRect(9, 3, 6, 8) : QRect(9, 12, 6, 8));
}

void Draw(QPainter& p, ToolImage image) {
    switch (image) {
        case ToolImage::FileNew:
            Page(p, {5, 2, 13, 19});
            p.setPen(QPen(QColor(230, 170, 0), 2));
            p.drawLine(16, 4, 22, 10);
            p.drawLine(22, 4, 16, 10);
            break;
        case ToolImage::OpenData:
            p.setPen(QPen(QColor(120, 90, 20), 1));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(2, 7, 19, 13);
            p.drawRect(2, 4, 8, 3);
            break;
        case ToolImage::OpenMap:
            // A folded paper map, its panels alternately lit and shaded, a road across it.
            p.setPen(QPen(QColor(60, 90, 60), 1));
            p.setBrush(QColor(200, 235, 180));
            p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(8, 3), QPoint(8, 19), QPoint(2, 21)}));
            p.drawPolygon(QPolygon({QPoint(16, 5), QPoint(22, 3), QPoint(22, 19), QPoint(16, 21)}));
            p.setBrush(QColor(150, 200, 130));
            p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(16, 5), QPoint(16, 21), QPoint(8, 19)}));
            p.setPen(QPen(QColor(200, 40, 30), 2));
            p.drawPolyline(QPolygon({QPoint(3, 16), QPoint(8, 11), QPoint(13, 14), QPoint(21, 7)}));
            break;
        case ToolImage::SaveData:
            p.setPen(QPen(QColor(30, 30, 90), 1));
            p.setBrush(QColor(60, 90, 170));
            p.drawRect(3, 3, 17, 17);
            p.setBrush(Qt::white);
            p.drawRect(7, 3, 9, 6);
            p.drawRect(6, 13, 11, 7);
            break;
        case ToolImage::TileHorizontal:
            Page(p, {2, 2, 19, 8});
            Page(p, {2, 13, 19, 8});
            break;
        case ToolImage::TileVertical:
            Page(p, {2, 2, 8, 19});
            Page(p, {13, 2, 8, 19});
            break;
        // Each page lies 4 pixels right of and below the one before and is painted over it, so the
        // order of the calls puts the last one in front.
        case ToolImage::Cascade:
            Page(p, {2, 2, 13, 11});
            Page(p, {6, 6, 13, 11});
            Page(p, {10, 10, 12, 11});
            break;
        case ToolImage::Download:
            Arrow(p, true);
            break;
        case ToolImage::Upload:
            Arrow(p, false);
            break;
    }
}

}  // namespace

QIcon DrawnToolIcon(ToolImage image) {
    QPixmap picture(kSide, kSide);
    // A new pixmap's content is undefined until it is filled; transparency lets the button show
    // through around the shapes.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, image);
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(picture);
}

QIcon ToolIcon(ToolImage image) {
    // The fallback is an argument, so it is painted on every call, even when the theme has the
    // icon.
    return QIcon::fromTheme(ThemeName(image), DrawnToolIcon(image));
}
