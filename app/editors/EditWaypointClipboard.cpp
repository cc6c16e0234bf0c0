// Copy and Paste of whole rows as TAB-separated text.
#include <QString>

#include "app/editors/EditWaypoint.h"
#include "app/editors/EditWaypointCells.h"
#include "app/editors/GridClipboard.h"
#include "app/ui/ClipboardText.h"
#include "app/ui/StringGrid.h"
#include "app/ui/UiText.h"

// Only the block's top and bottom count, so a few cells selected in editing mode still copy their
// rows whole.
void TfrmEditWaypoint::tbCopyClick() {
    const GridRect block = sgEditWaypoint->Selection();
    SetClipboardText(GridRowsText(*sgEditWaypoint, block.Top, block.Bottom, 1));
}

void TfrmEditWaypoint::tbPasteClick() {
    const std::string whole = ClipboardText();
    bool cut = false;
    const std::vector<std::vector<std::string>> rows =
        SplitPastedRows(ClipPasteText(whole, kPasteLimit, cut));
    if (rows.empty()) return;
    StringGrid& grid = *sgEditWaypoint;
    int first = grid.RowCount();
    // A last row without an ID is a blank one: the paste takes its place.
    if (first > 1 && grid.Cells(1, first - 1).empty()) --first;
    PasteGridRows(grid, rows, first);
    if (!cut) return;
    static constexpr UiText kCut = {
        "クリップボードのテキストが%1バイトを超えるため、先頭の%2行だけを貼り付けました。",
        "The clipboard text is longer than %1 bytes: only its first %2 row(s) were pasted."};
    ShowEditorWarning(this, TextOf(kCut).arg(kPasteLimit).arg(rows.size()));
}
