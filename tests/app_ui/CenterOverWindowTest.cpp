#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include "app/ui/CenterOverWindow.h"

namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window anywhere on the screen, and a dialog larger than it, as the transfer dialog is over
// a new map window.
TEST(CenterOverWindow, CentresOverTheWindowAndStaysInsideTheScreen) {
    const QRect area = Area();
    struct Case {
        const char* where;
        QPoint windowAt;
        bool centred;  // the centred place lies inside the area
    };
    const Case cases[] = {
        {"middle", area.center() - QPoint(100, 80), true},
        {"left and top edges", area.topLeft(), false},
        {"right and bottom edges", area.bottomRight() - QPoint(199, 159), false},
        {"partly off the left", area.topLeft() + QPoint(-60, 40), false},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(QRect(c.windowAt, QSize(200, 160)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QDialog dialog;
        dialog.resize(437, 165);

        CenterOverWindow(&dialog, &window);

        const QRect outer = dialog.frameGeometry();
        EXPECT_TRUE(area.contains(outer)) << c.where;
        if (c.centred) {
            const QPoint centre = window.mapToGlobal(window.rect().center());
            EXPECT_NEAR(outer.center().x(), centre.x(), 1) << c.where;
            EXPECT_NEAR(outer.center().y(), centre.y(), 1) << c.where;
        }
    }
}

// The transfer dialog over the first map window of a main window at its default size in the
// screen's corner: the map window's centre is mapped through the frame, and the dialog, which
// would start left of the screen, is kept on it.
TEST(CenterOverWindow, AMapWindowInsideTheFrameAtTheScreensCorner) {
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.setGeometry(QRect(Area().topLeft(), QSize(544, 409)));
    auto* window = new QWidget;
    window->resize(311, 221);
    area->addSubWindow(window)->move(0, 0);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QDialog dialog;
    dialog.resize(437, 165);  // wider than twice the map window's distance from the edge

    CenterOverWindow(&dialog, window);

    EXPECT_TRUE(Area().contains(dialog.frameGeometry()));
    EXPECT_EQ(dialog.frameGeometry().left(), Area().left());
}

// A form larger than the screen's area starts at its top-left corner.
TEST(CenterOverWindow, AFormLargerThanTheScreenStartsAtItsCorner) {
    QWidget window;
    window.setGeometry(QRect(Area().center(), QSize(100, 100)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDialog dialog;
    dialog.resize(Area().size() + QSize(200, 100));

    CenterOverWindow(&dialog, &window);

    EXPECT_EQ(dialog.frameGeometry().topLeft(), Area().topLeft());
}

}  // namespace
