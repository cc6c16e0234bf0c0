/*
 * Looks up each table entry's widget by object name and sets its text in the way its type
 * requires, then widens it if no layout manages it.
 */
#include "app/ui/Captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "app/ui/AutoSize.h"

void ApplyCaptions(QWidget* form, std::span<const Caption> captions) {
    for (const Caption& caption : captions) {
        // An unknown name gives null, which every qobject_cast below passes on as null.
        auto* widget = form->findChild<QWidget*>(caption.objectName);
        const QString text = TextOf(caption.text);
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        // A caption placed by pixels grows to its text; a layout sizes the others.
        if (widget && widget->parentWidget() && !widget->parentWidget()->layout())
            GrowToText(widget);
    }
}
