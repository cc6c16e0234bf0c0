/*
 * Makes the editors' tool buttons, hands out hints by object name and moves status tips into a
 * status bar.
 */
#include "app/editors/EditorToolBar.h"

#include <QStatusBar>
#include <QStatusTipEvent>
#include <QString>
#include <QToolBar>
#include <QToolButton>

#include "app/resources/Pictures.h"

QToolButton* AddToolButton(QToolBar* bar, const char* objectName, const char* picture) {
    auto* button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setIcon(ToolPicture(picture));
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void SetHints(QWidget* form, std::span<const EditorHint> hints) {
    for (const EditorHint& hint : hints) {
        // A hint whose control the form does not have is skipped.
        if (auto* control = form->findChild<QWidget*>(hint.objectName))
            SetHint(control, TextOf(hint.text));
    }
}

bool ShowStatusTip(QEvent* event, QStatusBar* bar) {
    if (event->type() != QEvent::StatusTip) return false;
    // Qt sends an empty tip when the pointer leaves a control, which clears the bar.
    bar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}
