/*
 * Checks the preference dialog against a settings object of its own, with three different times of
 * storing. Colours and the trace mark go into the settings at once, the coordinate format and the
 * speed when the dialog is destroyed, and pen widths and port when the frame applies the answer
 * after OK. That is why many tests put the dialog in an inner scope and read the settings after
 * it. Modal steps are set with AnswerNextModal before the call that opens the window, since that
 * call blocks.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "app/dialogs/Preference.h"
#include "app/settings/VXTOption.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

// A settings object of its own in a fresh registry folder, as the main frame holds one.
class PreferenceDialogTest : public ::testing::Test {
  protected:
    // Created here, when config_ already exists, so the settings are read from the temporary
    // registry folder.
    void SetUp() override { options_ = std::make_unique<VXTOption>(); }
    void TearDown() override {
        ClearModalAnswers();
        // Destroyed while config_ is still in place, so the settings object never outlives its
        // folder.
        options_.reset();
    }

    TempConfig config_;
    std::unique_ptr<VXTOption> options_;
};

// Presses Esc in the control of that name, as a user who never touched the OK button.
ModalAnswer EscapeFrom(const char* objectName) {
    // Captures the pointer and not a copy of the name, so the name must live until the answer
    // runs; string literals do.
    return [objectName](QWidget* modal) {
        QWidget* control = modal->findChild<QWidget*>(objectName);
        ASSERT_NE(control, nullptr) << objectName;
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
    };
}

ModalAnswer ChooseColor(QColor color) {
    return [color](QWidget* modal) {
        // The cast gives null for any other window, so the answer also proves that the colour
        // picker was the one that opened.
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(color);
        dialog->accept();
    };
}

}  // namespace

TEST_F(PreferenceDialogTest, OpensWithTheSettings) {
    TfrmPreference dialog(*options_);
    // Nothing was stored before, so the values expected here are the defaults of a fresh settings
    // object.
    EXPECT_EQ(dialog.cbTraceMark->currentText(), "HANGGLIDER");
    EXPECT_FALSE(dialog.imgTraceMark->pixmap().isNull());
    EXPECT_EQ(dialog.edtTrackPenWidth->text(), "1");
    EXPECT_EQ(dialog.edtRoutePenWidth->text(), "2");
    EXPECT_EQ(dialog.cbCommPort->currentText(), "COM1");
    EXPECT_EQ(dialog.cbMaxBaudrate->currentText(), "115200");
    EXPECT_TRUE(dialog.rbDMS->isChecked());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.pnlSelColor[i]->property("colorRef").toInt(),
                  VXTOption::kDefaultPenColor[i]);
    // The low byte of a colorRef is red and the high one blue, so 0xFF0000 is blue.
    EXPECT_EQ(dialog.pnlWptColor->property("colorRef").toInt(), 0xFF0000);
    // The first name is the dialog's own. findChild() searches below the dialog and not the dialog
    // itself, hence the separate comparison of objectName().
    for (const char* name : {"frmPreference",
                             "btnOK",
                             "gbTraceIcon",
                             "imgTraceMark",
                             "cbTraceMark",
                             "gbColor",
                             "Label1",
                             "Label8",
                             "pnlSelColor0",
                             "pnlSelColor7",
                             "gbPenWidth",
                             "lblTrackPenWidth",
                             "lblRoutePenWidth",
                             "edtTrackPenWidth",
                             "udTrackPenWidth",
                             "edtRoutePenWidth",
                             "udRoutePenWidth",
                             "gbCommPort",
                             "lbCommPort",
                             "cbCommPort",
                             "lbMaxBaudrate",
                             "cbMaxBaudrate",
                             "gbWaypointColor",
                             "pnlWptColor",
                             "gbCoordFmt",
                             "rbDeg",
                             "rbDM",
                             "rbDMS",
                             "rbUTM",
                             "ColorDialog1"})
        EXPECT_TRUE(dialog.objectName() == name || dialog.findChild<QObject*>(name)) << name;
}

TEST_F(PreferenceDialogTest, CaptionsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* colorBox;
        const char* portLabel;
    };
    for (const Case& c :
         {Case{"ja", "トラック／ルート色", "ポート"}, Case{"en", "Line Color", "port"}}) {
        ScopedLanguage language(c.language);
        TfrmPreference dialog(*options_);
        EXPECT_EQ(dialog.gbColor->title(), QString::fromUtf8(c.colorBox)) << c.language;
        EXPECT_EQ(dialog.lbCommPort->text(), QString::fromUtf8(c.portLabel)) << c.language;
        // The dialog is not shown here, so it gets its preferred size by hand before its captions
        // are measured.
        dialog.resize(dialog.sizeHint());
        SaveScreenshot(&dialog, QStringLiteral("frmPreference-%1").arg(c.language));
        EXPECT_EQ(FaultText(CaptionFaults(&dialog)), "");
    }
}

// Each palette number stands under its own colour, nearer to it than to any other, so that it
// reads as that colour's number and no other's.
TEST_F(PreferenceDialogTest, EachPaletteNumberSitsUnderItsOwnColour) {
    TfrmPreference dialog(*options_);
    dialog.show();
    // The positions are final only after the layout has run, so the window must be on the screen
    // before geometry() is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Steps across plus steps down: points 3 and 4 pixels apart count as 7. Numbers and colours
    // are compared in their parents' coordinates, which requires a common parent.
    auto distance = [](QPoint a, QPoint b) { return (a - b).manhattanLength(); };
    for (int i = 0; i < 8; ++i) {
        const QRect number = dialog.Label[i]->geometry();
        const QRect colour = dialog.pnlSelColor[i]->geometry();
        EXPECT_GE(number.top(), colour.bottom()) << i + 1;
        EXPECT_GE(number.center().x(), colour.left()) << i + 1;
        EXPECT_LE(number.center().x(), colour.right()) << i + 1;
        for (int other = 0; other < 8; ++other) {
            if (other == i) continue;
            // Strictly less, so a number standing halfway between two colours fails too.
            EXPECT_LT(distance(number.center(), colour.center()),
                      distance(number.center(), dialog.pnlSelColor[other]->geometry().center()))
                << i + 1 << " is nearer to colour " << other + 1;
        }
    }
}

TEST_F(PreferenceDialogTest, EscFromAnyControlCancels) {
    // A button, a spin box, a combo box and a radio button: each kind has key handling of its own,
    // which must not swallow Esc.
    for (const char* control : {"btnOK", "udTrackPenWidth", "cbCommPort", "rbUTM"}) {
        TfrmPreference dialog(*options_);
        AnswerNextModal(EscapeFrom(control));
        EXPECT_EQ(dialog.exec(), TfrmPreference::kResultCancel) << control;
    }
    TfrmPreference dialog(*options_);
    AnswerNextModal(ClickButton("btnOK"));
    EXPECT_EQ(dialog.exec(), TfrmPreference::kResultOK);
}

TEST_F(PreferenceDialogTest, PenWidthTypedThenEscapedIsNotStored) {
    {
        TfrmPreference dialog(*options_);
        AnswerNextModal([](QWidget* modal) {
            auto* upDown = modal->findChild<QSpinBox*>("udTrackPenWidth");
            upDown->setFocus();
            upDown->selectAll();
            QTest::keyClicks(upDown, "5");
            QTest::keyClick(upDown, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.exec(), TfrmPreference::kResultCancel);
        // The typed 5 had reached the dialog, so the check below does not pass merely because the
        // keys were lost.
        EXPECT_EQ(dialog.edtTrackPenWidth->text(), "5");
    }
    // Read after the dialog is gone: its destructor stores some settings even after Esc, and the
    // pen width must not be among them.
    EXPECT_EQ(options_->PenWidth, 1);
}

TEST_F(PreferenceDialogTest, ColoursAreStoredAtOnce) {
    TfrmPreference dialog(*options_);
    AnswerNextModal(ChooseColor(QColor(255, 0, 0)));
    QTest::mouseClick(dialog.pnlSelColor[2], Qt::LeftButton);
    // QColor takes red first, but in the stored number red is the low byte: (255, 0, 0) becomes
    // 0x0000FF.
    EXPECT_EQ(options_->PenColor[2], 0x0000FF);
    EXPECT_EQ(dialog.pnlSelColor[2]->property("colorRef").toInt(), 0x0000FF);

    AnswerNextModal(ChooseColor(QColor(0, 128, 0)));
    QTest::mouseClick(dialog.pnlWptColor, Qt::LeftButton);
    // Green is the middle byte, and 128 is 0x80.
    EXPECT_EQ(options_->WaypointColor, 0x008000);

    // A cancelled picker changes nothing.
    AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QTest::mouseClick(dialog.pnlSelColor[5], Qt::LeftButton);
    // The panel's colour is stored without waiting for OK, so a cancelled picker has to leave the
    // setting alone by itself.
    EXPECT_EQ(options_->PenColor[5], VXTOption::kDefaultPenColor[5]);
    EXPECT_EQ(PendingModalAnswers(), 0);
}

TEST_F(PreferenceDialogTest, TraceMarkIsStoredAtOnce) {
    TfrmPreference dialog(*options_);
    const QPixmap before = dialog.imgTraceMark->pixmap();
    dialog.cbTraceMark->setFocus();
    QTest::keyClick(dialog.cbTraceMark, Qt::Key_Down);  // HANGGLIDER -> KAYAK
    EXPECT_EQ(options_->TraceMark, "KAYAK");
    // Compared as images because QPixmap offers no comparison of its content.
    EXPECT_NE(dialog.imgTraceMark->pixmap().toImage(), before.toImage());
}

TEST_F(PreferenceDialogTest, CoordinateFormatAndSpeedAreStoredWhenDestroyed) {
    struct Case {
        int stored;
        const char* expectedButton;
        int afterDestroy;
    };
    // There is no button for 7, so the dialog falls back to rbDMS, and destroying it writes 3 over
    // the stored 7 although the user touched nothing.
    for (const Case& c : {Case{1, "rbDeg", 1}, Case{2, "rbDM", 2}, Case{3, "rbDMS", 3},
                          Case{4, "rbUTM", 4}, Case{7, "rbDMS", 3}}) {
        options_->TextCoordinateFormat = c.stored;
        {
            TfrmPreference dialog(*options_);
            EXPECT_TRUE(dialog.findChild<QRadioButton*>(c.expectedButton)->isChecked()) << c.stored;
        }
        // The inner scope has ended, so the destructor has already written the format back.
        EXPECT_EQ(options_->TextCoordinateFormat, c.afterDestroy) << c.stored;
    }
    {
        TfrmPreference dialog(*options_);
        dialog.rbUTM->setChecked(true);
        dialog.cbMaxBaudrate->setCurrentText("38400");
    }
    EXPECT_EQ(options_->TextCoordinateFormat, 4);
    EXPECT_EQ(options_->MaxBaudrate, 38400);
}

TEST_F(PreferenceDialogTest, ASpeedOutsideTheListIsKept) {
    options_->MaxBaudrate = 4800;
    {
        TfrmPreference dialog(*options_);
        // No entry is selected for a speed that is not in the list. The destructor must then skip
        // the speed, or merely opening the dialog would lose the 4800.
        EXPECT_EQ(dialog.cbMaxBaudrate->currentIndex(), -1);
    }
    EXPECT_EQ(options_->MaxBaudrate, 4800);
}

TEST_F(PreferenceDialogTest, TheFrameReadsPenWidthsAndPortAfterOK) {
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmPreference*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->udTrackPenWidth->setValue(5);
        dialog->udRoutePenWidth->setValue(3);
        // The port is stored as its position in the list, counted from 0, and not as the number in
        // its name.
        dialog->cbCommPort->setCurrentIndex(0);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    const PreferenceAnswer answer = RunPreferenceDialog(nullptr, *options_);
    EXPECT_EQ(answer.result, TfrmPreference::kResultOK);
    // The answer carries the values out of the dialog, which is gone by now; this call copies them
    // into the settings and returns true because the result was OK.
    ASSERT_TRUE(ApplyPreferenceAnswer(answer, *options_));
    EXPECT_EQ(options_->PenWidth, 5);
    EXPECT_EQ(options_->RoutePenWidth, 3);
    EXPECT_EQ(options_->CommPort, 0);

    AnswerNextModal(EscapeFrom("cbCommPort"));
    // After Esc the call returns false and leaves the settings as they are, so the 5 from the
    // first round remains.
    EXPECT_FALSE(ApplyPreferenceAnswer(RunPreferenceDialog(nullptr, *options_), *options_));
    EXPECT_EQ(options_->PenWidth, 5);
}
