#include "app/ui/CenterOverWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CenterOverWindow(QWidget* form, QWidget* window) {
    if (!form || !window) return;
    // Both in screen coordinates: the window's centre mapped through its parents, and the
    // form's outer size (its frame included, where the platform has one).
    const QPoint centre = window->mapToGlobal(window->rect().center());
    const QSize size = form->frameGeometry().size();
    QPoint place(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = window->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        place.setX(std::max(std::min(place.x(), area.right() + 1 - size.width()), area.left()));
        place.setY(std::max(std::min(place.y(), area.bottom() + 1 - size.height()), area.top()));
    }
    form->move(place);
}
