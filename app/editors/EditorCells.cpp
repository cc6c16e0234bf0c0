/*
 * Converts coordinates and whole numbers between values and cell text, splits tab-separated text,
 * and closes an open cell editor with its text kept. The functions share no state. A command that
 * reads the grid has to call CommitCellEdit first, because text still being typed is not yet in
 * the cell.
 */
#include "app/editors/EditorCells.h"

#include <QAbstractItemDelegate>
#include <charconv>
#include <cstdio>

#include "CommonLib/AngleUnit.h"
#include "app/ui/StringGrid.h"

std::string CoordinateText(double degrees, int format) {
    char buf[128] = {};
    if (format == 1)
        std::snprintf(buf, sizeof buf, "%10.6f", degrees);
    else if (format == 2)
        AngleUnit(degrees).ToDmString(buf, sizeof buf);
    else
        AngleUnit(degrees).ToDmsString(buf, sizeof buf);
    return buf;
}

double CoordinateFromText(const std::string& text) {
    return AngleUnit(text.c_str(), 0).GetValue();
}

int WholeNumberFromText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" and a number too big for int both give 0, which the caller cannot tell from a typed 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

std::vector<std::vector<std::string>> SplitGridText(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string>& cells = rows.emplace_back();
        for (;;) {
            const size_t tab = line.find('\t');
            // The cell is added before the test for a further TAB, so "a\t" gives "a" and an empty
            // cell, and an empty line gives one empty cell.
            cells.emplace_back(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
    }
    return rows;
}

void CommitCellEdit(StringGrid& grid) {
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    if (!editor) return;
    QAbstractItemDelegate* delegate = grid.itemDelegateForIndex(grid.currentIndex());
    // The signals a delegate sends when the user leaves its editor.
    emit delegate->commitData(editor);
    // Closing comes after the commit because it discards the editor with its text; NoHint keeps
    // the view from opening another cell.
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}
