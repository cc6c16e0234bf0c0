// Both editors, the picker and the input dialogs in both languages, with Japanese names in the
// table; pictures go to $PLORIX_SCREENSHOT_DIR when it is set.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "app/dialogs/InpWaypoint.h"
#include "app/dialogs/InpWaypointUTM.h"
#include "app/editors/SelSmbl.h"
#include "tests/app_editors_waypoint/EditorFixture.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"
#include "tests/support/form/WholeColumns.h"

namespace {

// Adds a three-row table, two rows with Japanese names, to the attached control. Only the editor
// test loads it; the column test builds its own longer table and the dialog test needs none.
class ScreenshotTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // 富士山 (Mt Fuji) / 山頂 (summit), 東京タワー (Tokyo Tower) / 展望台 (deck).
        AddWaypoints(data, {{"\x95\x78\x8E\x6D\x8E\x52", 35.360556, 138.7275, 3776,
                             "\x8E\x52\x92\xB8", 8246, 1, 50},
                            {"\x93\x8C\x8B\x9E\x83\x5E\x83\x8F\x81\x5B", 35.658581, 139.745433, 150,
                             "\x93\x57\x96\x5D\x91\xE4", 8234},
                            {"SYDNEY", -33.8568, 151.2153, 5, "Opera House", 18}});
    }
    PlorixFile data;
};

TEST_F(ScreenshotTest, EditorsInBothLanguages) {
    struct Case {
        const char* language;
        const char* enableEdit;
        const char* applyHint;
    };
    const Case cases[] = {{"ja", "編集可能", "更新"}, {"en", "Enable Editing", "Apply editing"}};
    for (const Case& c : cases) {
        // The language must be chosen before the editors are built, so both are created anew for
        // each case.
        ScopedLanguage language(c.language);
        TfrmEditWaypoint degrees(options, &zelnik);
        TfrmEditWaypointUTM utm(options, &zelnik);
        // The casts give both pointers the base type, which the braced list needs to have a single
        // element type. The same checks then run on either editor.
        for (TfrmEditWaypoint* editor :
             {static_cast<TfrmEditWaypoint*>(&degrees), static_cast<TfrmEditWaypoint*>(&utm)}) {
            editor->LoadWaypoints({}, &data);
            editor->show();
            // Widths and pictures are taken only once the window is exposed, when its layout has
            // been applied.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
            EXPECT_EQ(editor->cbEnableEdit->text(), QString::fromUtf8(c.enableEdit));
            EXPECT_EQ(editor->tbApply->toolTip(), QString::fromUtf8(c.applyHint));
            // The table was filled with raw bytes, so this checks that the grid turns them into
            // the right Unicode text.
            EXPECT_EQ(editor->sgEditWaypoint->CellText(1, 1), QString::fromUtf8("富士山"));
            EXPECT_EQ(editor->sgEditWaypoint->CellText(1, 2), QString::fromUtf8("東京タワー"));
            // The check box shows its whole caption on the tool bar.
            EXPECT_GE(editor->cbEnableEdit->width(), editor->cbEnableEdit->sizeHint().width());
            // The name joins the editor and the language, as in "frmEditWaypointUTM-en", so the
            // pictures do not overwrite each other.
            SaveScreenshot(editor, QString("%1-%2").arg(editor->objectName(), c.language));
            // An empty text means no faults; otherwise the failure message itself lists them.
            EXPECT_EQ(FaultText(CaptionFaults(editor)), "");
        }
    }
}

// With more rows than the window holds, so that the vertical scroll bar takes its room.
TEST_F(ScreenshotTest, EditorsOpenWideEnoughForTheirColumns) {
    PlorixFile many;
    // Gives WPT0 to WPT39, with latitudes from 35.00 to 35.39 and altitudes from 0 to 390, so the
    // cells vary in length.
    for (int i = 0; i < 40; ++i)
        AddWaypoints(many, {{"WPT" + std::to_string(i), 35.0 + i * 0.01, 139.0, 10.0 * i}});
    TfrmEditWaypoint degrees(options, &zelnik);
    TfrmEditWaypointUTM utm(options, &zelnik);
    for (TfrmEditWaypoint* editor :
         {static_cast<TfrmEditWaypoint*>(&degrees), static_cast<TfrmEditWaypoint*>(&utm)}) {
        editor->LoadWaypoints({}, &many);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        // Confirms the premise of the test: without a visible scroll bar the column check below
        // would not cover the narrower viewport.
        EXPECT_TRUE(editor->sgEditWaypoint->verticalScrollBar()->isVisible());
        const QStringList cut = CutColumns(editor->sgEditWaypoint);
        EXPECT_TRUE(cut.isEmpty()) << editor->objectName().toStdString() << "\n" << FaultText(cut);
    }
}

TEST_F(ScreenshotTest, DialogsInBothLanguages) {
    for (const char* language : {"ja", "en"}) {
        ScopedLanguage chosen(language);
        TfrmInpWaypoint input;
        input.edtWaypointID->setText(QString::fromUtf8("富士山"));
        input.edtLatitude->setText(QString::fromUtf8("35°21'38.00\""));
        input.edtLongitude->setText(QString::fromUtf8("138°43'39.00\""));
        // Shown with show() rather than exec(), so the test keeps control and needs no queued
        // answer.
        input.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
        SaveScreenshot(&input, QString("frmInpWaypoint-%1").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(&input)), "");
        TfrmInpWaypointUTM utm;
        // Zone number and band letter go into separate fields.
        utm.edtZone1->setText("54");
        utm.edtZone2->setText("S");
        utm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&utm));
        SaveScreenshot(&utm, QString("frmInpWaypointUTM-%1").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(&utm)), "");
        // Every label shows its whole text.
        for (QWidget* dialog : {static_cast<QWidget*>(&input), static_cast<QWidget*>(&utm)})
            for (QLabel* label : dialog->findChildren<QLabel*>())
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << label->objectName().toStdString();
    }
    // Makes the picker open at item 40 instead of at the top of its list, whatever an earlier test
    // picked.
    TfrmSelSmbl::SetRememberedIndex(40);
    // Runs while PickSymbolName is blocked in its modal loop, so the picture and the caption check
    // must come before the key that closes the picker.
    AnswerNextModal([](QWidget* modal) {
        SaveScreenshot(modal, "frmSelSmbl");
        EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
        // PressKey only builds an answer; calling the result with `modal` sends Escape at once.
        PressKey(Qt::Key_Escape)(modal);
    });
    // Escape picks nothing, which the caller sees as an empty optional.
    EXPECT_EQ(PickSymbolName(nullptr, &zelnik), std::nullopt);
}

}  // namespace
