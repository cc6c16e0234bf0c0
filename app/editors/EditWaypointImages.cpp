/*
 * Paints the tool button icons in code instead of loading picture files. Drawn gives a drawing
 * lambda a fresh transparent canvas and turns the result into an icon, and EditWaypointImages
 * calls it once per picture. Sheet is the paper rectangle that several of the pictures share. A
 * picture's place in the list is its image index, so inserting or reordering one shifts the
 * pictures after it.
 */
#include "app/editors/EditWaypointImages.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(picture);
}

void Sheet(QPainter& p, int x, int y, int w, int h) {
    // Pen and brush stay changed after the call, so a picture that draws over the sheet sets its
    // own pen afterwards.
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    // The half pixel puts the thin outline on pixel centres, which keeps it sharp under
    // antialiasing: x 1 and w 13 give edges at 1.5 and 14.5.
    p.drawRect(QRectF(x + 0.5, y + 0.5, w, h));
}

}  // namespace

QList<QIcon> EditWaypointImages() {
    QList<QIcon> images;
    images << Drawn([](QPainter&) {});
    images << Drawn([](QPainter& p) {  // apply: a green tick
        p.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    });
    images << Drawn([](QPainter& p) {  // discard: a red cross
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
    images << Drawn([](QPainter& p) {  // delete: a row struck out
        Sheet(p, 1, 5, 13, 5);
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(3, 7.5), QPointF(13, 7.5));
    });
    images << Drawn([](QPainter& p) {  // add: a row with a plus
        Sheet(p, 1, 9, 13, 5);
        p.setPen(QPen(QColor(0, 100, 200), 2));
        p.drawLine(QPointF(8, 1), QPointF(8, 8));
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 4.5));
    });
    images << Drawn([](QPainter& p) {  // copy: two sheets
        Sheet(p, 1, 1, 9, 10);
        // Painted second, so its white fill hides the corner of the first sheet and it looks like
        // the one in front.
        Sheet(p, 5, 4, 9, 10);
    });
    images << Drawn([](QPainter& p) {  // paste: a board with a sheet
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        Sheet(p, 6, 6, 8, 9);
    });
    images << Drawn([](QPainter& p) {  // select all: a dotted frame round a sheet
        p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        Sheet(p, 3, 3, 9, 9);
    });
    return images;
}
