/*
 * Checks the degree and UTM waypoint input dialogs: their captions in Japanese and English, part
 * of the UTM layout, and the result of each way to close them. Captions are compared on dialogs
 * built while a ScopedLanguage is in force. For the closing tests an answer is queued first, since
 * exec() does not return until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/InpWaypoint.h"
#include "app/dialogs/InpWaypointUTM.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/ScopedLanguage.h"

namespace {

struct Labels {
    const char* language;
    const char* texts[8];  // lblWaypointID .. lblDspl, btnCancel
};
// Entry i names the widget whose caption is Labels::texts[i]. Both arrays and the loop bound of 8
// have to change together, in the same order.
const char* const kLabelNames[] = {"lblWaypointID", "lblComment", "lblLatitude", "lblLongitude",
                                   "lblAltitude",   "lblSymbol",  "lblDspl",     "btnCancel"};

// Looks for a label first and then for a button, as btnCancel shares the list with the labels. An
// absent widget yields "(missing)", so the test reports a plain text mismatch instead of
// dereferencing null.
QString TextOf(QWidget* dialog, const char* name) {
    if (auto* label = dialog->findChild<QLabel*>(name)) return label->text();
    if (auto* button = dialog->findChild<QPushButton*>(name)) return button->text();
    return "(missing)";
}

TEST(InpWaypoint, CaptionsInBothLanguages) {
    const Labels cases[] = {
        {"ja",
         {"ウェイポイント名", "コメント", "緯度", "経度", "高度", "アイコン", "表示オプション",
          "ｷｬﾝｾﾙ"}},
        {"en",
         {"Waypoint ID", "Comment", "Latitude", "Longitude", "Altitude", "Icon", "Dspl", "Cancel"}},
    };
    for (const Labels& c : cases) {
        // Declared before the dialog, so the language is set when the captions are made and is
        // still in force when the dialog is destroyed.
        ScopedLanguage language(c.language);
        TfrmInpWaypoint dialog;
        EXPECT_EQ(dialog.objectName(), "frmInpWaypoint");
        EXPECT_EQ(dialog.windowTitle(), "Input Waypoint");
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(TextOf(&dialog, kLabelNames[i]), QString::fromUtf8(c.texts[i]))
                << c.language << i;
        EXPECT_EQ(dialog.btnOK->text(), "OK");
        for (const char* name : {"edtWaypointID", "edtComment", "edtLatitude", "edtLongitude",
                                 "edtAltitude", "edtSymbol", "edtDspl"})
            EXPECT_NE(dialog.findChild<QLineEdit*>(name), nullptr) << name;
    }
}

// Easting and Northing read alike in both languages; the zone is named in the caption language.
TEST(InpWaypoint, UTMDialogKeepsEastingNorthingAndNamesTheZone) {
    for (const char* language : {"ja", "en"}) {
        ScopedLanguage chosen(language);
        TfrmInpWaypointUTM dialog;
        EXPECT_EQ(dialog.windowTitle(), "Input Waypoint UTM");
        // The UTM dialog keeps the names lblLatitude and lblLongitude for the labels that read
        // Easting and Northing.
        EXPECT_EQ(dialog.lblLatitude->text(), "Easting");
        EXPECT_EQ(dialog.lblLongitude->text(), "Northing");
        EXPECT_EQ(dialog.Label1->text(),
                  QString::fromUtf8(std::string(language) == "ja" ? "ゾーン" : "Zone"));
        EXPECT_EQ(dialog.edtZone1->objectName(), "edtZone1");
        EXPECT_EQ(dialog.edtZone2->objectName(), "edtZone2");
        EXPECT_EQ(dialog.height(), 311);
        EXPECT_EQ(dialog.btnOK->y(), 184);
        EXPECT_EQ(dialog.btnCancel->y(), 232);
    }
}

// The user types an ID (in upper case whatever the keys), then OK; or Cancel, Esc, the close
// box.
TEST(InpWaypoint, TypedFieldsAndTheButtons) {
    TfrmInpWaypoint dialog;
    dialog.edtLatitude->setText("35^41'22.20\"");
    // This runs inside the exec() call below; the click on OK is what lets exec() return.
    AnswerNextModal([&](QWidget*) {
        QTest::keyClicks(dialog.edtWaypointID, "camp1");
        QTest::keyClicks(dialog.edtComment, "lake side");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), TfrmInpWaypoint::kResultOK);
    // The keys typed were lower case; the ID field changes them to upper case, while the comment
    // keeps its case.
    EXPECT_EQ(dialog.edtWaypointID->text(), "CAMP1");
    EXPECT_EQ(dialog.edtComment->text(), "lake side");

    const ModalAnswer closes[] = {ClickButton("btnCancel"), PressKey(Qt::Key_Escape),
                                  [](QWidget* modal) { modal->close(); }};
    for (const ModalAnswer& close : closes) {
        // Each way of closing gets a fresh dialog, so no result is left over from the one before.
        TfrmInpWaypointUTM utm;
        AnswerNextModal(close);
        EXPECT_EQ(utm.exec(), TfrmInpWaypoint::kResultCancel);
    }
}

}  // namespace
