// The import and export formats of the map window's File menu, by the filter index of its
// Import and Export dialogs, with the dialogs' type lists and the rules for export file names.
// The window's commands reach the formats only through here.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlorixFile;

namespace mapfile {

// Data kinds as the menus pass them.
inline constexpr int kTrack = 1;
inline constexpr int kWaypoint = 2;
inline constexpr int kRoute = 3;

struct ImportOptions {
    int textCoordinateFormat = 3;  // TextCoordinateFormat: 1-3 degrees, 4 UTM
};

// The selected datum as the control gives it, and the settings an export passes.
struct ExportOptions {
    int datumIndex = 0;
    std::string datumName;        // 8-bit text
    std::string secondDatumName;  // the ellipsoid name
    double dA = 0, dF = 0, dX = 0, dY = 0, dZ = 0;
    int textCoordinateFormat = 3;
    // MapServer: the WGS84 flag, the colours (0x00BBGGRR) and the line width of the kind.
    bool wgs84 = false;
    std::vector<int32_t> colours;
    int lineWidth = 1;
    // IGC: the output file's name without folder and extension, 8-bit text.
    std::string competitionId;
};

// 1 when the file was read (whatever it held), 0 when it could not be.
using ImportFunction = int (*)(PlorixFile& data, const char* path, int kind,
                               const ImportOptions& options);
// 1 when the file was written with everything of the kind, 0 otherwise.
using ExportFunction = int (*)(PlorixFile& data, const char* path, int kind,
                               const ExportOptions& options);

struct ImportFormat {
    std::string_view name;
    ImportFunction import;
};

struct ExportFormat {
    std::string_view name;
    std::array<std::string_view, 3> defaultExtension;  // by kind, with the dot
    ExportFunction exportFile;
};

// The dialogs' type lists, "caption|pattern|..." (the Import list ends with "All files").
QString ImportFilter(int kind);
QString ExportFilter(int kind);
// The format of a filter index (from 1); null for "All files" and any index past the formats.
const ImportFormat* ImportFormatAt(int filterIndex);
const ExportFormat* ExportFormatAt(int filterIndex);

// The path with `extension` appended unless its file name already ends in a three-letter
// extension (at least 5 characters with a full stop fourth from the end). Only the name counts:
// a dot in a folder never passes for the file's extension.
QString WithDefaultExtension(const QString& path, std::string_view extension);
// The file name of a path without folder and extension ("/log/flight1.igc" gives "flight1").
QString BaseNameOf(const QString& path);

}  // namespace mapfile
