#include "app/editors/EditorToolBar.h"

#include <QString>
#include <QToolBar>
#include <QToolButton>

QToolButton* AddToolButton(QToolBar* bar, const char* objectName, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setIcon(bar->style()->standardIcon(picture, nullptr, button));
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void SetHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setStatusTip(hint);
}
