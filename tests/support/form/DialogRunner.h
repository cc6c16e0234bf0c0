// Answers modal windows for form tests. A test queues an answer before the code under test
// opens its modal window (exec, ShowModal, a message box through the window sink); a timer
// finds the window once it is the active modal window and hands it to the answer, which clicks
// or types as a user would. No test ever waits on a window: an answer whose window does not
// appear within `timeoutMs` is dropped as a test failure, and a window still open `timeoutMs`
// after its answer ran is closed as a test failure.
#pragma once

#include <QWidget>
#include <functional>

using ModalAnswer = std::function<void(QWidget* modal)>;

// Queues `answer` for the next modal window that opens (answers are used in queue order).
void AnswerNextModal(ModalAnswer answer, int timeoutMs = 5000);

// Answers that are queued and have not yet met their window.
int PendingModalAnswers();

// Drops every queued answer (tests call it when they end early).
void ClearModalAnswers();

// Common answers: a key to the window's focus widget (Enter, Esc), or a click on the child
// button of that object name.
ModalAnswer PressKey(Qt::Key key);
ModalAnswer ClickButton(const QString& objectName);
