/*
 * Cuts a hint at its first '|' and hands the parts to the Qt properties that show them.
 */
#include "app/ui/Hint.h"

#include <QAction>
#include <QString>
#include <QWidget>

namespace {

QString ShortPart(const QString& hint) {
    return hint.section('|', 0, 0);
}

// "a|b|c" gives "b|c", as only the first bar separates; a hint without a bar serves whole as both
// parts.
QString LongPart(const QString& hint) {
    return hint.contains('|') ? hint.section('|', 1) : hint;
}

}  // namespace

void SetHint(QWidget* control, const QString& hint) {
    control->setToolTip(ShortPart(hint));
    control->setStatusTip(LongPart(hint));
    control->setAccessibleName(ShortPart(hint));
    control->setAccessibleDescription(LongPart(hint));
}

void SetHint(QAction* action, const QString& hint) {
    action->setToolTip(ShortPart(hint));
    action->setStatusTip(LongPart(hint));
}
