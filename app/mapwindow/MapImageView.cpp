#include "app/mapwindow/MapImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"

MapImageView::MapImageView(TMDIChild* owner, QWidget* parent)
    : QWidget(parent), owner_(owner), canvas_(&picture_) {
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
    if (picture_.width() == width && picture_.height() == height) return;
    QImage resized(width, height, QImage::Format_RGB32);
    if (resized.isNull()) return;  // no memory: the picture keeps its size
    resized.fill(Qt::white);
    if (!picture_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture_);
    }
    picture_ = std::move(resized);
}

void MapImageView::FitToPicture() {
    if (size() != picture_.size()) resize(picture_.size());
    update();
}

QSize MapImageView::sizeHint() const {
    return picture_.size();
}

void MapImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), picture_, area);
    // A picture smaller than the widget (between a load and the fit) leaves white around it.
    const QRegion rest = QRegion(area) - QRegion(picture_.rect());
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
