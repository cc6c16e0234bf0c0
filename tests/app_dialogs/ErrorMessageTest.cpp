/*
 * Checks the path from an error code to the text on the screen. ShowErrorMessage looks up the text
 * for the code and the current language, and the message then goes to a recording sink, to the
 * installed error window or, without one, to a standard message box. The sink and the language are
 * scoped objects, while the error window is a global setting that must be put back after use. The
 * later tests measure whether the texts fit the form's label and where their lines break.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <memory>

#include "app/dialogs/Message.h"
#include "app/ui/ErrorMessage.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

struct Expected {
    int code;
    const char* language;
    QString text;
};

// The expected text for each code in each language; the layout tests below go through the same
// table, so a new row is measured as well.
const Expected kTexts[] = {
    {0xF801, "en", "Can't open port"},
    {0xF802, "en", "No response from GPS"},
    {0xF803, "en", "Not a Plorix file"},
    {0xF804, "en", "Duplicated ID"},
    {0xF805, "en", "Can't export.\nFile type may not be supported."},
    {0xF801, "ja", "ポートをオープンできません"},
    {0xF802, "ja", "GPSが応答しません"},
    {0xF803, "ja", "Plorixファイルではありません"},
    {0xF804, "ja", "IDが重複しています"},
    {0xF805, "ja", "エクスポートに失敗しました。\nこの形式はサポートされていないかもしれません。"},
};

TEST(ShowErrorMessage, EveryCodeInBothLanguages) {
    for (const Expected& e : kTexts) {
        ScopedLanguage language(e.language);
        // While the sink lives it takes the messages, so no modal window opens and no answer has
        // to be set.
        RecordingMessageSink sink;
        ShowErrorMessage(e.code);
        ASSERT_EQ(sink.messages().size(), 1u) << e.code;
        const Message& m = sink.messages()[0];
        EXPECT_EQ(m.text, e.text) << std::hex << e.code << " " << e.language;
        EXPECT_EQ(m.errorCode, e.code);
        EXPECT_EQ(m.kind, MessageKind::Error);
        EXPECT_EQ(m.caption, "Message");  // never translated
    }
}

TEST(ShowErrorMessage, CantExportIsTwoLinesInBothLanguages) {
    for (const char* language : {"en", "ja"}) {
        ScopedLanguage chosen(language);
        // The newline is part of the text itself, so a translation that drops it would yield one
        // line here.
        const QStringList lines = ErrorMessageText(ERR_CANT_EXPORT).split('\n');
        ASSERT_EQ(lines.size(), 2) << language;
        EXPECT_FALSE(lines[0].isEmpty());
        EXPECT_FALSE(lines[1].isEmpty());
    }
}

TEST(ShowErrorMessage, OtherCodesShowNothing) {
    RecordingMessageSink sink;
    // 0xF800 and 0xF806 lie directly outside the known range 0xF801 to 0xF805, where a comparison
    // that is off by one would show.
    for (int code : {0, 0xF800, 0xF806, -1, 0x7FFFFFFF}) ShowErrorMessage(code);
    EXPECT_TRUE(sink.messages().empty());
}

// The language is looked up again on every call.
TEST(ShowErrorMessage, FollowsTheLanguageOfEachCall) {
    // One sink spans both languages, so its two entries are in the order of the calls.
    RecordingMessageSink sink;
    {
        ScopedLanguage ja("ja");
        ShowErrorMessage(ERR_NOT_DATA_FILE);
    }
    {
        ScopedLanguage en("en");
        ShowErrorMessage(ERR_NOT_DATA_FILE);
    }
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[0].text, "Plorixファイルではありません");
    EXPECT_EQ(sink.messages()[1].text, "Not a Plorix file");
}

class MessageFormTest : public ::testing::Test {
  protected:
    // The form is the error window, as the main frame installs it.
    void SetUp() override {
        // The callback holds this fixture's this pointer, so it must not stay installed beyond the
        // test. The former window is kept for TearDown to restore.
        previous_ = SetErrorWindow([this](const QString& text) { form->ShowText(text); });
    }
    void TearDown() override {
        SetErrorWindow(std::move(previous_));
        ClearModalAnswers();
    }
    // Built with the fixture, before a test chooses its language, so the text on the form has to
    // come with each message.
    std::unique_ptr<TfrmMessage> form = std::make_unique<TfrmMessage>();
    ErrorWindow previous_;
};

TEST_F(MessageFormTest, IsTheRedFormWithItsNames) {
    EXPECT_EQ(form->objectName(), "frmMessage");
    EXPECT_EQ(form->windowTitle(), "Message");
    EXPECT_EQ(form->stMsg1->objectName(), "stMsg1");
    EXPECT_EQ(form->bbOK->objectName(), "bbOK");
    EXPECT_EQ(form->bbOK->text(), "OK");
    form->show();
    const QImage picture = form->grab().toImage();
    // A pixel near the lower left corner, which is expected to show the form's background and not
    // the label or the button.
    EXPECT_EQ(picture.pixelColor(4, picture.height() - 4), QColor(Qt::red));
    form->hide();
}

// The form shows the text; Enter, Esc and the button each close it.
TEST_F(MessageFormTest, ShowsTheTextAndClosesOnEnterEscOrOK) {
    struct Case {
        const char* how;
        ModalAnswer close;
    };
    const Case cases[] = {
        {"Enter", PressKey(Qt::Key_Return)},
        {"Esc", PressKey(Qt::Key_Escape)},
        {"OK", ClickButton("bbOK")},
    };
    ScopedLanguage en("en");
    for (const Case& c : cases) {
        QString shown;
        bool wasModal = false;
        // The results go into outer variables and are checked after the call: if the form never
        // opened, wasModal stays false and the test fails instead of passing unnoticed.
        AnswerNextModal([&, close = c.close](QWidget* modal) {
            wasModal = modal == form.get();
            shown = form->stMsg1->text();
            close(modal);
        });
        // Returns after the answer has closed the form, so the checks below see the state after
        // closing.
        ShowErrorMessage(ERR_DUPLICATED_ID);
        EXPECT_TRUE(wasModal) << c.how;
        EXPECT_EQ(shown, "Duplicated ID") << c.how;
        EXPECT_FALSE(form->isVisible()) << c.how;
        EXPECT_EQ(PendingModalAnswers(), 0) << c.how;
    }
    // The form keeps the last text until the next message.
    EXPECT_EQ(form->stMsg1->text(), "Duplicated ID");
}

// Every text fits inside the message's place, the long Japanese line broken.
TEST_F(MessageFormTest, EveryTextFitsInTheMessagePlace) {
    for (const Expected& e : kTexts) {
        ScopedLanguage language(e.language);
        AnswerNextModal([&](QWidget* modal) {
            SaveScreenshot(modal, QString("frmMessage-%1-%2").arg(e.code, 0, 16).arg(e.language));
            EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
            PressKey(Qt::Key_Return)(modal);
        });
        ShowErrorMessage(e.code);
        QLabel* label = form->stMsg1;
        // The rectangle has the label's width and far more height than any text needs, so the
        // result tells how high the wrapped text really is. The width can still come out too large
        // when a word cannot be broken.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 10000), int(label->alignment()) | Qt::TextWordWrap,
            label->text());
        EXPECT_LE(needed.width(), label->width()) << std::hex << e.code << e.language;
        EXPECT_LE(needed.height(), label->height()) << std::hex << e.code << e.language;
    }
}

// The lines as the label draws its text: every paragraph wrapped at the label's width.
QList<QTextLine> DrawnLines(const QLabel* label, QTextLayout& layout, const QString& paragraph) {
    layout.setText(paragraph);
    layout.setFont(label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine(), since it decides how much text this
        // line takes and so where the next one starts.
        line.setLineWidth(label->contentsRect().width());
        lines << line;
    }
    layout.endLayout();
    return lines;
}

// A Japanese line never starts with a closing mark, a small kana or the long-vowel mark; a
// broken paragraph leaves no short rest alone on its last line ("…しれませ / ん。"), and every
// line lies inside the message's place.
TEST_F(MessageFormTest, LinesBreakByTheLanguagesRulesIntoEvenLines) {
    const QString noStart =
        QString::fromUtf8("、。，．！？」』）】ーぁぃぅぇぉっゃゅょァィゥェォッャュョ");
    for (const Expected& e : kTexts) {
        ScopedLanguage language(e.language);
        AnswerNextModal(PressKey(Qt::Key_Return));
        ShowErrorMessage(e.code);
        const QLabel* label = form->stMsg1;
        const QString where = QString("%1 %2").arg(e.code, 0, 16).arg(e.language);
        int height = 0;
        for (const QString& paragraph : label->text().split('\n')) {
            // Declared outside the calls that use it so that it outlives the lines below.
            QTextLayout layout;
            const QList<QTextLine> lines = DrawnLines(label, layout, paragraph);
            // The widest line has to be known before any line can be judged, hence two passes over
            // the lines.
            qreal widest = 0;
            for (const QTextLine& line : lines) widest = std::max(widest, line.naturalTextWidth());
            for (const QTextLine& line : lines) {
                const QString text = paragraph.mid(line.textStart(), line.textLength());
                EXPECT_LE(line.naturalTextWidth(), label->contentsRect().width())
                    << where.toStdString() << ": " << text.toStdString();
                EXPECT_FALSE(noStart.contains(text.front()))
                    << where.toStdString() << " starts a line with " << text.toStdString();
                // A line must be at least half as wide as the widest of its paragraph: beside one
                // of 200 pixels, 100 passes and 99 fails. A paragraph of one line is compared with
                // itself and passes.
                EXPECT_GE(line.naturalTextWidth() * 2, widest)
                    << where.toStdString() << " leaves alone: " << text.toStdString();
                // Rounded up for each line, so a height of 17.2 counts as 18 and the sum never
                // comes out too small.
                height += qCeil(line.height());
            }
        }
        EXPECT_LE(height, label->contentsRect().height()) << where.toStdString();
    }
}

// Without an error window (before the frame has made its form) a standard box shows the error.
TEST(ShowErrorMessage, WithoutTheErrorWindowAStandardBoxShowsIt) {
    // An empty callback removes the window, and the returned one is put back at the end, so that
    // later tests find the setting as it was.
    const ErrorWindow none = SetErrorWindow({});
    ScopedLanguage en("en");
    QString shown;
    AnswerNextModal([&](QWidget* modal) {
        // If another kind of window opens, shown stays empty and the comparison below fails.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
        PressKey(Qt::Key_Escape)(modal);
    });
    ShowErrorMessage(ERR_NO_RESPONSE);
    EXPECT_EQ(shown, "No response from GPS");
    SetErrorWindow(none);
}

}  // namespace
