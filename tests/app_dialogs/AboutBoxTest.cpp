/*
 * Runs the about box as a real modal dialog and checks its captions, icon, version text and
 * results. The fixture gives the box the address of a control wrapper, and SetUp attaches a
 * control to that wrapper. A test first sets the answer with AnswerNextModal and then calls
 * exec(), which blocks until the answer closes the box. Most checks follow exec(), since the
 * closed box still holds its texts and sizes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/dialogs/AboutBox.h"
#include "app/host/ZelnikHost.h"
#include "control/com/ZelnikCtrl.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

class AboutBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CZelnikCtrl* control = CZelnikCtrl::Create();
        // A fatal failure in SetUp also keeps gtest from running the test body, so no test goes on
        // with a wrapper that has no control.
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(zelnik.Attach(control), com::S_OK);
        control->Release();  // the wrapper holds its own reference
    }
    void TearDown() override { ClearModalAnswers(); }

    // Declared before the box, which takes its address: the wrapper is built first and destroyed
    // last.
    TZelnik zelnik;
    TAboutBox box{&zelnik};
};

TEST_F(AboutBoxTest, ShowsTheProgramAndTheControlVersion) {
    AnswerNextModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &box);
        EXPECT_EQ(QApplication::focusWidget(), box.OKButton);
        PressKey(Qt::Key_Return)(modal);
    });
    box.exec();
    EXPECT_EQ(box.objectName(), "AboutBox");
    EXPECT_EQ(box.windowTitle(), "About Plorix2");
    EXPECT_EQ(box.ProductName->text(), "Plorix2");
    EXPECT_EQ(box.Version->text(), "Ver 1.27 2008/09/13");
    EXPECT_EQ(box.lbZelnikVer->text(), "Zelnik Version");
    // The box was constructed before SetUp attached the control, so this number cannot have been
    // read in the constructor.
    EXPECT_EQ(box.stZelnikVer->text(), "00060002");
    EXPECT_FALSE(box.Copyright->text().isEmpty());
    for (const char* name : {"Panel1", "ProgramIcon", "ProductName", "Version", "Copyright",
                             "lbZelnikVer", "stZelnikVer", "OKButton"})
        EXPECT_NE(box.findChild<QWidget*>(name), nullptr) << name;
}

// Enter and a click answer OK (1); Esc and the close box answer Cancel (2).
TEST_F(AboutBoxTest, ClosesWithOKOrCancel) {
    struct Case {
        const char* how;
        ModalAnswer close;
        int result;
    };
    const Case cases[] = {
        {"Enter", PressKey(Qt::Key_Return), TAboutBox::kResultOK},
        {"click", ClickButton("OKButton"), TAboutBox::kResultOK},
        {"Esc", PressKey(Qt::Key_Escape), TAboutBox::kResultCancel},
        {"close box", [](QWidget* modal) { modal->close(); }, TAboutBox::kResultCancel},
    };
    // One box object is run four times, so closing it must also leave it fit to be shown again.
    for (const Case& c : cases) {
        AnswerNextModal(c.close);
        EXPECT_EQ(box.exec(), c.result) << c.how;
        EXPECT_FALSE(box.isVisible()) << c.how;
    }
}

TEST_F(AboutBoxTest, ShowsTheProgramIcon) {
    AnswerNextModal(PressKey(Qt::Key_Return));
    box.exec();
    ASSERT_FALSE(box.ProgramIcon->pixmap().isNull());
    EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(32, 32));
}

TEST(AboutBox, WithoutAControlShowsVersionZero) {
    TAboutBox box(nullptr);
    AnswerNextModal(PressKey(Qt::Key_Escape));
    box.exec();
    EXPECT_EQ(box.stZelnikVer->text(), "00000000");
}

TEST(AboutBox, VersionIsEightUpperCaseHexDigits) {
    struct Case {
        int32_t version;
        const char* text;
    };
    // Short values are padded: 0x60002 has five digits and gets three zeros. -1 appears as its
    // 32-bit pattern, without a sign.
    const Case cases[] = {{0x60002, "00060002"},
                          {0, "00000000"},
                          {0xABCDEF, "00ABCDEF"},
                          {-1, "FFFFFFFF"},
                          {0x7FFFFFFF, "7FFFFFFF"}};
    for (const Case& c : cases) EXPECT_EQ(ZelnikVersionText(c.version), c.text);
}

// The captions are the same in both languages; each is saved for a look when asked.
TEST_F(AboutBoxTest, EveryCaptionFitsItsPlace) {
    for (const char* language : {"en", "ja"}) {
        ScopedLanguage chosen(language);
        AnswerNextModal([&](QWidget* modal) {
            SaveScreenshot(modal, QString("AboutBox-%1").arg(language));
            EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
            PressKey(Qt::Key_Return)(modal);
        });
        box.exec();
        for (QLabel* label :
             {box.ProductName, box.Version, box.Copyright, box.lbZelnikVer, box.stZelnikVer}) {
            // The frame takes room on both sides: a text of 90 pixels in a frame of 1 needs 92.
            const int needed =
                label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth();
            EXPECT_LE(needed, label->width()) << label->objectName().toStdString();
            // geometry() is in the parent's coordinates and rect() in the panel's own, so the two
            // compare only while the labels are direct children of Panel1.
            EXPECT_TRUE(box.Panel1->rect().contains(label->geometry()))
                << label->objectName().toStdString();
        }
    }
}

}  // namespace
