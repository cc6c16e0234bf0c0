/*
 * Holds one table of file formats and derives from it the filter strings for file dialogs and the
 * format that a chosen filter number means. Small adapters give PlorixFile's differing import and
 * export methods one signature each, so a row can carry plain function pointers. Filter numbers
 * count from 1 and follow table order, but the import list leaves out formats without an importer.
 * A number must therefore go to the look-up that matches the filter it came from.
 */
#include "formats/FormatTable.h"

#include "CommonLib/PlorixFile.h"

namespace formats {

namespace {

constexpr unsigned kTracksAndWaypoints = KindBit(kTrack) | KindBit(kWaypoint);

// The import adapters pass the method's result on unchanged. Options a format does not use stay
// unnamed.
int ImportPot(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportPot(path, kind);
}
int ImportMapServer(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportMapServer(path, kind);
}
int ImportProAtlas(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportProAtlas(path, kind);
}
// The only importer that reads an option.
int ImportText(PlorixFile& d, const char* path, int kind, const ImportOptions& o) {
    return d.ImportText(path, kind, o.textCoordinateFormat);
}
int ImportIgc(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportIgc(path, kind);
}

// The c_str() pointers belong to the options object, which outlives the call.
int ExportPot(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportPot(path, kind, o.datumName.c_str(), o.secondDatumName.c_str(), o.dA, o.dF, o.dX,
                       o.dY, o.dZ);
}
int ExportPcx5(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportPcx5(path, kind, o.datumIndex, o.datumName.c_str(), o.secondDatumName.c_str(),
                        o.dA, o.dF, o.dX, o.dY, o.dZ);
}
// The method takes one flag per kind, so at most one of the three is true here.
int ExportMapServer(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    // An empty colour list is passed as a null pointer with count 0.
    return d.ExportMapServer(path, o.wgs84, kind == kTrack, kind == kWaypoint, kind == kRoute,
                             o.colours.empty() ? nullptr : o.colours.data(),
                             static_cast<int>(o.colours.size()), o.lineWidth);
}
int ExportProAtlas(PlorixFile& d, const char* path, int kind, const ExportOptions&) {
    return d.ExportProAtlas(path, kind);
}
int ExportText(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportText(path, kind, o.textCoordinateFormat);
}
int ExportIgc(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportIgc(path, kind, o.competitionId.c_str(), o.datumName.c_str());
}
int ExportKml(PlorixFile& d, const char* path, int kind, const ExportOptions&) {
    return d.ExportKml(path, kind);
}

// Within a row the three captions, patterns and extensions stand in the order track, waypoint,
// route, which KindIndex relies on. Row order fixes the filter numbers, so a row inserted in the
// middle renumbers those after it. A row without an importer has import kinds 0 and a null
// function.
constexpr Format kFormats[] = {
    {"POT",
     {"POT file (*.pot)", "POT file (*.pot)", "POT file (*.pot)"},
     {"*.pot", "*.pot", "*.pot"},
     {".pot", ".pot", ".pot"},
     kAllKinds,
     kAllKinds,
     ImportPot,
     ExportPot,
     false},
    {"PCX5",
     {"PCX5 file (*.trk)", "PCX5 file (*.wpt)", "PCX5 file (*.rte)"},
     {"*.trk", "*.wpt", "*.rte"},
     {".trk", ".wpt", ".rte"},
     0,
     kAllKinds,
     nullptr,
     ExportPcx5,
     false},
    {"MapServer script",
     {"MapServerScript(*.mps)", "MapServerScript(*.mps)", "MapServerScript(*.mps)"},
     {"*.mps", "*.mps", "*.mps"},
     {".mps", ".mps", ".mps"},
     kAllKinds,
     kAllKinds,
     ImportMapServer,
     ExportMapServer,
     false},
    // Routes have no Pro Atlas form: their export answers 0 after the ".txt" that a name
    // without an extension gets.
    {"Pro Atlas",
     {"Pro Atlas file (*.log)", "Pro Atlas file (*.csv)", "Pro Atlas file (*.csv)"},
     {"*.log", "*.csv", "*.csv"},
     {".log", ".csv", ".txt"},
     kTracksAndWaypoints,
     kTracksAndWaypoints,
     ImportProAtlas,
     ExportProAtlas,
     true},
    // Routes as text leave an empty file.
    {"text",
     {"Text file (*.txt)", "Text file (*.txt)", "Text file (*.txt)"},
     {"*.txt", "*.txt", "*.txt"},
     {".txt", ".txt", ".txt"},
     kTracksAndWaypoints,
     kTracksAndWaypoints,
     ImportText,
     ExportText,
     false},
    {"IGC",
     {"IGC file (*.igc)", "IGC file (*.igc)", "IGC file (*.igc)"},
     {"*.igc", "*.igc", "*.igc"},
     {".igc", ".igc", ".igc"},
     KindBit(kTrack),
     KindBit(kTrack),
     ImportIgc,
     ExportIgc,
     true},
    {"KML",
     {"KML file (*.kml)", "KML file (*.kml)", "KML file (*.kml)"},
     {"*.kml", "*.kml", "*.kml"},
     {".kml", ".kml", ".kml"},
     0,
     kAllKinds,
     nullptr,
     ExportKml,
     true},
};

// Kinds count from 1 and array positions from 0. An unknown kind falls back to the track texts, so
// the arrays are never read out of range.
size_t KindIndex(int kind) {
    return kind >= kTrack && kind <= kRoute ? static_cast<size_t>(kind - 1) : 0;
}

// "POT file (*.pot)|*.pot|".
std::string FilterEntry(const Format& f, int kind) {
    const size_t k = KindIndex(kind);
    // Each part ends in its own bar, so entries can be joined without a separator.
    return std::string(f.caption[k]) + "|" + std::string(f.pattern[k]) + "|";
}

}  // namespace

// A view of the static table, not a copy; it stays valid for the whole run.
std::span<const Format> Formats() {
    return kFormats;
}

// Keeps table order and skips PCX5 and KML, which leaves POT, MapServer script, Pro Atlas, text
// and IGC as 1 to 5.
std::vector<const Format*> ImportFormats() {
    std::vector<const Format*> list;
    for (const Format& f : kFormats)
        if (f.import) list.push_back(&f);
    return list;
}

// The kind changes the texts, not which formats are listed. "All files" comes last, so it does not
// shift the numbers of the formats before it.
std::string ImportFilter(int kind) {
    std::string filter;
    for (const Format* f : ImportFormats()) filter += FilterEntry(*f, kind);
    return filter + "All files|*.*|";
}

// Lists every row, even one that does not export the given kind, so that the numbers match
// ExportFormat.
std::string ExportFilter(int kind) {
    std::string filter;
    for (const Format& f : kFormats) filter += FilterEntry(f, kind);
    return filter;
}

// 2 is MapServer script here but PCX5 in ExportFormat. "All files" is 6 and gives null, so the
// caller has to determine the format in another way.
const Format* ImportFormat(int filterIndex) {
    const std::vector<const Format*> list = ImportFormats();
    if (filterIndex < 1 || static_cast<size_t>(filterIndex) > list.size()) return nullptr;
    // The list is temporary, but its pointers lead into the static table and stay valid after it
    // is gone.
    return list[static_cast<size_t>(filterIndex - 1)];
}

// Indexes the full table directly: 1 to 7 give a format, while 0 and 8 give null.
const Format* ExportFormat(int filterIndex) {
    if (filterIndex < 1 || static_cast<size_t>(filterIndex) > std::size(kFormats)) return nullptr;
    return &kFormats[filterIndex - 1];
}

}  // namespace formats
