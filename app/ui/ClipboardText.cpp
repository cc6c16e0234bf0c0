/*
 * Carries text between the desktop clipboard and Shift-JIS bytes; without a clipboard object a
 * read gives "" and a write does nothing.
 */
#include "app/ui/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/ui/SjisText.h"

std::string ClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? QStringToSjis(clipboard->text()) : std::string();
}

void SetClipboardText(std::string_view sjis) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(SjisToQString(sjis));
    }
}
