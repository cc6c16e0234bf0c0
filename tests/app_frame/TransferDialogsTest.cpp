// The two small dialogs of the receiver identification: the model description and the model
// choice for a receiver the control does not know.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/transfer/ModelID.h"
#include "app/transfer/SelPID.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

// Opens the two dialogs modally and drives them as a user would, by key or by click. Because
// exec() does not return while a dialog is open, each test first hands AnswerNextModal what is to
// be done to it, and only then calls exec(). The answer checks and operates the open dialog, and
// its last step closes it. The result code and the chosen product id are read after exec() has
// returned, from the dialog object, which is still alive on the stack.
TEST(TfrmModelID, ShowsItsTextsAndClosesWithOKOrEsc) {
    struct Case {
        const char* how;
        ModalAnswer close;
        int result;
    };
    // The ways to close differ in the result: Enter and the click both give kResultOK, Esc gives
    // kResultCancel.
    const Case cases[] = {
        {"Enter", PressKey(Qt::Key_Return), TfrmModelID::kResultOK},
        {"click", ClickButton("btnOK"), TfrmModelID::kResultOK},
        {"Esc", PressKey(Qt::Key_Escape), TfrmModelID::kResultCancel},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no focus or result is carried over from the case before.
        TfrmModelID dialog;
        EXPECT_EQ(dialog.objectName(), "frmModelID");
        EXPECT_EQ(dialog.windowTitle(), "GPS Model Description");
        EXPECT_EQ(dialog.size(), QSize(432, 125));
        EXPECT_EQ(dialog.Label1->text(), "Model ID");
        EXPECT_EQ(dialog.Label2->text(), "Version");
        EXPECT_EQ(dialog.Label3->text(), "Description");
        for (const char* name :
             {"Label1", "Label2", "Label3", "stModelID", "stVersion", "stDescription", "btnOK"})
            EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
        dialog.stModelID->setText("130");
        dialog.stVersion->setText("2.5");
        dialog.stDescription->setText("eTrex Software Version 2.50");
        AnswerNextModal([&](QWidget* modal) {
            // The Enter case depends on this: the key closes the dialog with OK because btnOK has
            // the focus when it opens.
            EXPECT_EQ(QApplication::focusWidget(), dialog.btnOK);
            SaveScreenshot(modal, "frmModelID");
            EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
            c.close(modal);
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.how;
    }
}

TEST(TfrmSelPID, EachModelGivesItsProductId) {
    struct Case {
        const char* button;
        const char* caption;
        int32_t id;
    };
    const Case cases[] = {
        {"rbGPS38", "GPS38", 41},  {"rbGPS12", "GPS12", 87},  {"rbGPS3", "GPS3", 72},
        {"rbeTrex", "eTrex", 130}, {"rbGPS76", "GPS76", 173}, {"rbGPSmap60Cx", "GPSmap60Cx", 292},
    };
    // The first case expects 41, which is also the id before any click, so it is the other five
    // that show the click changing the choice.
    for (const Case& c : cases) {
        TfrmSelPID dialog;
        auto* button = dialog.findChild<QRadioButton*>(c.button);
        // An assertion, not an expectation: the pointer is used in the next lines and in the
        // answer below.
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->text(), c.caption);
        AnswerNextModal([&](QWidget* modal) {
            // Clicks 8 pixels from the left edge, on the round mark. A radio button reacts only on
            // its mark and caption, so the centre of a wide one could miss.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            ClickButton("btnOK")(modal);
        });
        EXPECT_EQ(dialog.exec(), TfrmSelPID::kResultOK);
        EXPECT_EQ(dialog.SelectedProductID(), c.id) << c.button;
    }
}

TEST(TfrmSelPID, StartsOnTheFirstModelAndCancelsWithButtonOrEsc) {
    TfrmSelPID dialog;
    EXPECT_EQ(dialog.objectName(), "frmSelPID");
    EXPECT_EQ(dialog.windowTitle(), "Select Product ID");
    EXPECT_EQ(dialog.size(), QSize(284, 242));
    EXPECT_EQ(dialog.Label1->text(), "This GPS receiver is not supported.");
    EXPECT_EQ(dialog.Label2->text(), "Please Select.");
    EXPECT_EQ(dialog.btnOK->text(), "OK");
    EXPECT_EQ(dialog.btnCancel->text(), "Cancel");
    EXPECT_TRUE(dialog.rbGPS38->isChecked());
    EXPECT_EQ(dialog.SelectedProductID(), 41);
    AnswerNextModal([](QWidget* modal) {
        SaveScreenshot(modal, "frmSelPID");
        EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
        ClickButton("btnCancel")(modal);
    });
    EXPECT_EQ(dialog.exec(), TfrmSelPID::kResultCancel);
    // The same dialog is opened a second time, so a cancelled dialog has to be usable again.
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(dialog.exec(), TfrmSelPID::kResultCancel);
    // The radio buttons exclude each other: one is always selected.
    dialog.rbeTrex->setChecked(true);
    EXPECT_FALSE(dialog.rbGPS38->isChecked());
    EXPECT_EQ(dialog.SelectedProductID(), 130);
}
