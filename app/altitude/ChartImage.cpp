/*
 * Paints the picture unscaled over black, which covers the whole widget as WA_OpaquePaintEvent
 * requires.
 */
#include "app/altitude/ChartImage.h"

#include <QPainter>

ChartImage::ChartImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, Picture);
}
