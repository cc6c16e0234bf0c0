// What the editors' tests share: the user's ways of reaching a grid cell, and the bytes of a data
// object as its native file holds them.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/ui/StringGrid.h"

// Brings the cell into view and answers its centre in the grid's viewport.
inline QPoint CellCentre(StringGrid* grid, int col, int row) {
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

inline void ClickCell(StringGrid* grid, int col, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, CellCentre(grid, col, row));
}

// Double-clicks the cell, replaces its text in the cell editor and leaves it with Enter.
inline void TypeIntoCell(StringGrid* grid, int col, int row, const QString& text) {
    const QPoint at = CellCentre(grid, col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QWidget* editor = grid->indexWidget(grid->model()->index(row - 1, col));
    ASSERT_NE(editor, nullptr) << "no cell editor at " << col << "," << row;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The item view takes an entered text from its editor on the next turn of the event loop.
    QCoreApplication::processEvents();
}

inline std::string FileBytes(const PlorixFile& data, const std::string& path) {
    EXPECT_EQ(data.SaveFile(path.c_str()), 1);
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}
