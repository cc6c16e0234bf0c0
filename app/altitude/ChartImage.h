// The altitude view's image: a widget that shows one picture at its top left corner.
#pragma once

#include <QImage>
#include <QWidget>

class ChartImage : public QWidget {
    Q_OBJECT
  public:
    explicit ChartImage(QWidget* parent = nullptr);
    // The picture is drawn on directly; call update() after a change.
    QImage Picture;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
