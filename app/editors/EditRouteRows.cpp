// The route editor's grid rows: a route of the working copy shown as rows, and stored back.
#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditorCells.h"
#include "app/editors/GridClipboard.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ClipboardText.h"
#include "app/ui/FloatText.h"
#include "app/ui/StringGrid.h"

namespace {

// At most this many bytes of an ID or a comment cell are handed on; the record keeps fewer.
constexpr size_t kTextCellBytes = 63;

std::string TextCell(const StringGrid& grid, int col, int row) {
    std::string text = grid.Cells(col, row);
    if (text.size() > kTextCellBytes) text.resize(kTextCellBytes);
    return text;
}

}  // namespace

// Starts at colSum, so the row number in the first column is left alone.
void TfrmEditRoute::EmptyFirstRow() {
    for (int col = colSum; col < kColumnCount; ++col) sgEditRoute->SetCells(col, 1, "");
}

// Rebuilds the whole grid from the working copy. An index outside the routes, such as -1, or a
// missing copy gives one blank row.
void TfrmEditRoute::ShowRoute(int r) {
    // While this is set, sgEditRouteSelectCell() does not open the symbol picker, even if resizing
    // the grid moves the selection.
    filling_ = true;
    const bool exists = FWorkData && r >= 0 && r < FWorkData->routeCount;
    const int n = exists ? FWorkData->GetRouteWaypointCount(r) : 0;
    // Five waypoints need six rows with the header. None or one gives two rows, blanked first, so
    // an empty route shows nothing of the route before it.
    if (n > 1) {
        sgEditRoute->SetRowCount(n + 1);
    } else {
        sgEditRoute->SetRowCount(2);
        EmptyFirstRow();
    }
    for (int row = 1; row < sgEditRoute->RowCount(); ++row)
        sgEditRoute->SetCells(colNo, row, std::to_string(row));
    double lat = 0, lon = 0, alt = 0;
    // The loop relies on the position call failing after the last waypoint; exists comes first, so
    // a missing copy is not touched.
    for (int i = 0; exists && FWorkData->GetRouteWaypointPosition(r, i, &lat, &lon, &alt); ++i) {
        const int row = i + 1;
        char id[128], comment[128];
        FWorkData->GetRouteWaypointID(r, i, id, sizeof id);
        FWorkData->GetRouteWaypointComment(r, i, comment, sizeof comment);
        // The old sum must go here, because ShowRouteDistances() writes from the second waypoint
        // on and leaves the first one blank.
        sgEditRoute->SetCells(colSum, row, "");
        sgEditRoute->SetCells(colID, row, id);
        sgEditRoute->SetCells(colLatitude, row,
                              CoordinateText(lat, settings_.TextCoordinateFormat));
        sgEditRoute->SetCells(colLongitude, row,
                              CoordinateText(lon, settings_.TextCoordinateFormat));
        sgEditRoute->SetCells(colAltitude, row, FloatToStr(alt));
        sgEditRoute->SetCells(colComment, row, comment);
        sgEditRoute->SetCells(colSymbol, row,
                              std::to_string(FWorkData->GetRouteWaypointSmbl(r, i)));
        sgEditRoute->SetCells(colDisplay, row,
                              std::to_string(FWorkData->GetRouteWaypointDspl(r, i)));
        sgEditRoute->SetCells(colDistance, row, FloatToStr(FWorkData->GetRouteWaypointDst(r, i)));
    }
    ShowRouteDistances(r);
    filling_ = false;
}

void TfrmEditRoute::ShowRouteDistances(int r) {
    if (!FWorkData || r < 0 || r >= FWorkData->routeCount) return;
    const int n = FWorkData->GetRouteWaypointCount(r);
    // Waypoint k stands in grid row k + 1. A distance of 12345 m becomes 1234.5, is cut to 1234
    // and is shown as 12.34.
    for (int k = 1; k < n; ++k) {
        // Kilometres from the first waypoint, cut to 10 m steps.
        const double km = std::trunc(FWorkData->CalcRouteDistance(r, 0, k) * 0.1) * 0.01;
        sgEditRoute->SetCells(colSum, k + 1, FloatToStr(km));
    }
}

// The result is true only when the route was deleted. Later routes have then moved down by one, so
// a caller holding an index must adjust it, as cbSelRouteChange() does.
bool TfrmEditRoute::StoreRoute(int r) {
    if (!FWorkData || r < 0 || r >= FWorkData->routeCount) return false;
    // Text still in an open cell editor has to reach the grid before the empty test and the loop
    // read the cells.
    CommitCellEdit(*sgEditRoute);
    if (sgEditRoute->RowCount() == 2 && sgEditRoute->Cells(colID, 1).empty()) {
        // An empty route goes, and its name with it, so names stay matched to routes by position.
        FWorkData->DeleteRoute(r);
        if (r < cbSelRoute->count()) cbSelRoute->removeItem(r);
        // Keeps FCurrentRoute on the same route: after route 1 is deleted, a current route 3
        // becomes 2, while a deleted current route leaves -1.
        if (FCurrentRoute == r)
            FCurrentRoute = -1;
        else if (FCurrentRoute > r)
            --FCurrentRoute;
        return true;
    }
    const int rows = sgEditRoute->RowCount() - 1;
    // The count is set before the rows are written, so that rows added by a paste have a waypoint
    // to be written to.
    FWorkData->SetRouteWaypointCount(r, rows);
    for (int row = 1; row <= rows; ++row) {
        const StringGrid& grid = *sgEditRoute;
        // Grid row 1 goes to waypoint 0. The sum column is not read, as it is calculated from the
        // positions.
        FWorkData->SetRouteWaypoint(
            r, row - 1, TextCell(grid, colID, row).c_str(), TextCell(grid, colComment, row).c_str(),
            CoordinateFromText(grid.Cells(colLatitude, row)),
            CoordinateFromText(grid.Cells(colLongitude, row)),
            NumberFromText(grid.Cells(colAltitude, row)),
            static_cast<float>(NumberFromText(grid.Cells(colDistance, row))),
            static_cast<short>(WholeNumberFromText(grid.Cells(colSymbol, row))),
            static_cast<short>(WholeNumberFromText(grid.Cells(colDisplay, row))));
    }
    return false;
}

void TfrmEditRoute::tbCopyClipboardClick() {
    const int last = sgEditRoute->RowCount() - 1;
    // The copy starts at the sum column, which is why sgEditRoutePaste() finds the ID in the
    // second field of a row.
    SetClipboardText(GridRowsText(*sgEditRoute, 1, last, colSum));
}

void TfrmEditRoute::sgEditRoutePaste() {
    if (!FWorkData || FCurrentRoute < 0) return;
    // As much text as the waypoint editors paste.
    std::string text = ClipboardText();
    if (text.size() > kPasteLimit) text.resize(kPasteLimit);
    const auto rows = SplitGridText(text);
    if (rows.empty()) return;
    // The first target row is at least 1, so the header row is not overwritten.
    const int first = std::max(sgEditRoute->Row(), 1);
    filling_ = true;
    // Four rows pasted from row 3 on fill rows 3 to 6, so the grid needs seven rows. Added rows
    // get their numbers here, since ShowRoute() does not run after a paste.
    const int needed = first + static_cast<int>(rows.size());
    if (needed > sgEditRoute->RowCount()) {
        const int before = sgEditRoute->RowCount();
        sgEditRoute->SetRowCount(needed);
        for (int row = before; row < needed; ++row)
            sgEditRoute->SetCells(colNo, row, std::to_string(row));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        // The copy's first cell is the fixed Sum[km], shown again when the route is.
        for (int col = colID; col < kColumnCount; ++col) {
            // For the ID column the field is 1, which skips the sum in field 0. A row with fewer
            // fields leaves its remaining cells as they were.
            const size_t field = static_cast<size_t>(col - colSum);
            if (field < rows[i].size()) sgEditRoute->SetCells(col, row, rows[i][field]);
        }
    }
    filling_ = false;
}

// Selecting a symbol cell is what opens the picker. The cell may be selected whatever the answer,
// and a negative answer keeps its number.
void TfrmEditRoute::sgEditRouteSelectCell(int col, int row, bool& canSelect) {
    canSelect = true;
    if (filling_ || !FWorkData || col != colSymbol || !PickSymbol) return;
    // The column holds symbol numbers: the picked symbol goes in as its number.
    const int chosen = PickSymbol(this, WholeNumberFromText(sgEditRoute->Cells(colSymbol, row)));
    if (chosen >= 0) sgEditRoute->SetCells(colSymbol, row, std::to_string(chosen));
}
