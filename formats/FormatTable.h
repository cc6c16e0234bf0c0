// The one table of the import and export formats, in the order the map window's Import and
// Export dialogs list them: names, file patterns and default extensions by data kind, the kinds
// each format reads and writes, and the functions that do it. The dialogs build their filters
// from it and call the chosen entry, so the menus and the formats cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PlorixFile;

namespace formats {

// Data kinds as the menus pass them.
inline constexpr int kTrack = 1;
inline constexpr int kWaypoint = 2;
inline constexpr int kRoute = 3;

// A set of data kinds.
constexpr unsigned KindBit(int kind) {
    return kind >= kTrack && kind <= kRoute ? 1u << kind : 0u;
}
inline constexpr unsigned kAllKinds = KindBit(kTrack) | KindBit(kWaypoint) | KindBit(kRoute);

// What an import takes besides the path and the kind (the settings the map window passes).
struct ImportOptions {
    int textCoordinateFormat = 1;  // TextCoordinateFormat: 1-3 degrees, 4 UTM
};

// What an export takes besides the path and the kind: the selected datum as the control gives
// it, and the settings the map window passes.
struct ExportOptions {
    int datumIndex = 120;
    std::string datumName = "WGS 84";
    std::string secondDatumName = "WGS 84";  // the ellipsoid name
    double dA = 0, dF = 0, dX = 0, dY = 0, dZ = 0;
    int textCoordinateFormat = 1;
    // MapServer: the WGS84 flag, the colours (0x00BBGGRR) and the line width of the kind.
    bool wgs84 = false;
    std::vector<int32_t> colours;
    int lineWidth = 1;
    // IGC: the output file's name without folder and extension.
    std::string competitionId;
};

// 1 for success, 0 for failure, as the data object's own import and export operations answer.
using ImportFunction = int (*)(PlorixFile& data, const char* path, int kind,
                               const ImportOptions& options);
using ExportFunction = int (*)(PlorixFile& data, const char* path, int kind,
                               const ExportOptions& options);

struct Format {
    std::string_view name;  // "POT", "PCX5", "MapServer script", "Pro Atlas", "text", ...
    // Per kind (index kind - 1): the dialog's caption and file pattern, and the extension an
    // export adds to a name that has none.
    std::array<std::string_view, 3> caption;
    std::array<std::string_view, 3> pattern;
    std::array<std::string_view, 3> defaultExtension;
    unsigned reads;             // KindBit set of the kinds an import fills
    unsigned writes;            // KindBit set of the kinds an export writes
    ImportFunction import;      // null: the format is only written
    ExportFunction exportFile;  // every format is written
    // The map window shows its export error when this export answers 0.
    bool exportResultShown;

    bool Reads(int kind) const { return (reads & KindBit(kind)) != 0; }
    bool Writes(int kind) const { return (writes & KindBit(kind)) != 0; }
};

// Every format, in the Export dialog's order.
std::span<const Format> Formats();

// The formats of the Import dialog (those with an import), in its order; its filter index i
// (from 1) is entry i - 1. The dialog's last filter, "All files", imports nothing.
std::vector<const Format*> ImportFormats();
// The dialog filters for a kind, "name (*.ext)|*.ext|..." as the dialogs take them.
std::string ImportFilter(int kind);
std::string ExportFilter(int kind);
// The entry of a dialog's filter index (from 1); null for one past the formats.
const Format* ImportFormat(int filterIndex);
const Format* ExportFormat(int filterIndex);

}  // namespace formats
