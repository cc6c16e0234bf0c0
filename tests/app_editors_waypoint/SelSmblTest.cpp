#include "app/editors/SelSmbl.h"
#include "tests/app_editors_waypoint/EditorFixture.h"

namespace {

class SelSmblTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        TfrmSelSmbl::SetRememberedIndex(0);
    }
};

ModalAnswer OnList(std::function<void(QListWidget*)> act) {
    return [act](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("lbSmblList");
        ASSERT_NE(list, nullptr);
        act(list);
    };
}

TEST_F(SelSmblTest, ListsTheControlsSymbolsInTableOrder) {
    AnswerNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "frmSelSmbl");
        EXPECT_EQ(modal->windowTitle(), "Select Symbol");
        auto* list = modal->findChild<QListWidget*>("lbSmblList");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 126);
        EXPECT_EQ(list->item(0)->text(), "Airport");
        EXPECT_EQ(list->item(125)->text(), "Zoo");
        EXPECT_TRUE(list->selectedItems().isEmpty());
        QTest::keyClick(list, Qt::Key_Escape);
    });
    EXPECT_EQ(PickSymbolName(nullptr, &zelnik), std::nullopt);
}

// The first move of the caret picks at once: Down from the first item picks item 1.
TEST_F(SelSmblTest, KeyDownPicksTheNextItem) {
    AnswerNextModal(OnList([](QListWidget* list) {
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    }));
    EXPECT_EQ(PickSymbolName(nullptr, &zelnik), "amber map buoy");
    EXPECT_EQ(TfrmSelSmbl::RememberedIndex(), 1);
}

// Enter picks the item picked last, in an earlier picker too, which opens scrolled to it.
TEST_F(SelSmblTest, EnterPicksTheSymbolPickedLast) {
    AnswerNextModal(OnList([](QListWidget* list) {
        QListWidgetItem* zoo = list->item(125);
        list->scrollToItem(zoo);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(zoo).center());
    }));
    EXPECT_EQ(PickSymbolName(nullptr, &zelnik), "Zoo");
    AnswerNextModal(OnList([](QListWidget* list) {
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->currentRow(), 125);
        QTest::keyClick(list, Qt::Key_Return);
    }));
    EXPECT_EQ(PickSymbolName(nullptr, &zelnik), "Zoo");
}

TEST_F(SelSmblTest, EnterWithoutAnItemThereCancels) {
    TfrmSelSmbl::SetRememberedIndex(125);
    TZelnik none;  // no control: an empty list
    AnswerNextModal(PressKey(Qt::Key_Return));
    EXPECT_EQ(PickSymbolName(nullptr, &none), std::nullopt);
}

TEST_F(SelSmblTest, RunSymbolPickerAnswersCodes) {
    AnswerNextModal(PressKey(Qt::Key_Return));
    EXPECT_EQ(RunSymbolPicker(nullptr, -1, &zelnik), 16384);  // Airport, item 0
    // The caret starts on the caller's symbol: Enter keeps it, Down takes the next one.
    AnswerNextModal(PressKey(Qt::Key_Return));
    EXPECT_EQ(RunSymbolPicker(nullptr, 8219, &zelnik), 8219);
    AnswerNextModal(OnList([](QListWidget* list) { QTest::keyClick(list, Qt::Key_Up); }));
    EXPECT_EQ(RunSymbolPicker(nullptr, 8219, &zelnik), 35);  // white/red map buoy
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(RunSymbolPicker(nullptr, 18, &zelnik), -1);
}

}  // namespace
