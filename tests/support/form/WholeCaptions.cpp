/*
 * Measures whether a form's captions fit the room they have, and whether its controls stay inside
 * their parents and clear of each other. CaptionFaults first lays the form out, then Walk goes
 * down the tree, hands labels, buttons and group boxes to the check for their kind, and compares
 * the siblings of each parent. All faults gather in one list, inner widgets before the ones that
 * hold them. Sizes come from the current style and fonts, so results depend on the platform the
 * test runs on.
 */
#include "tests/support/form/WholeCaptions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QString Name(const QWidget* widget) {
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromUtf8(widget->metaObject()->className()) : name;
}

QString Fault(const QWidget* widget, const char* what, int needed, int has) {
    return QStringLiteral("%1: %2 needs %3 px, has %4")
        .arg(Name(widget), what)
        .arg(needed)
        .arg(has);
}

// Widgets that a container lays out itself: their captions are not placed by a form.
bool PlacedByQt(const QWidget* widget) {
    // Every ancestor is looked at, since a control may sit several levels inside such a container.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
            qobject_cast<const QMenu*>(w) || qobject_cast<const QStatusBar*>(w) ||
            qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
            return true;
    }
    return qobject_cast<const QToolButton*>(widget) != nullptr;
}

void CheckLabel(const QLabel* label, QStringList& faults) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return;
    if (label->wordWrap()) {
        // A wrapped label can always break to its width, so the height needed at that width
        // decides. The width test below would not fit it.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << Fault(label, "wrapped text height", needed, label->height());
        return;
    }
    const QSize needed = label->sizeHint();
    if (needed.width() > label->width())
        faults << Fault(label, "text", needed.width(), label->width());
    const QRect inside = label->contentsRect();
    // Measures the text with its own line breaks. One pixel over is allowed: in 16 px of height,
    // 17 px of text passes and 18 is a fault.
    const int lines =
        label->fontMetrics().boundingRect(inside, int(label->alignment()), label->text()).height();
    if (lines > inside.height() + 1) faults << Fault(label, "text height", lines, inside.height());
}

void CheckButton(const QAbstractButton* button, QStringList& faults) {
    if (button->text().isEmpty()) return;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        // What the style leaves for the caption between the button's frames.
        QStyleOptionButton option;
        // The style needs the button's state, size and text to work out the contents area, so the
        // option is filled before it is asked.
        option.initFrom(push);
        option.text = push->text();
        const int room =
            push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        // The flag treats '&' as a mnemonic mark, so it adds no width to the caption.
        const int text = push->fontMetrics().size(Qt::TextShowMnemonic, push->text()).width();
        if (text > room) faults << Fault(button, "caption", text, room);
        return;
    }
    // For check boxes and radio buttons the size hint includes the indicator beside the text, so
    // it is compared with the whole width.
    const int needed = button->sizeHint().width();
    if (needed > button->width()) faults << Fault(button, "caption", needed, button->width());
}

void CheckGroupBox(const QGroupBox* box, QStringList& faults) {
    if (box->title().isEmpty()) return;
    // A group box's smallest size holds its whole title.
    const int needed = box->minimumSizeHint().width();
    if (needed > box->width()) faults << Fault(box, "title", needed, box->width());
}

bool Placed(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

void Walk(const QWidget* parent, QStringList& faults) {
    QList<const QWidget*> placed;
    for (const QObject* object : parent->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // An explicitly hidden child is skipped with its subtree. Testing isVisible instead would
        // skip everything on a form that has not been shown.
        if (!child || child->isWindow() || child->isHidden()) continue;
        // The descent comes before the filters, so plain containers and the contents of group
        // boxes are walked even where the child itself is not checked.
        Walk(child, faults);
        if (PlacedByQt(child) || !Placed(child)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            // With neither text nor picture there is nothing to see, so such a label may overlap
            // others.
            if (label->text().isEmpty() && label->pixmap().isNull()) continue;
            CheckLabel(label, faults);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            CheckButton(button, faults);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(child)) {
            CheckGroupBox(box, faults);
        }
        // A child's geometry is in its parent's coordinates, as is rect(). A label at x 90 and 20
        // px wide lies outside a parent 100 px wide.
        if (!parent->rect().contains(child->geometry()))
            faults << QStringLiteral("%1: lies outside %2").arg(Name(child), Name(parent));
        placed << child;
    }
    // Only siblings are compared, as their geometries share one origin. Edges that merely touch do
    // not intersect, and each pair is met once.
    for (qsizetype i = 0; i < placed.size(); ++i)
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            if (placed[i]->geometry().intersects(placed[j]->geometry()))
                faults << QStringLiteral("%1 and %2 overlap").arg(Name(placed[i]), Name(placed[j]));
}

// A form not shown yet has its layouts' geometry still to come: lay it out as showing would.
void LayOut(QWidget* widget) {
    // Polishing comes first because the style can change fonts and so the sizes a layout works
    // with. The outer layout is activated before the children, as it sets the sizes that inner
    // layouts share out.
    widget->ensurePolished();
    if (QLayout* layout = widget->layout()) layout->activate();
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) LayOut(child);
}

}  // namespace

QStringList CaptionFaults(QWidget* form) {
    // Must precede Walk, which reads the geometries this sets.
    LayOut(form);
    QStringList faults;
    Walk(form, faults);
    return faults;
}
