// MapImageView: the map window's drawing surface (MapImage). It owns the window's picture
// (MapPicture: the map or a white base, the drawing recorded over it, the position mark on top)
// with the canvas the map view and the drawing routines use, shows the picture at one image
// pixel per widget pixel inside the window's scroll area, painting only the part a paint asks
// for, and hands mouse presses, moves and releases to the window in image pixel coordinates.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/mapview/MapPicture.h"

class TMDIChild;

class MapImageView : public QWidget {
    Q_OBJECT

  public:
    // owner receives the mouse; it may be null (then the mouse is ignored).
    MapImageView(TMDIChild* owner, QWidget* parent = nullptr);
    ~MapImageView() override;

    // The picture. Keep the object: the canvas, the map view and the position mark hold parts
    // of it.
    MapPicture& Picture() { return picture_; }
    const MapPicture& Picture() const { return picture_; }
    // The canvas over the picture, for Map::Open.
    Canvas* GetCanvas() { return picture_.GetCanvas(); }

    // Gives the picture a white base of a new size (sizes below 1 pixel become 1); what was
    // drawn keeps its place at the top left.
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
    MapPicture picture_;
};
