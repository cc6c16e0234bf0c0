/*
 * Checks how ShowMessage hands a message to the sink in force and brings back the answer, and how
 * queued answers act on modal windows. A RecordingMessageSink takes over while it lives and
 * answers without a window; with none alive, a real window is shown. For a real window the answer
 * must be queued before the call that opens it, because that call blocks until the window closes.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/MessageSink.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"

namespace {

Message Question(const QString& text) {
    Message m;
    m.text = text;
    m.caption = "Plorix2";
    m.kind = MessageKind::Question;
    m.buttons = MessageButtons::YesNoCancel;
    return m;
}

TEST(MessageSink, RecordingSinkKeepsMessagesAndAnswersInQueueOrder) {
    // The constructor's answer is the one given once the queue is empty, so the third question
    // gets Cancel.
    RecordingMessageSink sink(MessageAnswer::Cancel);
    sink.Queue(MessageAnswer::Yes);
    sink.Queue(MessageAnswer::No);
    EXPECT_EQ(ShowMessage(Question("one")), MessageAnswer::Yes);
    EXPECT_EQ(ShowMessage(Question("two")), MessageAnswer::No);
    EXPECT_EQ(ShowMessage(Question("three")), MessageAnswer::Cancel);
    ASSERT_EQ(sink.messages().size(), 3u);
    EXPECT_EQ(sink.messages()[1].text, "two");
    EXPECT_EQ(sink.messages()[1].buttons, MessageButtons::YesNoCancel);
}

TEST(MessageSink, RecordingSinkNeverCallsTheProgramsOwnWindow) {
    RecordingMessageSink sink;
    bool shown = false;
    Message m;
    m.text = "red form";
    // The message brings its own window as a function. The recording sink must answer without
    // calling it, or a test would stop at that window.
    m.present = [&] {
        shown = true;
        return MessageAnswer::Ok;
    };
    EXPECT_EQ(ShowMessage(m), MessageAnswer::Ok);
    EXPECT_FALSE(shown);
    EXPECT_EQ(sink.messages().size(), 1u);
}

TEST(MessageSink, NestedSinksRestoreThePreviousOne) {
    RecordingMessageSink outer;
    {
        // The inner sink lives in its own block, so its end must put the outer one back before the
        // next message.
        RecordingMessageSink inner;
        ShowMessage(Question("inner"));
        EXPECT_EQ(inner.messages().size(), 1u);
    }
    ShowMessage(Question("outer"));
    EXPECT_EQ(outer.messages().size(), 1u);
    EXPECT_EQ(outer.messages()[0].text, "outer");
}

// No recording sink is alive here, so the message's own function is called and its answer
// returned, with no standard box.
TEST(MessageSink, WindowSinkUsesTheProgramsOwnWindow) {
    Message m;
    m.present = [] { return MessageAnswer::Cancel; };
    EXPECT_EQ(ShowMessage(m), MessageAnswer::Cancel);
}

// The standard box, answered by a user's click or key.
TEST(MessageSink, WindowSinkShowsAMessageBoxAndReturnsTheButton) {
    struct Case {
        MessageButtons buttons;
        ModalAnswer answer;
        MessageAnswer expected;
    };
    const auto clickText = [](const QString& text) {
        // The text is captured by value, because the returned function runs long after clickText
        // has ended.
        return [text](QWidget* modal) {
            for (auto* b : modal->findChildren<QPushButton*>())
                if (b->text().remove('&') == text) QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    // Escape depends on the buttons: it means No when there is only Yes and No, and Cancel when a
    // Cancel button exists.
    const Case cases[] = {
        {MessageButtons::Ok, PressKey(Qt::Key_Return), MessageAnswer::Ok},
        {MessageButtons::YesNo, clickText("Yes"), MessageAnswer::Yes},
        {MessageButtons::YesNo, PressKey(Qt::Key_Escape), MessageAnswer::No},
        {MessageButtons::YesNoCancel, PressKey(Qt::Key_Escape), MessageAnswer::Cancel},
        {MessageButtons::OkCancel, clickText("Cancel"), MessageAnswer::Cancel},
    };
    for (const Case& c : cases) {
        Message m = Question("Save changes?");
        m.buttons = c.buttons;
        QString seen;
        // The wrapper reads the box's text before the real answer runs, since that answer closes
        // the box.
        AnswerNextModal([&, answer = c.answer](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) seen = box->text();
            answer(modal);
        });
        EXPECT_EQ(ShowMessage(m), c.expected) << int(c.buttons);
        EXPECT_EQ(seen, "Save changes?");
        EXPECT_EQ(PendingModalAnswers(), 0);
    }
}

// A dialog whose button shows a message box: both windows are answered in turn.
TEST(DialogRunner, AnswersAWindowOpenedByAnAnswer) {
    QDialog dialog;
    dialog.setObjectName("outer");
    auto* button = new QPushButton("Ask", &dialog);
    button->setObjectName("btnAsk");
    MessageAnswer answered{};
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
        answered = ShowMessage(Question("inner"));
        dialog.accept();
    });
    // Both answers are queued before exec. The click blocks inside ShowMessage while the outer
    // dialog stays open, so Escape has to reach the inner box; the outer dialog is accepted after
    // that.
    AnswerNextModal(ClickButton("btnAsk"));
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(answered, MessageAnswer::Cancel);
    EXPECT_EQ(PendingModalAnswers(), 0);
}

// A form shown again at once (the same object) is the next window, not the answered one.
TEST(DialogRunner, AnswersTheSameDialogShownTwiceInARow) {
    QDialog dialog;
    // The two answers end the dialog differently, so the results show which answer met which
    // showing.
    AnswerNextModal(PressKey(Qt::Key_Escape));
    AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(PendingModalAnswers(), 0);
}

// The expected failure is caught by the macro, which passes when one failure with this text is
// reported. qWaitFor keeps the event loop running, so the answer's time limit can run out without
// a window.
TEST(DialogRunner, AnAnswerWithoutWindowFailsInsteadOfWaiting) {
    EXPECT_NONFATAL_FAILURE(
        {
            AnswerNextModal([](QWidget*) {}, 50);
            EXPECT_TRUE(QTest::qWaitFor([] { return PendingModalAnswers() == 0; }, 10000));
        },
        "no modal window appeared");
    EXPECT_EQ(PendingModalAnswers(), 0);
}

// The answer does nothing, so the runner has to close the dialog itself; otherwise exec would not
// return. Closing it that way gives Rejected.
TEST(DialogRunner, AWindowLeftOpenByItsAnswerIsClosed) {
    QDialog dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            AnswerNextModal([](QWidget*) {}, 100);
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        },
        "stayed open");
}

}  // namespace
