// Grid rows as clipboard text and back, the same for every editor grid: cells separated by TAB,
// each row ended by LF, row numbers (the fixed column) never copied. Texts are Shift-JIS bytes;
// ui/ClipboardText.h converts them at the desktop clipboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class StringGrid;

// The most bytes a paste takes from the clipboard.
constexpr size_t kPasteLimit = 32766;

// Rows top..bottom, columns firstCol..the last column: cells joined with TAB, every row ended
// with LF (no CR). Rows outside the grid are left out.
std::string GridRowsText(const StringGrid& grid, int top, int bottom, int firstCol);

// One pasted row per line (split at LF, a CR before the LF dropped), its cells split at TAB, or
// at commas in a line without a TAB (so a copied cell keeps its commas): consecutive separators
// give empty cells, a separator at the end of the line gives none, a double-byte character is
// never split. An empty text gives no row.
std::vector<std::vector<std::string>> SplitPastedRows(std::string_view text);

// At most `limit` bytes of `text`, never ending inside a double-byte character. When the text is
// longer, it ends after the last whole line that fits (the line that would be cut off is left
// out, unless the first line alone is too long); `cut` tells whether anything was left out.
std::string_view ClipPasteText(std::string_view text, size_t limit, bool& cut);

// Writes `rows` into the grid from row `firstRow` on: column 0 the row number, the pieces into
// columns 1, 2 ... (pieces beyond the last column are dropped), every other cell of a written row
// empty. The grid's row count becomes firstRow + rows.size(). Answers that count.
int PasteGridRows(StringGrid& grid, const std::vector<std::vector<std::string>>& rows,
                  int firstRow);
