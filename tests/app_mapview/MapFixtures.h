// Small map files made by the tests themselves: bitmaps drawn with QImage, texts written as
// bytes, in a fresh temporary folder.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "tests/support/TempFolder.h"

// Writes a 24-bit bitmap of one colour; false when it cannot be written.
bool WriteBitmap(const std::string& path, int width, int height, QColor colour);
bool WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// The calibration of a map from 135 E to 137 E and 36 N to 35 N.
inline const std::string kCalibration =
    "ido_top = 36.0\r\nkei_left = 135.0\r\nido_bottom = 35.0\r\nkei_right = 137.0\r\n";

// A window's picture with its canvas and a map view over it, as a map window holds them.
class MapViewTest : public TempFolderTest {
  protected:
    MapViewTest() : TempFolderTest("plorix-mapview-") {}
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }

    QImage picture{200, 100, QImage::Format_RGB32};
    Canvas canvas{&picture};
    Map map{200, 100};
};
