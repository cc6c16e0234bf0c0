#include "tests/support/form/DialogRunner.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>

namespace {

constexpr int kPollMs = 10;

struct Pending {
    ModalAnswer answer;
    int timeoutMs;
    QDeadlineTimer deadline;  // runs from the moment the answer reaches the front
};

// Forgets the answered window as soon as it hides: the same dialog object may be shown again
// at once, and is then the next window.
class HideWatcher : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Runner {
    std::deque<Pending> pending;
    // The window answered last, until it closes: it is not "the next" window, and it must
    // close in time.
    QPointer<QWidget> answered;
    QDeadlineTimer answeredDeadline;
    QPointer<QTimer> timer;
    HideWatcher watcher;
};

Runner& State() {
    static Runner runner;
    return runner;
}

bool HideWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        if (State().answered == watched) State().answered = nullptr;
    }
    return false;
}

void CloseStuck(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void Poll() {
    Runner& r = State();
    if (r.answered && !r.answered->isVisible()) r.answered = nullptr;
    if (r.answered && r.answeredDeadline.hasExpired()) {
        ADD_FAILURE() << "modal window " << r.answered->objectName().toStdString()
                      << " stayed open after its answer; closed it";
        QWidget* stuck = r.answered;
        r.answered = nullptr;
        CloseStuck(stuck);
    }
    if (!r.pending.empty()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != r.answered && modal->isVisible()) {
            Pending next = std::move(r.pending.front());
            r.pending.pop_front();
            if (r.answered) r.answered->removeEventFilter(&r.watcher);
            r.answered = modal;
            modal->installEventFilter(&r.watcher);
            r.answeredDeadline = QDeadlineTimer(next.timeoutMs);
            if (!r.pending.empty())
                r.pending.front().deadline = QDeadlineTimer(r.pending.front().timeoutMs);
            // Later, from the event loop: an answer that opens a window of its own (a click
            // on a button that shows a message) must leave this timer free to answer it.
            QTimer::singleShot(0, modal,
                               [answer = std::move(next.answer), modal] { answer(modal); });
        } else if (r.pending.front().deadline.hasExpired()) {
            ADD_FAILURE() << "no modal window appeared for a queued answer";
            r.pending.pop_front();
            if (!r.pending.empty())
                r.pending.front().deadline = QDeadlineTimer(r.pending.front().timeoutMs);
        }
    }
    if (r.pending.empty() && !r.answered && r.timer) r.timer->stop();
}

void StartTimer() {
    Runner& r = State();
    if (!r.timer) {
        // Owned by the application, so it goes before the application does.
        r.timer = new QTimer(QCoreApplication::instance());
        r.timer->setInterval(kPollMs);
        QObject::connect(r.timer, &QTimer::timeout, Poll);
    }
    if (!r.timer->isActive()) r.timer->start();
}

}  // namespace

void AnswerNextModal(ModalAnswer answer, int timeoutMs) {
    Runner& r = State();
    r.pending.push_back({std::move(answer), timeoutMs, QDeadlineTimer(timeoutMs)});
    StartTimer();
}

int PendingModalAnswers() {
    return static_cast<int>(State().pending.size());
}

void ClearModalAnswers() {
    State().pending.clear();
}

ModalAnswer PressKey(Qt::Key key) {
    return [key](QWidget* modal) {
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, key);
    };
}

ModalAnswer ClickButton(const QString& objectName) {
    return [objectName](QWidget* modal) {
        auto* button = modal->findChild<QAbstractButton*>(objectName);
        if (!button) {
            ADD_FAILURE() << "no button " << objectName.toStdString() << " in the modal window";
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    };
}
