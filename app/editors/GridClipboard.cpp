/*
 * Turns grid rows into text, and pasted text back into grid rows. The paste functions fit end to
 * end: ClipPasteText shortens the text, SplitPastedRows cuts it into cells, and PasteGridRows
 * replaces everything in the grid from a given row on. The text stays in its double-byte encoding
 * throughout, so shortening goes character by character and not byte by byte.
 */
#include "app/editors/GridClipboard.h"

#include <algorithm>
#include <string>

#include "app/ui/StringGrid.h"
#include "formats/vxstring.h"
#include "platform/CodePage.h"

std::string GridRowsText(const StringGrid& grid, int top, int bottom, int firstCol) {
    std::string text;
    // Row 0 and rows past the end are clamped away; if none remain, the loop does not run and the
    // text is empty.
    top = std::max(top, 1);
    bottom = std::min(bottom, grid.RowCount() - 1);
    for (int row = top; row <= bottom; ++row) {
        for (int col = firstCol; col < grid.ColCount(); ++col) {
            if (col > firstCol) text += '\t';
            text += grid.Cells(col, row);
        }
        text += '\n';
    }
    return text;
}

std::vector<std::vector<std::string>> SplitPastedRows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    // The tokenizer takes a zero-terminated string, which a string_view does not promise, hence
    // the copy.
    const std::string whole(text);
    VXStrToken lines(whole.c_str(), "\n");
    for (const char* line = lines.FirstToken(0); line; line = lines.NextToken(0)) {
        std::string_view piece(line);
        // Text from Windows programs ends its lines with CR LF.
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        const std::string cellsText(piece);
        std::vector<std::string>& cells = rows.emplace_back();
        // A line with a TAB is a grid's own row (or a spreadsheet's), whose cells may hold
        // commas; only a line without any is split at commas.
        const char* separators = cellsText.find('\t') != std::string::npos ? "\t" : "\t,";
        // With these separators "a,b" gives two cells, while "a,b\tc" gives "a,b" and "c".
        VXStrToken splitter(cellsText.c_str(), separators);
        for (const char* cell = splitter.FirstToken(0); cell; cell = splitter.NextToken(0))
            cells.emplace_back(cell);
    }
    return rows;
}

std::string_view ClipPasteText(std::string_view text, size_t limit, bool& cut) {
    cut = text.size() > limit;
    if (!cut) return text;
    size_t end = 0;
    while (end < text.size()) {
        const size_t width = codepage::CharLengthAt(text, end);
        // With limit 4 and one single-byte character before double-byte ones, end goes 0, 1, 3 and
        // stops there, because 5 would pass the limit.
        if (end + width > limit) break;
        end += width;
    }
    const std::string_view kept = text.substr(0, end);
    const size_t lastLineEnd = kept.rfind('\n');
    // Goes back to just after the last LF: "ab\ncd\nef" with limit 7 first keeps "ab\ncd\ne", then
    // answers "ab\ncd\n".
    return lastLineEnd == std::string_view::npos ? kept : kept.substr(0, lastLineEnd + 1);
}

int PasteGridRows(StringGrid& grid, const std::vector<std::vector<std::string>>& rows,
                  int firstRow) {
    firstRow = std::max(firstRow, 1);
    // Dropping the rows from firstRow on first leaves no cell of an earlier use behind.
    grid.SetRowCount(firstRow);
    // Three rows pasted at row 2 fill rows 2 to 4 and make the count 5.
    const int count = firstRow + static_cast<int>(rows.size());
    grid.SetRowCount(count);
    const int lastCol = grid.ColCount() - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        grid.SetCells(0, row, std::to_string(row));
        const std::vector<std::string>& cells = rows[i];
        // lastCol is also the number of columns beside column 0: with 5 columns at most 4 pieces
        // are written, the last into column 4.
        const int pieces = std::min(static_cast<int>(cells.size()), lastCol);
        for (int k = 0; k < pieces; ++k) grid.SetCells(k + 1, row, cells[static_cast<size_t>(k)]);
    }
    return count;
}
