// The position cells: latitude and longitude texts, or UTM zone, band, easting and northing.
#include <QString>
#include <string>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"
#include "app/editors/EditWaypoint.h"
#include "app/editors/EditWaypointCells.h"
#include "app/settings/VXTOption.h"
#include "app/ui/FloatText.h"
#include "app/ui/StringGrid.h"
#include "app/ui/UiText.h"
#include "formats/Utm.h"

namespace {

constexpr int kAngleBuffer = 128;
// What a UTM cell that does not convert stands for (as in the map window's UTM input).
constexpr int16_t kFallbackZone = 54;
// An easting of 500000 lies on the zone's central meridian, for zone 54 at 6 * 54 - 183 = 141
// degrees east.
constexpr double kFallbackEasting = 500000.0;
constexpr double kFallbackNorthing = 5000000.0;
// The new-row template: a real position (45.1 N, 141 E), where the fallbacks point too.
constexpr const char* kTemplateZone = "54";
constexpr const char* kTemplateBand = "T";
constexpr const char* kTemplateEasting = "500000";
constexpr const char* kTemplateNorthing = "5000000";

// Formats other than 1 and 2 give degrees, minutes and seconds, so an unknown setting still yields
// a readable angle.
std::string AngleText(double degrees, int format) {
    if (format == 1) return numtext::Format("%10.6f", degrees);
    char buf[kAngleBuffer];
    if (format == 2)
        AngleUnit(degrees).ToDmString(buf, sizeof buf);
    else
        AngleUnit(degrees).ToDmsString(buf, sizeof buf);
    return buf;
}

double AngleOf(const std::string& text) {
    return AngleUnit(text.c_str(), 0).GetValue();
}

bool ZoneInRange(int zone) {
    return zone >= 1 && zone <= 60;
}

}  // namespace

void TfrmEditWaypoint::WritePosition(int row, double lat, double lon) {
    StringGrid& grid = *sgEditWaypoint;
    if (!columns_.utm) {
        const int format = settings_.TextCoordinateFormat;
        // Format 1 keeps six decimals, so an angle read back from its cell may differ by up to
        // 0.0000005 degrees.
        grid.SetCells(2, row, AngleText(lat, format));
        grid.SetCells(3, row, AngleText(lon, format));
        return;
    }
    short zone = 0;
    char16_t band = 0;
    double northing = 0;
    double easting = 0;
    // A position with no UTM form (a latitude beyond a pole) leaves the cells empty.
    if (!LatLonToUTM(lat, lon, zone, band, northing, easting)) return;
    grid.SetCells(2, row, std::to_string(zone));
    // Band letters are ASCII, so narrowing the UTF-16 unit to one byte loses nothing.
    grid.SetCells(3, row, std::string(1, static_cast<char>(band)));
    grid.SetCells(4, row, numtext::Format("%8.2f", easting));
    grid.SetCells(5, row, numtext::Format("%9.2f", northing));
}

// Degrees cells always answer true; for UTM the answer is the converter's. StoreWaypoints does not
// look at it, and tbApplyClick runs CheckPositions before it ends the editor with OK.
bool TfrmEditWaypoint::ReadPosition(int row, double& lat, double& lon) const {
    const StringGrid& grid = *sgEditWaypoint;
    if (!columns_.utm) {
        lat = AngleOf(grid.Cells(2, row));
        lon = AngleOf(grid.Cells(3, row));
        return true;
    }
    // Only a cell that gives no number becomes 54. A number such as 99 goes through unchanged, for
    // the converter or CheckPositions to judge.
    const int16_t zone = CellShort(grid.Cells(2, row)).value_or(kFallbackZone);
    const std::string band = grid.Cells(3, row);
    // Each cell falls back on its own: an unreadable easting becomes 500000 while a typed northing
    // is kept.
    const double easting = ParseNumber(grid.Cells(4, row)).value_or(kFallbackEasting);
    const double northing = ParseNumber(grid.Cells(5, row)).value_or(kFallbackNorthing);
    // The first byte alone counts. Going through unsigned char keeps a byte of 0x80 or more from
    // turning negative, and an empty cell gives 0.
    const short letter = band.empty() ? 0 : static_cast<unsigned char>(band.front());
    // Northing goes before easting here, the reverse of the cells. Both are doubles, so the
    // compiler would not notice a swap.
    return UTMToLatLon(northing, easting, zone, letter, lat, lon);
}

void TfrmEditWaypoint::WritePositionTemplate(int row) {
    StringGrid& grid = *sgEditWaypoint;
    if (!columns_.utm) {
        grid.SetCells(2, row, "0");
        grid.SetCells(3, row, "0");
        return;
    }
    grid.SetCells(2, row, kTemplateZone);
    grid.SetCells(3, row, kTemplateBand);
    grid.SetCells(4, row, kTemplateEasting);
    grid.SetCells(5, row, kTemplateNorthing);
}

bool TfrmEditWaypoint::CheckPositions() {
    // ReadPosition never fails for degrees, so there is nothing to refuse.
    if (!columns_.utm) return true;
    const StringGrid& grid = *sgEditWaypoint;
    static constexpr UiText kZoneOutOfRange = {"%1行目: ゾーンは1から60の数で入力してください。",
                                               "Row %1: the zone must be a number from 1 to 60."};
    static constexpr UiText kNoPosition = {"%1行目: このUTM座標は緯度経度に変換できません。",
                                           "Row %1: these UTM coordinates give no position."};
    for (int row = 1; row < grid.RowCount(); ++row) {
        // Rows without an ID are not stored, so their coordinates must not hold up Apply.
        if (grid.Cells(1, row).empty()) continue;
        QString problem;
        // Read apart from ReadPosition so that a bad zone gets its own message: "61" is reported
        // as out of range, while "abc" gives no number, skips that test and is tried as zone 54.
        const auto zone = CellShort(grid.Cells(2, row));
        double lat = 0;
        double lon = 0;
        if (zone && !ZoneInRange(*zone)) {
            problem = TextOf(kZoneOutOfRange);
        } else if (!ReadPosition(row, lat, lon)) {
            problem = TextOf(kNoPosition);
        }
        if (problem.isEmpty()) continue;
        // The row is selected before the box opens, so the user sees it behind the warning and
        // stays on it afterwards. Later rows wait for the next Apply.
        sgEditWaypoint->SetRow(row);
        ShowEditorWarning(this, problem.arg(row));
        return false;
    }
    return true;
}
