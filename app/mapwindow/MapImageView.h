// MapImageView: the map window's drawing surface (MapImage). It owns the window's picture, the
// bitmap that the map view, the drawing routines and the position mark paint into, with the
// canvas on it, shows the picture at one image pixel per widget pixel inside the window's scroll
// area, and hands mouse presses, moves and releases to the window in image pixel coordinates.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/mapview/Canvas.h"

class TMDIChild;

class MapImageView : public QWidget {
    Q_OBJECT

  public:
    // owner receives the mouse; it may be null (then the mouse is ignored).
    MapImageView(TMDIChild* owner, QWidget* parent = nullptr);
    ~MapImageView() override;

    // The picture's bitmap. Keep the object (its address is held by the canvas and the position
    // mark); assigning another image to it is fine.
    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }
    // The canvas on the picture, for Map::Open.
    Canvas* GetCanvas() { return &canvas_; }

    // Gives the bitmap a new size: what was drawn keeps its place at the top left, the rest is
    // white. Sizes below 1 pixel become 1.
    void SetPictureSize(int width, int height);
    // The image takes its picture's size and shows it anew.
    void FitToPicture();

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TMDIChild* owner_;
    QImage picture_;
    Canvas canvas_;
};
