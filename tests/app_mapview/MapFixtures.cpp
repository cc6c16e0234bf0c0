/*
 * Makes and reads back the files that the map tests work on, passing a failed write on as false so
 * that a test can assert on it.
 */
#include "MapFixtures.h"

#include <fstream>
#include <iterator>

bool WriteBitmap(const std::string& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image.save(QString::fromStdString(path), "BMP");
}

bool WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the "\r\n" line ends byte for byte.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
