#include "app/ui/Captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "app/ui/AutoSize.h"
#include "app/ui/Language.h"

QString CaptionText(const Caption& caption) {
    return QString::fromUtf8(IsJapaneseSystem() ? caption.japanese : caption.english);
}

void ApplyCaptions(QWidget* form, std::span<const Caption> captions) {
    const bool japanese = IsJapaneseSystem();
    for (const Caption& caption : captions) {
        auto* widget = form->findChild<QWidget*>(caption.objectName);
        const QString text = QString::fromUtf8(japanese ? caption.japanese : caption.english);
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
