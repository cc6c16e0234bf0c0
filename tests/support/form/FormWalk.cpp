/*
 * Walks a form's widget tree once per question and answers with lines or texts a test can compare.
 * Each check starts from the flat list that Widgets gathers, form first and parents before
 * children, and keeps the widgets it is about. The two fault checks and the search by label ask
 * Qt's accessibility interfaces, so they see a name as a screen reader would get it. ShownTexts
 * reads the widgets' own properties instead. Nothing is kept between calls, and HasJapanese works
 * on a text alone.
 */
#include "tests/support/form/FormWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Falls back to the class name, so that a line about a widget without an object name still says
// what kind it is.
QString Name(const QObject* object) {
    const QString name = object->objectName();
    return name.isEmpty() ? QString::fromUtf8(object->metaObject()->className()) : name;
}

// Parts that Qt builds into its own widgets (a tab bar's scroll buttons, a sub-window's system
// menu): their texts are Qt's.
bool QtsOwnPart(const QWidget* widget) {
    // Looking at the direct parent is enough: Collect does not descend into a widget rejected
    // here, so whatever lies below it is left out too.
    const QWidget* parent = widget->parentWidget();
    return qobject_cast<const QTabBar*>(parent) || qobject_cast<const QMdiSubWindow*>(parent);
}

// The form and its widgets, without the windows of their own it holds (menus excepted: they
// belong to the form whose bar or button opens them).
void Collect(QWidget* widget, QList<QWidget*>& out) {
    // The widget goes in before its children; FieldByLabel relies on this order when two fields
    // share a caption, as it answers the first one met.
    out << widget;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || QtsOwnPart(child)) continue;
        // A menu is a window to Qt, so without the second test the form's menus would be dropped
        // along with its dialogs. A skipped window takes its whole subtree with it.
        if (!child->isWindow() || qobject_cast<QMenu*>(child)) Collect(child, out);
    }
}

QList<QWidget*> Widgets(QWidget* form) {
    QList<QWidget*> out;
    Collect(form, out);
    return out;
}

// Looks at every ancestor, because a cell's widget is usually a child of the view's viewport and
// not of the view itself.
bool InsideItemView(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
    return false;
}

bool OnToolBar(const QWidget* widget) {
    return qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr;
}

// What a person fills in or chooses; Qt's own parts of a widget are not fields of their own.
bool IsField(const QWidget* widget) {
    // Qt gives its inner widgets names that start with "qt_". Widgets inside a list or table are
    // cells, which no label on the form would name.
    if (widget->objectName().startsWith("qt_") || InsideItemView(widget)) return false;
    const QWidget* parent = widget->parentWidget();
    // The edit inside a spin box or an editable combo box is not counted, since the outer widget
    // already stands for it and would otherwise be reported twice.
    if (qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QAbstractSpinBox*>(parent) &&
               !qobject_cast<const QComboBox*>(parent);
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A button with a caption names itself. One on a tool bar is left to ToolButtonNameFaults,
    // which compares its name with its hint.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() && !OnToolBar(button) &&
               !qobject_cast<const QTabBar*>(parent);
    return false;
}

// A doubled '&' is a literal one, so it is parked as a private-use character while the single ones
// are removed: "&Save && Exit" becomes "Save & Exit". Removing first would lose both.
QString WithoutMnemonic(QString text) {
    text.replace("&&", QChar(0xE000));
    text.remove('&');
    text.replace(QChar(0xE000), '&');
    return text;
}

// The labels that the accessibility interfaces report as naming `field`.
QList<const QLabel*> LabelsOf(QWidget* field) {
    QList<const QLabel*> labels;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
    if (!iface) return labels;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
        // An interface may be null or stand for something other than a QLabel; both are passed
        // over. A label without text names nothing, so a field tied only to such a label still
        // counts as unlabelled.
        if (const auto* label = qobject_cast<const QLabel*>(other ? other->object() : nullptr))
            if (!label->text().isEmpty()) labels << label;
    }
    return labels;
}

void AddText(QList<ShownText>& out, const QObject* owner, const char* what, const QString& text) {
    // Empty texts are dropped here, so callers pass each property unchecked. The place reads like
    // "okButton:tooltip".
    if (!text.isEmpty()) out.push_back({Name(owner) + ":" + what, text});
}

// An action without a tooltip of its own answers one that Qt makes from its text, so one caption
// can be listed as both "text" and "tooltip".
void AddActionTexts(QList<ShownText>& out, const QAction* action) {
    if (action->isSeparator()) return;
    AddText(out, action, "text", action->text());
    AddText(out, action, "tooltip", action->toolTip());
    AddText(out, action, "status", action->statusTip());
}

}  // namespace

QStringList ToolButtonNameFaults(QWidget* form) {
    QStringList faults;
    for (QWidget* widget : Widgets(form)) {
        auto* button = qobject_cast<QToolButton*>(widget);
        if (!button || !OnToolBar(button) || button->objectName().startsWith("qt_")) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        // The missing hint is tested first, because an empty name would equal an empty hint and
        // pass. A button without an accessibility interface has an empty name here and is reported
        // as a mismatch.
        if (button->toolTip().isEmpty())
            faults << Name(button) + ": no hint";
        else if (name != button->toolTip())
            faults << QStringLiteral("%1: named \"%2\", hint \"%3\"")
                          .arg(Name(button), name, button->toolTip());
    }
    return faults;
}

QStringList UnlabelledFields(QWidget* form) {
    QStringList faults;
    for (QWidget* widget : Widgets(form)) {
        // Either source of a name is enough; the label lookup comes last because it has to query
        // the accessibility interface.
        if (!IsField(widget) || !widget->accessibleName().isEmpty() || !LabelsOf(widget).isEmpty())
            continue;
        faults << Name(widget) + ": no label and no name";
    }
    return faults;
}

QWidget* FieldByLabel(QWidget* form, const QString& caption) {
    for (QWidget* widget : Widgets(form)) {
        // Labels are asked as well as fields, since a label that shows a value can itself be named
        // by another label. The widget returned may therefore be a QLabel.
        if (!IsField(widget) && !qobject_cast<QLabel*>(widget)) continue;
        for (const QLabel* label : LabelsOf(widget))
            if (WithoutMnemonic(label->text()) == caption) return widget;
    }
    return nullptr;
}

QList<ShownText> ShownTexts(QWidget* form, bool withItems) {
    QList<ShownText> out;
    AddText(out, form, "title", form->windowTitle());
    for (QWidget* widget : Widgets(form)) {
        // One branch is taken per widget, for the texts peculiar to its kind; the tooltip and
        // accessible texts below are read for every kind. A label that shows a picture adds no
        // text of its own.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->pixmap().isNull()) AddText(out, label, "text", label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            AddText(out, button, "text", button->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            AddText(out, box, "title", box->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                AddText(out, tabs, "tab", tabs->tabText(i));
                AddText(out, tabs, "tab tooltip", tabs->tabToolTip(i));
            }
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            // The flag sits in the loop condition, so a combo box still takes this branch without
            // its items and goes on to its tooltip and names.
            for (int i = 0; withItems && i < combo->count(); ++i)
                AddText(out, combo, "item", combo->itemText(i));
        } else if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
            for (int col = 0; col < table->columnCount(); ++col)
                if (const QTableWidgetItem* header = table->horizontalHeaderItem(col))
                    AddText(out, table, "header", header->text());
        } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
            AddText(out, menu, "title", menu->title());
        }
        AddText(out, widget, "tooltip", widget->toolTip());
        AddText(out, widget, "status", widget->statusTip());
        AddText(out, widget, "accessible name", widget->accessibleName());
        AddText(out, widget, "accessible description", widget->accessibleDescription());
        if (qobject_cast<const QMdiSubWindow*>(widget)) continue;  // its system menu is Qt's
        // Actions added to a widget and actions that are its children are different sets that can
        // overlap. An action in both is listed twice, so the result may hold duplicates.
        for (const QAction* action : widget->actions()) AddActionTexts(out, action);
        for (const QAction* action : widget->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            AddActionTexts(out, action);
    }
    return out;
}

// Tests UTF-16 units one by one against Unicode blocks: kana with CJK punctuation, kanji in three
// ranges, and half- and full-width forms. U+3042 (hiragana A) counts, and so does the ideographic
// space U+3000; Latin letters with accents do not.
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}
