#include "app/mapwindow/FileFormats.h"

#include <filesystem>
#include <fstream>

#include "CommonLib/PlorixFile.h"
#include "app/ui/FileDialog.h"

namespace mapfile {

namespace {

// The MapServer reader answers 0 whatever it read, so whether it could read its file is asked
// of the file itself.
bool IsReadableFile(const char* path) {
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error)) return false;
    return std::ifstream(path, std::ios::binary).is_open();
}

int ImportPot(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportPot(path, kind);
}
int ImportMapServer(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    d.ImportMapServer(path, kind);
    return IsReadableFile(path) ? 1 : 0;
}
int ImportProAtlas(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportProAtlas(path, kind);
}
int ImportText(PlorixFile& d, const char* path, int kind, const ImportOptions& o) {
    return d.ImportText(path, kind, o.textCoordinateFormat);
}
int ImportIgc(PlorixFile& d, const char* path, int kind, const ImportOptions&) {
    return d.ImportIgc(path, kind);
}

int ExportPot(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportPot(path, kind, o.datumName.c_str(), o.secondDatumName.c_str(), o.dA, o.dF, o.dX,
                       o.dY, o.dZ);
}
int ExportPcx5(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
    return d.ExportPcx5(path, kind, o.datumIndex, o.datumName.c_str(), o.secondDatumName.c_str(),
                        o.dA, o.dF, o.dX, o.dY, o.dZ);
}
int ExportMapServer(PlorixFile& d, const char* path, int kind, const ExportOptions& o) {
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

// In the Import dialog's order.
constexpr ImportFormat kImportFormats[] = {
    {"POT", ImportPot},
    {"MapServer script", ImportMapServer},
    {"Pro Atlas", ImportProAtlas},
    {"text", ImportText},
    {"IGC", ImportIgc},
};

// In the Export dialog's order, the same for every kind.
constexpr ExportFormat kExportFormats[] = {
    {"POT", {".pot", ".pot", ".pot"}, ExportPot},
    {"PCX5", {".trk", ".wpt", ".rte"}, ExportPcx5},
    {"MapServer script", {".mps", ".mps", ".mps"}, ExportMapServer},
    // Routes have no Pro Atlas form: a name without an extension gets ".txt", then the export
    // fails.
    {"Pro Atlas", {".log", ".csv", ".txt"}, ExportProAtlas},
    {"text", {".txt", ".txt", ".txt"}, ExportText},
    {"IGC", {".igc", ".igc", ".igc"}, ExportIgc},
    {"KML", {".kml", ".kml", ".kml"}, ExportKml},
};

}  // namespace

QString ImportFilter(int kind) {
    const char* proAtlas =
        kind == kTrack ? "Pro Atlas file (*.log)|*.log|" : "Pro Atlas file (*.csv)|*.csv|";
    return QString("POT file (*.pot)|*.pot|MapServerScript(*.mps)|*.mps|") + proAtlas +
           "Text file (*.txt)|*.txt|IGC file (*.igc)|*.igc|All files|*.*|";
}

QString ExportFilter(int kind) {
    const char* pcx5 = kind == kTrack      ? "PCX5 file (*.trk)|*.trk|"
                       : kind == kWaypoint ? "PCX5 file (*.wpt)|*.wpt|"
                                           : "PCX5 file (*.rte)|*.rte|";
    const char* proAtlas =
        kind == kTrack ? "Pro Atlas file (*.log)|*.log|" : "Pro Atlas file (*.csv)|*.csv|";
    return QString("POT file (*.pot)|*.pot|") + pcx5 + "MapServerScript(*.mps)|*.mps|" + proAtlas +
           "Text file (*.txt)|*.txt|IGC file (*.igc)|*.igc|KML file (*.kml)|*.kml|";
}

const ImportFormat* ImportFormatAt(int filterIndex) {
    if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kImportFormats)))
        return nullptr;
    return &kImportFormats[filterIndex - 1];
}

const ExportFormat* ExportFormatAt(int filterIndex) {
    if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kExportFormats)))
        return nullptr;
    return &kExportFormats[filterIndex - 1];
}

QString WithDefaultExtension(const QString& path, std::string_view extension) {
    const QString name = NameOfPath(path);
    if (name.size() >= 5 && name[name.size() - 4] == '.') return path;
    return path + QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

QString BaseNameOf(const QString& path) {
    const QString name = NameOfPath(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

}  // namespace mapfile
