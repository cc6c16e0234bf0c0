/*
 * Checks the two modal pickers, a list of waypoints and a combo of routes, through what their Pick
 * calls return. Pick blocks until its dialog closes, so each test first hands AnswerNextModal a
 * function that operates the dialog and then compares the result. SetUp fills the PlorixFile they
 * share with three waypoints and two routes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/SelWaypoint.h"
#include "app/editors/SelRoute.h"
#include "app/ui/SjisText.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

class PickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_.AddWaypoint(3);
        data_.SetWaypoint(0, "ALPHA", "", 0, 0, 0, 0, 0, 0, 0);
        data_.SetWaypoint(1, "BRAVO", "", 0, 0, 0, 0, 0, 0, 0);
        data_.SetWaypoint(2, "\x93\x8c\x8b\x9e", "", 0, 0, 0, 0, 0, 0, 0);
        // The 41-character name checks that the route list shows long names whole.
        for (const char* name : {"FIRST", "A route name of forty-one characters long"}) {
            const int r = data_.AddRoute() - 1;
            data_.SetRouteName(r, name);
        }
    }
    // An answer left by a failed test must not act on a dialog of the next one.
    void TearDown() override { ClearModalAnswers(); }

    PlorixFile data_;
};

ModalAnswer ClickWaypoint(int row) {
    // Captures row by value, because the function runs after ClickWaypoint has returned.
    return [row](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("lbWaypoint");
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
}

TEST_F(PickerTest, WaypointPickerAnswersTheClickedWaypoint) {
    for (int row : {0, 2}) {
        AnswerNextModal([row](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), "Select Waypoint");
            auto* list = modal->findChild<QListWidget*>("lbWaypoint");
            ASSERT_EQ(list->count(), 3);
            // The name stored as bytes in SetUp must appear as readable text.
            EXPECT_EQ(list->item(2)->text(), QString::fromUtf8("東京"));
            SaveScreenshot(modal, "frmSelWaypoint");
            EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
            // Comes last, since the click closes the dialog and the checks above need it open.
            ClickWaypoint(row)(modal);
        });
        EXPECT_EQ(TfrmSelWaypoint::Pick(nullptr, data_), row);
        EXPECT_EQ(PendingModalAnswers(), 0);
    }
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(TfrmSelWaypoint::Pick(nullptr, data_), -1);
    // The keyboard's choice closes it too.
    AnswerNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("lbWaypoint");
        list->setFocus();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(TfrmSelWaypoint::Pick(nullptr, data_), 1);
}

TEST_F(PickerTest, WaypointPickerOfNoWaypointsAnswersNone) {
    PlorixFile empty;
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(TfrmSelWaypoint::Pick(nullptr, empty), -1);
    TfrmSelWaypoint picker;
    picker.LoadWaypoints(&data_);
    picker.LoadWaypoints(nullptr);
    // Loading null empties the waypoint list, whereas the route picker keeps its entries.
    EXPECT_EQ(picker.lbWaypoint->count(), 0);
}

TEST_F(PickerTest, RoutePickerAnswersTheChosenRouteOrNoneOnCancel) {
    AnswerNextModal([](QWidget* modal) {
        auto* combo = modal->findChild<QComboBox*>("cbSelRoute");
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(1), "A route name of forty-one characters long");
        combo->setCurrentIndex(1);
        QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(TfrmSelRoute::Pick(nullptr, data_), 1);
    AnswerNextModal(ClickButton("btnCancel"));
    // Cancel and Escape give no value at all, which differs from the -1 that OK gives when there
    // is no route to choose.
    EXPECT_EQ(TfrmSelRoute::Pick(nullptr, data_), std::nullopt);
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(TfrmSelRoute::Pick(nullptr, data_), std::nullopt);
    AnswerNextModal(PressKey(Qt::Key_Return));
    // The first route is preselected, so Return alone accepts index 0.
    EXPECT_EQ(TfrmSelRoute::Pick(nullptr, data_), 0);
    PlorixFile empty;
    AnswerNextModal(ClickButton("btnOK"));
    EXPECT_EQ(TfrmSelRoute::Pick(nullptr, empty), -1);
}

TEST_F(PickerTest, RoutePickerLoadOfNoDataKeepsTheList) {
    TfrmSelRoute picker;
    picker.LoadRoutes(&data_);
    picker.LoadRoutes(nullptr);
    EXPECT_EQ(picker.cbSelRoute->count(), 2);
}

TEST_F(PickerTest, RoutePickerLabelFollowsTheLanguage) {
    for (const char* language : {"ja", "en"}) {
        ScopedLanguage chosen(language);
        // Created after the language is set and destroyed before it is restored, since locals go
        // in reverse order.
        TfrmSelRoute picker;
        picker.LoadRoutes(&data_);
        EXPECT_EQ(picker.windowTitle(), "Select Route");
        EXPECT_EQ(picker.lblSelRoute->text(),
                  QString::fromUtf8(*language == 'j' ? "ルート選択" : "Select Route"));
        EXPECT_EQ(picker.btnOK->text(), "OK");
        EXPECT_EQ(picker.btnCancel->text(), "Cancel");
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        // The language is part of the name, so the two pictures do not overwrite each other.
        SaveScreenshot(&picker, QStringLiteral("frmSelRoute-%1").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(&picker)), "");
    }
}

}  // namespace
