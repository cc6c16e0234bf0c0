/*
 * Checks how the map window turns route creation on and off and how a route is chosen for it.
 * Every test but the last replaces PickRoute through Pick, calls mnuCreateRouteClick and compares
 * the route count, FRouteIndex, the item's check mark or FModified. The last one answers the
 * window's own dialog instead.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "tests/app_mapwindow_file/FileCommandTest.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

class CreateRouteTest : public FileCommandTest {
  protected:
    // The picker answers `answer`, and the test sees what it was shown.
    void Pick(std::optional<int> answer) {
        // `answer` is captured by value, so a later Pick replaces it whole. The lambda also holds
        // `this`; TearDown destroys the window before the fixture's own members go.
        w().PickRoute = [this, answer](QWidget* owner, const PlorixFile& d) {
            EXPECT_EQ(owner, window_.get());
            // Rebuilt on each call, while asked_ keeps counting, so a test can tell a second
            // question from none.
            shown_.clear();
            for (int r = 0; r < d.routeCount; ++r) shown_.push_back(d.GetRouteName(r, nullptr, 0));
            ++asked_;
            return answer;
        };
    }
    std::vector<std::string> shown_;
    int asked_ = 0;
};

TEST_F(CreateRouteTest, AWindowWithoutRoutesOffersRoute00AndKeepsItOnOk) {
    Pick(0);
    w().mnuCreateRouteClick();
    // The name is there when the picker runs, so the route is added before the question.
    EXPECT_EQ(shown_, std::vector<std::string>{"ROUTE-00"});
    ASSERT_EQ(data().routeCount, 1);
    EXPECT_STREQ(data().GetRouteName(0, nullptr, 0), "ROUTE-00");
    EXPECT_EQ(w().FRouteIndex, 0);
    EXPECT_TRUE(w().mnuCreateRoute->isChecked());
    EXPECT_TRUE(w().FModified);  // a route was added
}

TEST_F(CreateRouteTest, CancelAddsNothingAndLeavesRouteCreationOff) {
    Pick(std::nullopt);
    w().mnuCreateRouteClick();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(data().routeCount, 0);
    EXPECT_EQ(w().FRouteIndex, -1);
    EXPECT_FALSE(w().mnuCreateRoute->isChecked());
    EXPECT_FALSE(w().FModified);

    // With routes there from the start a cancel takes none away: the 0 above is the offered route
    // undone, not a clearing of the list.
    FillSample(data());
    w().mnuCreateRouteClick();
    EXPECT_EQ(data().routeCount, 2);
    EXPECT_FALSE(w().mnuCreateRoute->isChecked());
}

TEST_F(CreateRouteTest, TheChosenRouteTakesTheClicksWhileItLiesInTheRoutes) {
    FillSample(data());
    // With two routes the valid indices are 0 and 1; -1 and 2 lie just outside. FRouteIndex takes
    // those as well, but the item stays unchecked.
    const std::pair<int, bool> cases[] = {{1, true}, {0, true}, {-1, false}, {2, false}};
    for (const auto& [index, checked] : cases) {
        // After {1, true} the item is on, and the next click would switch it off without asking.
        w().mnuCreateRoute->setChecked(false);
        Pick(index);
        w().mnuCreateRouteClick();
        EXPECT_EQ(shown_, (std::vector<std::string>{"ROUTE-01", "ROUTE-02"}));
        EXPECT_EQ(w().FRouteIndex, index);
        EXPECT_EQ(w().mnuCreateRoute->isChecked(), checked) << index;
        EXPECT_EQ(data().routeCount, 2);
        EXPECT_FALSE(w().FModified);
    }
}

TEST_F(CreateRouteTest, WhileOnItSwitchesOffWithoutAsking) {
    FillSample(data());
    Pick(1);
    w().mnuCreateRouteClick();
    ASSERT_TRUE(w().mnuCreateRoute->isChecked());
    w().mnuCreateRouteClick();
    EXPECT_EQ(asked_, 1);
    EXPECT_FALSE(w().mnuCreateRoute->isChecked());
    EXPECT_EQ(w().FRouteIndex, 1);  // kept for the next time
}

TEST_F(CreateRouteTest, WithoutTheMenuItemTheIndexIsStillChosen) {
    FillSample(data());
    w().mnuCreateRoute = nullptr;
    Pick(1);
    w().mnuCreateRouteClick();
    EXPECT_EQ(w().FRouteIndex, 1);
}

// The window's own picker is the route picker: the data's names, OK answers the item chosen,
// Cancel answers none.
TEST_F(CreateRouteTest, TheRouteListAnswersTheChosenRouteOrNothing) {
    FillSample(data());
    for (const char* language : {"en", "ja"}) {
        ScopedLanguage scoped(language);
        // Queued first, because PickRoute does not return until its dialog is closed.
        AnswerNextModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "frmSelRoute");
            EXPECT_EQ(modal->windowTitle(), "Select Route");
            auto* routes = modal->findChild<QComboBox*>("cbSelRoute");
            ASSERT_NE(routes, nullptr);
            ASSERT_EQ(routes->count(), 2);
            EXPECT_EQ(routes->itemText(1), "ROUTE-02");
            EXPECT_EQ(routes->currentIndex(), 0);
            auto* label = modal->findChild<QLabel*>("lblSelRoute");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), language == std::string("en") ? "Select Route" : "ルート選択");
            SaveScreenshot(modal, QString("frmSelRoute-") + language);
            EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
            // Index 1 differs from the preselected 0, so the answer shows that the choice was
            // read.
            routes->setCurrentIndex(1);
            ClickButton("btnOK")(modal);
        });
        EXPECT_EQ(w().PickRoute(&w(), data()), 1);
    }
    AnswerNextModal(ClickButton("btnCancel"));
    EXPECT_EQ(w().PickRoute(&w(), data()), std::nullopt);
    AnswerNextModal(PressKey(Qt::Key_Escape));
    EXPECT_EQ(w().PickRoute(&w(), data()), std::nullopt);
    // Return accepts the preselected item, hence 0 and not nullopt.
    AnswerNextModal(PressKey(Qt::Key_Return));
    EXPECT_EQ(w().PickRoute(&w(), data()), 0);
}

}  // namespace
