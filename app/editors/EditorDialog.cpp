/*
 * Sends every call of done through FormClose before QDialog ends, and sizes the editor to its
 * contents.
 */
#include "app/editors/EditorDialog.h"

#include <QScreen>
#include <algorithm>

#include "app/editors/EditorToolBar.h"

void EditorDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

void EditorDialog::reject() {
    done(dropResult_);
}

void EditorDialog::WidenToContents() {
    int wanted = std::max(width(), sizeHint().width());
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    // A 2000-pixel editor on a 1920-pixel screen keeps its 2000: the screen limits only growth.
    resize(std::max(width(), wanted), height());
}

bool EditorDialog::event(QEvent* event) {
    return (statusBar_ && ShowStatusTip(event, statusBar_)) || QDialog::event(event);
}
