// The one way the program shows a message box. Every message (the red error form of
// ShowErrorMessage as well as the standard boxes) is handed to the current sink; the default sink
// shows it modally and returns the button pressed, a test installs a sink that records the
// message and answers at once, so no test ever waits on a window. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

enum class MessageKind { Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The platform's button results, which callers compare with.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct Message {
    QString text;
    QString caption;
    MessageKind kind = MessageKind::Information;
    MessageButtons buttons = MessageButtons::Ok;
    QWidget* parent = nullptr;
    // The error code of ShowErrorMessage; 0 for every other message.
    int errorCode = 0;
    // A window of the program's own that shows this message (the red error form); when empty
    // the default sink shows a standard message box. Valid only while ShowMessage runs.
    std::function<MessageAnswer()> present;
};

using MessageSink = std::function<MessageAnswer(const Message&)>;

// Hands `message` to the current sink and returns its answer.
MessageAnswer ShowMessage(const Message& message);

// The sink that shows the window: `present` when the message has one, else a QMessageBox.
MessageAnswer ShowMessageWindow(const Message& message);

// Installs `sink` (an empty one restores the window) and returns the previous one.
MessageSink SetMessageSink(MessageSink sink);

// Installs a sink for its lifetime and puts the previous one back afterwards.
class ScopedMessageSink {
  public:
    explicit ScopedMessageSink(MessageSink sink) : previous_(SetMessageSink(std::move(sink))) {}
    ~ScopedMessageSink() { SetMessageSink(std::move(previous_)); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

  private:
    MessageSink previous_;
};
