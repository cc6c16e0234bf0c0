#include "app/ui/CenterOverWindow.h"

#include <QWidget>

void CenterOverWindow(QWidget* form, QWidget* window) {
    if (!form || !window) return;
    // Both in screen coordinates: the window's centre mapped through its parents, and the
    // form's outer size (its frame included, where the platform has one).
    const QPoint centre = window->mapToGlobal(window->rect().center());
    const QSize size = form->frameGeometry().size();
    form->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}
