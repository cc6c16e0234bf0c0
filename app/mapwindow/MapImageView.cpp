#include "app/mapwindow/MapImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"

MapImageView::MapImageView(TMDIChild* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("MapImage"));
    // Moves without a pressed button reach the window too, as its commands expect.
    setMouseTracking(true);
    // The picture covers the whole widget: nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetPictureSize(282, 161);
    FitToPicture();
}

MapImageView::~MapImageView() = default;

void MapImageView::SetPictureSize(int width, int height) {
    width = std::clamp(width, 1, Map::kMaxSide);
    height = std::clamp(height, 1, Map::kMaxSide);
    if (picture_.Size() == QSize(width, height)) return;
    QImage resized(width, height, QImage::Format_RGB32);
    if (resized.isNull()) return;  // no memory: the picture keeps its size
    resized.fill(Qt::white);
    picture_.Base() = std::move(resized);
}

void MapImageView::FitToPicture() {
    if (size() != picture_.Size()) resize(picture_.Size());
    update();
}

QSize MapImageView::sizeHint() const {
    return picture_.Size();
}

void MapImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    picture_.Paint(painter, area);
    // A picture smaller than the widget (between a load and the fit) leaves white around it.
    const QRegion rest = QRegion(area) - QRegion(QRect(QPoint(0, 0), picture_.Size()));
    for (const QRect& r : rest) painter.fillRect(r, Qt::white);
}

void MapImageView::mousePressEvent(QMouseEvent* event) {
    if (!owner_) return;
    const QPoint p = event->position().toPoint();
    owner_->MapImageMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void MapImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!owner_) return;
    const QPoint p = event->position().toPoint();
    owner_->MapImageMouseMove(event->modifiers(), p.x(), p.y());
}

void MapImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!owner_) return;
    const QPoint p = event->position().toPoint();
    owner_->MapImageMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
