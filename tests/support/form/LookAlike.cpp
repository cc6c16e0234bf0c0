/*
 * Compares the tool buttons of one bar pair by pair, as pictures drawn at each button's own icon
 * size, and reports pairs that differ in too few painted pixels.
 */
#include "tests/support/form/LookAlike.h"

#include <QImage>
#include <QToolBar>
#include <QToolButton>

namespace {

// The fixed 32-bit format gives the pictures compared the same pixel layout and an alpha channel.
QImage Picture(const QToolButton* button) {
    return button->icon()
        .pixmap(button->iconSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

bool Painted(QRgb pixel) {
    return qAlpha(pixel) > 64;
}

// The share of the pixels painted in either picture that differ between them, in shape or in
// colour.
double Difference(const QImage& a, const QImage& b) {
    // Pixels clear in both pictures are not counted; otherwise small drawings on a large empty
    // ground would all seem alike. With nothing painted in either, the answer is 0, which avoids a
    // division by zero and counts as alike.
    int painted = 0, differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (!Painted(p) && !Painted(q)) continue;
            ++painted;
            const bool same = Painted(p) == Painted(q) && qAbs(qRed(p) - qRed(q)) < 48 &&
                              qAbs(qGreen(p) - qGreen(q)) < 48 && qAbs(qBlue(p) - qBlue(q)) < 48;
            differ += !same;
        }
    return painted ? double(differ) / painted : 0;
}

}  // namespace

QStringList LookAlikeButtons(const QToolBar* bar) {
    QStringList faults;
    QList<const QToolButton*> buttons;
    for (const QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!button->objectName().startsWith("qt_")) buttons << button;
    for (const QToolButton* button : buttons)
        if (button->icon().isNull()) faults << button->objectName() + ": no picture";
    for (qsizetype i = 0; i < buttons.size(); ++i)
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            const QImage a = Picture(buttons[i]), b = Picture(buttons[j]);
            // Difference reads both pictures at the same coordinates, so they must be equal in
            // size.
            if (a.size() != b.size()) continue;
            const double share = Difference(a, b);
            // With 200 painted pixels of which 40 differ, the share is 0.2 and the line says 20%;
            // the percentage is cut, not rounded.
            if (share < 0.25)
                faults << QStringLiteral("%1 and %2 look alike: %3% of their pixels differ")
                              .arg(buttons[i]->objectName(), buttons[j]->objectName())
                              .arg(int(share * 100));
        }
    return faults;
}
