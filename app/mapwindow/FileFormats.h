// The names of the map window's export files.
#pragma once

#include <QString>
#include <string_view>

namespace mapfile {

// The rules of the window's export file names; the formats themselves are the table of
// formats/FormatTable.h.

// The path with `extension` appended unless its file name already ends in a three-letter
// extension (at least 5 characters with a full stop fourth from the end). Only the name counts:
// a dot in a folder never passes for the file's extension.
QString WithDefaultExtension(const QString& path, std::string_view extension);
// The file name of a path without folder and extension ("/log/flight1.igc" gives "flight1").
QString BaseNameOf(const QString& path);

}  // namespace mapfile
