// What the waypoint editor tests share: a real control with a symbol table, a settings object
// in a fresh registry folder, and the user's ways of reaching a grid cell.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditWaypoint.h"
#include "app/host/ZelnikHost.h"
#include "app/settings/VXTOption.h"
#include "app/ui/StringGrid.h"
#include "control/com/ZelnikCtrl.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/TestMapWindowFrame.h"

struct TestWaypoint {
    std::string id;
    double lat = 0;
    double lon = 0;
    double alt = 0;
    std::string comment{};  // may be left out of a case's braces, as the members after it
    short smbl = 18;
    short dspl = 3;
    float dst = 0;
};

inline void AddWaypoints(PlorixFile& data, const std::vector<TestWaypoint>& waypoints) {
    for (const TestWaypoint& w : waypoints) {
        const int i = data.AddWaypoint(1);
        ASSERT_GE(i, 0);
        data.SetWaypoint(i, w.id.c_str(), w.comment.c_str(), w.lat, w.lon, w.alt, 0, w.dst, w.smbl,
                         w.dspl);
    }
}

inline std::string IdOf(const PlorixFile& data, int i) {
    char buf[32];
    data.GetWaypointID(i, buf, sizeof buf);
    return buf;
}

class ControlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        CZelnikCtrl* control = CZelnikCtrl::Create();
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(zelnik.Attach(control), com::S_OK);
        control->Release();
        // GPS III Plus: the 126 symbols of the large table.
        ASSERT_TRUE(zelnik.SetProductID(119));
        ASSERT_EQ(zelnik.GetWaypointSymbolCount(), 126);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { ClearModalAnswers(); }

    TempConfig config;
    TZelnik zelnik;
    VXTOption options;
    // The frame of the map windows the editors show positions on.
    TestMapWindowFrame frame{options, &zelnik};
};

// The centre of cell (col, row) in the grid's viewport.
inline QPoint CellCentre(const StringGrid& grid, int col, int row) {
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

inline void ClickCell(StringGrid& grid, int col, int row,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    grid.scrollTo(grid.model()->index(row - 1, col));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, CellCentre(grid, col, row));
}

// Types `text` into cell (col, row) as a user does with editing on: click, type, Enter.
inline void TypeIntoCell(StringGrid& grid, int col, int row, const QString& text) {
    ClickCell(grid, col, row);
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &grid) << "no cell editor opened";
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

inline void Press(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}
