/*
 * Measures the width a caption needs by widget kind and widens the widget when its present place
 * is too narrow. It never shrinks one and leaves top and height alone.
 */
#include "app/ui/AutoSize.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// An answer of 0 means no growth, as for wrapped labels, pictures and other widget kinds.
int NeededWidth(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap() || !label->pixmap().isNull() ? 0 : label->sizeHint().width();
    // Must be tested before QAbstractButton, its base class, which would match push buttons too.
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        // The size hint of a push button has a style minimum; the caption needs its frames only.
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // The mnemonic flag keeps the & marker out of the width. A text of 50 with a frame of 2
        // needs 50 + 4 + 4 = 58.
        return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
               2 * frame + 4;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->sizeHint().width();
    // The style says where the title ends; right() is the last pixel inside, so one more makes it
    // a width.
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        return box->style()
                   ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
                   .right() +
               1;
    }
    return 0;
}

}  // namespace

void GrowToText(QWidget* widget) {
    const int needed = NeededWidth(widget);
    QRect place = widget->geometry();
    if (needed <= place.width()) return;
    const int grow = needed - place.width();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) alignment = label->alignment();
    // A centred label splits the growth, the odd pixel going right: for 5, the left edge moves 2
    // and the right edge 3.
    if (alignment & Qt::AlignRight)
        place.setLeft(place.left() - grow);
    else if (alignment & Qt::AlignHCenter)
        place.adjust(-grow / 2, 0, grow - grow / 2, 0);
    else
        place.setWidth(needed);
    widget->setGeometry(place);
}
