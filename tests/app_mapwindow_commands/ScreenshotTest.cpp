// The waypoint input dialogs as Ctrl+click opens them, and a map window with its altitude bar
// after a few inputs, in both languages. The pictures are saved when PLORIX_SCREENSHOT_DIR is
// set.
#include <QAction>
#include <QLabel>

#include "CommandsFixture.h"
#include "app/dialogs/InpWaypointUTM.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

// Runs one scenario per row: load a map, add two waypoints by Ctrl+click, open the altitude bar,
// and take a picture of the first dialog and of the window. Both are also searched for faulty
// captions, so the test can fail even when no pictures are saved. The first dialog is worked by
// key and mouse events from inside the modal callback, the second through AnswerInput.
struct Shot {
    const char* language;
    int coordinateFormat;
    bool forRoute;
    const char* name;
};

class CommandsScreenshotTest : public CommandsTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(CommandsScreenshotTest, InputDialogAndWindow) {
    const Shot& shot = GetParam();
    ScopedLanguage language(shot.language);
    settings().TextCoordinateFormat = shot.coordinateFormat;
    ReopenMap(640, 480, {139.0, 36.0, 140.0, 35.0});
    if (shot.forRoute) {
        const int r = data().AddRoute() - 1;
        data().SetRouteName(r, "ROUTE-00");
        window->FRouteIndex = r;
        window->mnuCreateRoute->setChecked(true);
    }
    QString title;
    // Runs while the CtrlClick below is still waiting on the dialog; pressing OK at its end is
    // what lets that click return.
    AnswerNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        SaveScreenshot(modal, QString("input-%1").arg(shot.name));
        EXPECT_EQ(FaultText(CaptionFaults(modal)), "");
        // The UTM rows go through this cast too, so both dialogs must be of this type.
        auto* dialog = qobject_cast<TfrmInpWaypoint*>(modal);
        QTest::keyClicks(dialog->edtWaypointID, "peak1");
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    CtrlClick({200, 150});
    AnswerInput({.id = "PEAK2"});
    CtrlClick({260, 190});
    window->mnuViewAltBar->trigger();
    QApplication::processEvents();
    SaveScreenshot(window, QString("window-%1").arg(shot.name));
    EXPECT_EQ(FaultText(CaptionFaults(window)), "");

    // The wanted title is the English one in the Japanese rows as well.
    QString want = shot.forRoute ? "Create Route Waypoint" : "Input Waypoint";
    if (shot.coordinateFormat == 4) want += " UTM";
    EXPECT_EQ(title, want);
    EXPECT_EQ(data().waypointCount, 2);
    // Rows without a route compare 2 with 2; the others require both clicks to have reached the
    // route.
    EXPECT_EQ(data().routeCount > 0 ? data().GetRouteWaypointCount(0) : 2, 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandsScreenshotTest,
                         ::testing::Values(Shot{"en", 3, false, "en"},
                                           Shot{"ja", 3, true, "ja_route"},
                                           Shot{"en", 4, true, "en_utm_route"},
                                           Shot{"ja", 4, false, "ja_utm"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
