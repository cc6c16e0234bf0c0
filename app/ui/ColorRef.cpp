#include "app/ui/ColorRef.h"

#include <QApplication>
#include <QPalette>

namespace {

// The system colour indexes that the forms use, on the desktop's palette.
QColor SystemColor(uint32_t index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 5:  // window background
            return palette.color(QPalette::Base);
        case 8:  // window text
            return palette.color(QPalette::Text);
        case 13:  // highlight
            return palette.color(QPalette::Highlight);
        case 14:  // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 18:  // button text
            return palette.color(QPalette::ButtonText);
        case 15:  // button face
        default:
            return palette.color(QPalette::Button);
    }
}

}  // namespace

QColor ColorFromRef(uint32_t ref) {
    if ((ref & 0xFF000000u) == 0x80000000u) return SystemColor(ref & 0xFFu);
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

uint32_t RefFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | (static_cast<uint32_t>(rgb.green()) << 8) |
           (static_cast<uint32_t>(rgb.blue()) << 16);
}
