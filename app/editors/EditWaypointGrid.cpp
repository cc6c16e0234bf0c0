// Loading and storing the table, Apply's checks, Add and Delete.
#include <QString>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "app/editors/EditWaypoint.h"
#include "app/editors/EditWaypointCells.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ErrorMessage.h"
#include "app/ui/FloatText.h"
#include "app/ui/StringGrid.h"
#include "app/ui/UiText.h"

namespace {

constexpr int kTextBuffer = 128;
// What SetWaypoint keeps of an ID: two IDs equal in these bytes become one ID when stored.
constexpr size_t kStoredIdBytes = 22;

}  // namespace

void TfrmEditWaypoint::LoadWaypoints(PositionDisplay window, const PlorixFile* data) {
    window_ = std::move(window);
    StringGrid& grid = *sgEditWaypoint;
    const int n = data ? data->waypointCount : 0;
    // Emptied first, so no cell of an earlier use shows through.
    grid.SetRowCount(1);
    grid.SetRowCount(n > 0 ? n + 1 : 2);
    SymbolNamer symbols(zelnik_);
    if (n <= 0) {
        WriteNewRowTemplate(1, 1);
        return;
    }
    const int p = columns_.altitude;
    for (int i = 0; i < n; ++i) {
        double lat = 0;
        double lon = 0;
        double alt = 0;
        if (!data->GetWaypointPosition(i, &lat, &lon, &alt)) break;
        const int row = i + 1;
        char text[kTextBuffer];
        grid.SetCells(0, row, std::to_string(row));
        grid.SetCells(1, row, data->GetWaypointID(i, text, sizeof text) ? text : "");
        WritePosition(row, lat, lon);
        grid.SetCells(p, row,
                      columns_.utm ? numtext::Format("%-6.0f", alt)
                                   : numtext::Format("%-6d", static_cast<int>(alt)));
        grid.SetCells(p + 1, row, data->GetWaypointComment(i, text, sizeof text) ? text : "");
        grid.SetCells(p + 2, row, symbols.Name(data->GetWaypointSmbl(i)));
        grid.SetCells(p + 3, row, std::to_string(data->GetWaypointDspl(i)));
        grid.SetCells(p + 4, row, FloatToStr(data->GetWaypointDst(i)));
    }
}

void TfrmEditWaypoint::StoreWaypoints(PlorixFile* data) const {
    if (!data) return;
    const StringGrid& grid = *sgEditWaypoint;
    int count = 0;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cells(1, row).empty()) ++count;
    if (!data->SetWaypointCount(count)) return;
    SymbolNamer symbols(zelnik_);
    const int p = columns_.altitude;
    int k = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const std::string id = grid.Cells(1, row);
        if (id.empty()) continue;
        double lat = 0;
        double lon = 0;
        ReadPosition(row, lat, lon);
        const double alt = NumberFromText(grid.Cells(p, row));
        const std::string comment = grid.Cells(p + 1, row);
        const int16_t symbol = symbols.Code(grid.Cells(p + 2, row));
        const int16_t dspl = CellShort(grid.Cells(p + 3, row)).value_or(0);
        const auto distance = static_cast<float>(NumberFromText(grid.Cells(p + 4, row)));
        data->SetWaypoint(k++, id.c_str(), comment.c_str(), lat, lon, alt, 0, distance, symbol,
                          dspl);
    }
}

void TfrmEditWaypoint::tbApplyClick() {
    if (!CheckDuplicateIDs() || !CheckPositions()) return;
    ReportRowsWithoutID();
    done(kResultOK);
}

bool TfrmEditWaypoint::CheckDuplicateIDs() {
    // The first pair in row order: the earliest row whose ID comes again, and the next row
    // with that ID, which is the one selected. Empty IDs are not stored, so they never clash.
    const StringGrid& grid = *sgEditWaypoint;
    std::unordered_map<std::string, int> firstRow;
    int bestFirst = 0;
    int bestSecond = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        std::string id = grid.Cells(1, row);
        if (id.empty()) continue;
        id.resize(std::min(id.size(), kStoredIdBytes));
        const auto [found, fresh] = firstRow.try_emplace(id, row);
        if (fresh) continue;
        // Rows come in order, so the first repeat of the earliest first row wins.
        if (bestFirst == 0 || found->second < bestFirst) {
            bestFirst = found->second;
            bestSecond = row;
        }
    }
    if (bestSecond == 0) return true;
    sgEditWaypoint->SetRow(bestSecond);
    ShowErrorMessage(ERR_DUPLICATED_ID);
    return false;
}

void TfrmEditWaypoint::ReportRowsWithoutID() {
    const StringGrid& grid = *sgEditWaypoint;
    int dropped = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!grid.Cells(1, row).empty()) continue;
        // A row left blank (as Delete leaves the last one) holds nothing to lose.
        for (int col = 2; col < grid.ColCount(); ++col) {
            if (!grid.Cells(col, row).empty()) {
                ++dropped;
                break;
            }
        }
    }
    if (dropped == 0) return;
    static constexpr UiText kDropped = {"IDのない%1行のウェイポイントは保存されません。",
                                        "%1 waypoint row(s) without an ID are not stored."};
    ShowEditorWarning(this, TextOf(kDropped).arg(dropped));
}

void TfrmEditWaypoint::WriteNewRowTemplate(int row, int idNumber) {
    StringGrid& grid = *sgEditWaypoint;
    SymbolNamer symbols(zelnik_);
    const int p = columns_.altitude;
    grid.SetCells(0, row, std::to_string(row));
    grid.SetCells(1, row, "WPT" + std::to_string(idNumber));
    WritePositionTemplate(row);
    grid.SetCells(p, row, "0");
    grid.SetCells(p + 1, row, "0");
    grid.SetCells(p + 2, row, symbols.Name(settings_.defaultWaypointSymbol));
    grid.SetCells(p + 3, row, std::to_string(settings_.defaultWaypointDspl));
    grid.SetCells(p + 4, row, "0");
}

void TfrmEditWaypoint::tbAddClick() {
    StringGrid& grid = *sgEditWaypoint;
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    // The UTM editor has always numbered its new IDs one past the row.
    WriteNewRowTemplate(row, columns_.utm ? row + 1 : row);
    grid.SetRow(row);
}

void TfrmEditWaypoint::tbDeleteClick() {
    StringGrid& grid = *sgEditWaypoint;
    const GridRect block = grid.Selection();
    const int rows = grid.RowCount();
    if (block.Top < 1 || block.Top >= rows) return;
    const int bottom = std::min(block.Bottom, rows - 1);
    const int height = bottom - block.Top + 1;
    const int cols = grid.ColCount();
    // Column 0 keeps the numbers of the positions.
    for (int row = bottom + 1; row < rows; ++row)
        for (int col = 1; col < cols; ++col) grid.SetCells(col, row - height, grid.Cells(col, row));
    const int left = rows - height;
    if (left < 2) {
        grid.SetRowCount(1);
        grid.SetRowCount(2);
        grid.SetCells(0, 1, "1");
        return;
    }
    grid.SetRowCount(left);
    grid.SetSelection({1, std::min(block.Top, left - 1), cols - 1, std::min(block.Top, left - 1)});
}
