// What a screen reader, an automation tool or a reader of the other language meets on a form,
// found by walking its widgets (windows of their own, such as the frame's forms, are left to
// their own walk). Each fault is one line that names the widget.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Tool buttons of the form's tool bars whose accessible name is not the hint they show.
QStringList ToolButtonNameFaults(QWidget* form);

// The fields of the form (edits, lists to choose from, spin boxes, buttons without a caption)
// that neither a label tied to them nor an accessible name of their own names.
QStringList UnlabelledFields(QWidget* form);

// The field that the label showing `caption` (without its '&') names, as the accessibility
// interfaces report it; null when no field has that label.
QWidget* FieldByLabel(QWidget* form, const QString& caption);

// One text the form shows a person: a caption, a title, a header, a hint, a menu item, an
// accessible name.
struct ShownText {
    QString where;  // the widget's object name and what the text is
    QString text;
};
// Combo-box items are data (datums, ports), not captions: `withItems` adds them.
QList<ShownText> ShownTexts(QWidget* form, bool withItems = true);

// Whether `text` holds a kana, a kanji or a full-width form.
bool HasJapanese(const QString& text);
