/*
 * Routes a message to the installed sink, or to a modal window when there is none, and translates
 * between the program's enums and Qt's buttons. ShowMessage is the entry; ShowMessageWindow lets
 * the message's own window answer if it has one and otherwise builds a QMessageBox. The sink is a
 * single process-wide slot, which SetMessageSink swaps.
 */
#include "app/ui/MessageSink.h"

#include <QMessageBox>

namespace {

MessageSink& CurrentSink() {
    // Built on first use, so a call during another file's static initialisation still finds it
    // constructed.
    static MessageSink sink;
    return sink;
}

QMessageBox::Icon BoxIcon(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Question:
            return QMessageBox::Question;
        case MessageKind::Information:
            // Leaves the switch so that the last return also serves a value outside the enum.
            break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

MessageAnswer AnswerOf(int button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            break;
    }
    // Closed without a button (Esc on a box without Cancel): the box's escape answer.
    return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                              : MessageAnswer::Cancel;
}

}  // namespace

MessageAnswer ShowMessageWindow(const Message& message) {
    // This answer is returned as it is; AnswerOf maps only the buttons of a QMessageBox.
    if (message.present) return message.present();
    QMessageBox box(BoxIcon(message.kind), message.caption, message.text,
                    BoxButtons(message.buttons), message.parent);
    return AnswerOf(box.exec(), message.buttons);
}

MessageAnswer ShowMessage(const Message& message) {
    const MessageSink sink = CurrentSink();  // a copy: the sink may replace itself
    return sink ? sink(message) : ShowMessageWindow(message);
}

MessageSink SetMessageSink(MessageSink sink) {
    // The move leaves the slot unspecified until the next line fills it, so nothing may read it in
    // between.
    MessageSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
