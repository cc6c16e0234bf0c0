// The map window's file commands: open, save as, new, import, export and create route.
#include <QAction>
#include <QFile>
#include <climits>
#include <cstring>

#include "CommonLib/PlorixFile.h"
#include "app/host/ZelnikHost.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/FileFormats.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ErrorMessage.h"
#include "app/ui/MessageSink.h"
#include "app/ui/SjisText.h"
#include "app/ui/UiText.h"
#include "formats/FormatTable.h"
#include "platform/CodePage.h"

namespace {

// Each command runs a dialog and stops at once if it is cancelled, stores the chosen folder in the
// settings, then reads or writes the window's data. Menu clicks for import and export are matched
// to a table row, whose kind selects the formats, filters and options. Open and import add to the
// data, then refit the view and redraw, in that order. FModified records unsaved changes: open
// judges by record counts, import by a fingerprint taken before and after, and only a successful
// save clears it. The two dialog objects are shared between commands, so each command sets the
// title, filter and name again before showing one.
constexpr UiText kErrorCaption = {"エラー", "Error"};
constexpr UiText kCantSave = {"ファイルを保存できません。", "Can't save the file."};
constexpr UiText kCantImport = {"インポートできません。\nファイルを読み込めませんでした。",
                                "Can't import.\nThe file could not be read."};

// One menu item's row. The action is a pointer to member, so a single constant table serves all
// windows. The kind goes to the format functions and, less one, indexes a format's default
// extensions.
struct KindCommand {
    QAction* TMDIChild::*action;
    const char* objectName;
    int kind;
    const char* title;
    const char* fileName;  // the Import dialog's proposed name
};

// Import differs between rows only in these values, so one handler covers the three items. The
// proposed names are patterns, which ProposedExportName later recognises by their wildcard.
constexpr KindCommand kImportCommands[] = {
    {&TMDIChild::mnuImportTrack, "mnuImportTrack", formats::kTrack, "Import Track Data", "*.pot"},
    {&TMDIChild::mnuImportWaypoint, "mnuImportWaypoint", formats::kWaypoint, "Import Waypoint Data",
     "*.pot"},
    {&TMDIChild::mnuImportRoute, "mnuImportRoute", formats::kRoute, "Import Route Data",
     "*.pot;*.mps"},
};

// The file name stays empty here because the export handler proposes one from the file last
// opened.
constexpr KindCommand kExportCommands[] = {
    {&TMDIChild::mnuExportTrack, "mnuExportTrack", formats::kTrack, "Export Track Data", ""},
    {&TMDIChild::mnuExportWaypoint, "mnuExportWaypoint", formats::kWaypoint, "Export Waypoint Data",
     ""},
    {&TMDIChild::mnuExportRoute, "mnuExportRoute", formats::kRoute, "Export Route Data", ""},
};

// The command of the menu item that sent the click: the window's own item, or an item of that
// name (the frame's merged menus carry the same names).
template <size_t N>
const KindCommand* CommandOf(const TMDIChild& window, const QAction* sender,
                             const KindCommand (&commands)[N]) {
    // Without a sender there is no object name to compare, so this test must come before the loop.
    if (!sender) return nullptr;
    for (const KindCommand& c : commands)
        if (sender == window.*c.action || sender->objectName() == QLatin1String(c.objectName))
            return &c;
    // No row matched: both handlers then return before touching a dialog or the data.
    return nullptr;
}

// Folders are kept in the settings as the dialog's path up to its last separator.
std::string FolderSetting(const QString& path) {
    // Settings hold Shift-JIS bytes while the dialogs work with QString; DialogFolder converts the
    // other way.
    return QStringToSjis(FolderOfPath(path));
}
QString DialogFolder(const std::string& setting) {
    return FolderForDialog(SjisToQString(setting));
}

// The path goes on a line of its own below the text, and the parent ties the message to the window
// that failed.
void ShowFailure(QWidget* parent, const UiText& text, const QString& path) {
    Message message;
    message.text = TextOf(text) + "\n" + path;
    message.caption = TextOf(kErrorCaption);
    message.kind = MessageKind::Error;
    message.parent = parent;
    ShowMessage(message);
}

// A fingerprint of every record, so a command can tell whether it changed the data without
// holding a copy of it.
class Fingerprint {
  public:
    void Add(const void* bytes, size_t n) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        // Xor comes before the multiplication, so the result depends on the order of the bytes as
        // well as their values. The unsigned product simply wraps at 64 bits.
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001B3ull;
    }
    // Hashes the value's bytes as they lie in memory, so T must be a plain type without padding,
    // whose bytes could differ between equal values.
    template <typename T>
    void Add(T value) {
        Add(&value, sizeof value);
    }
    // The terminating zero is counted in, so that "ab" followed by "c" differs from "a" followed
    // by "bc". A null text adds nothing.
    void AddText(const char* text) { Add(text, text ? std::strlen(text) + 1 : 0); }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A field left out here can change in an import without the window being marked as modified, so a
// new record field belongs in this walk too. Only values from two runs in the same session are
// compared; nothing stores them.
uint64_t DataFingerprint(const PlorixFile& d) {
    Fingerprint f;
    char text[96];
    double lat = 0, lon = 0, alt = 0;
    f.Add(d.trackCount);
    // The count goes in ahead of the records, so the same points divided differently between
    // tracks give another value.
    for (int t = 0; t < d.trackCount; ++t) {
        f.AddText(d.GetTrackName(t, text, sizeof text));
        f.Add(d.GetTrackDataCount(t));
        f.Add(d.GetTrackSegmentCount(t));
        for (int i = 0; i < d.GetTrackDataCount(t); ++i) {
            d.GetTrackPosition(t, i, &lat, &lon, &alt);
            f.Add(lat), f.Add(lon), f.Add(alt), f.Add(d.GetTrackTime(t, i));
        }
    }
    f.Add(d.waypointCount);
    for (int i = 0; i < d.waypointCount; ++i) {
        f.AddText(d.GetWaypointID(i, text, sizeof text));
        f.AddText(d.GetWaypointComment(i, text, sizeof text));
        d.GetWaypointPosition(i, &lat, &lon, &alt);
        f.Add(lat), f.Add(lon), f.Add(alt), f.Add(d.GetWaypointRad(i)), f.Add(d.GetWaypointDst(i));
        f.Add(d.GetWaypointSmbl(i)), f.Add(d.GetWaypointDspl(i));
    }
    f.Add(d.routeCount);
    for (int r = 0; r < d.routeCount; ++r) {
        f.AddText(d.GetRouteName(r, text, sizeof text));
        f.Add(d.GetRouteWaypointCount(r));
        // Route waypoints carry their own ID, comment and position, and are hashed apart from the
        // waypoint list above.
        for (int i = 0; i < d.GetRouteWaypointCount(r); ++i) {
            f.AddText(d.GetRouteWaypointID(r, i, text, sizeof text));
            f.AddText(d.GetRouteWaypointComment(r, i, text, sizeof text));
            d.GetRouteWaypointPosition(r, i, &lat, &lon, &alt);
            f.Add(lat), f.Add(lon), f.Add(alt), f.Add(d.GetRouteWaypointDst(r, i));
            f.Add(d.GetRouteWaypointSmbl(r, i)), f.Add(d.GetRouteWaypointDspl(r, i));
        }
    }
    return f.Value();
}

std::string Cp932(const std::u16string& text) {
    return codepage::Utf16ToCp932(text);
}

// The datum an export names: the control's selected datum, or without the control the settings'
// datum name alone, unshifted.
void SelectedDatum(formats::ExportOptions& o, const VXTOption& settings, TZelnik* control) {
    // The null test must stand first. On this path the five shift values keep what ExportOptions
    // starts with.
    if (!control || !control->IsCreated()) {
        o.datumIndex = 0;
        o.datumName = settings.DatumName;
        o.secondDatumName.clear();
        return;
    }
    TZelnik& z = *control;
    o.datumIndex = z.GetSelectedDatumNumber();
    // The control gives its names as UTF-16; the options hold them in code page 932.
    o.datumName = Cp932(z.GetEntryDatumName(o.datumIndex));
    o.secondDatumName = Cp932(z.GetEntryDatumName2(o.datumIndex));
    o.dA = z.GetMapDatumDeltaA();
    o.dF = z.GetMapDatumDeltaF();
    o.dX = z.GetMapDatumDeltaX();
    o.dY = z.GetMapDatumDeltaY();
    o.dZ = z.GetMapDatumDeltaZ();
}

formats::ExportOptions ExportOptionsFor(int kind, const QString& path, MapWindowFrame& frame) {
    const VXTOption& settings = frame.Settings();
    formats::ExportOptions o;
    SelectedDatum(o, settings, frame.Control());
    o.textCoordinateFormat = settings.TextCoordinateFormat;
    // An exact comparison with the settings' name, space included; the control's selection plays
    // no part in it.
    o.wgs84 = settings.DatumName == "WGS 84";
    // Waypoints have one colour and a fixed width. Tracks and routes share the whole pen palette
    // and differ only in width.
    if (kind == formats::kWaypoint) {
        o.colours = {settings.WaypointColor};
        o.lineWidth = 1;
    } else {
        o.colours.assign(settings.PenColor.begin(), settings.PenColor.end());
        o.lineWidth = kind == formats::kRoute ? settings.RoutePenWidth : settings.PenWidth;
    }
    o.competitionId = QStringToSjis(mapfile::BaseNameOf(path));
    return o;
}

// The name an export proposes: the file last opened or imported here, without folder and
// extension. A pattern left from a cancelled dialog names no file.
QString ProposedExportName(const QString& opened) {
    if (opened.contains('*') || opened.contains('?')) return {};
    return mapfile::BaseNameOf(opened);
}

}  // namespace

// A loaded map sets the view itself, so it is left alone. Otherwise the bounds follow the data
// range, which is why this runs after reading and before RedrawMap.
void TMDIChild::FitViewToData() {
    if (FMap->HasMap()) return;
    double west = 0, north = 0, east = 0, south = 0, maxAlt = 0, minAlt = 0;
    FData->GetDataRange(&west, &north, &east, &south, &maxAlt, &minAlt);
    FMap->SetBounds(west, north, east, south, true);
    FMap->Clear();
}

void TMDIChild::mnuOpenClick() {
    OpenDialog1.InitialDir = DialogFolder(frame_.Settings().PlorixDataPath);
    OpenDialog1.Title = "Open Plorix Data";
    OpenDialog1.FileName = "*.zub;*px2";
    OpenDialog1.Filter = ParseFileFilters("Plorix file|*.zub|Plorix2 file|*.px2|All files|*.*");
    if (!OpenDialog1.Execute(this)) return;
    const QString path = OpenDialog1.FileName;
    frame_.Settings().SetPlorixDataPath(FolderSetting(path));

    // Reading only appends, so the counts tell what it added.
    const int32_t held = FData->trackCount + FData->waypointCount + FData->routeCount;
    // On failure the title, FModified and the picture stay as they were, though the folder is
    // already remembered. The encoded name is a temporary that lives until the call returns.
    if (!FData->LoadFile(QFile::encodeName(path).constData())) {
        ShowErrorMessage(ERR_NOT_DATA_FILE);
        return;
    }
    setWindowTitle(path);
    // What the window held and what the file added stand together in no file.
    if (held > 0 && FData->trackCount + FData->waypointCount + FData->routeCount > held)
        FModified = true;
    FitViewToData();
    RedrawMap();
}

void TMDIChild::mnuSaveAsClick() {
    SaveDialog1.InitialDir = DialogFolder(frame_.Settings().PlorixDataPath);
    SaveDialog1.Title = "Save Plorix Data";
    SaveDialog1.FileName = "*.px2";
    SaveDialog1.Filter = ParseFileFilters("Plorix2 file|*.px2|Plorix file|*.zub|All files|*.*");
    SaveDialog1.DefaultExt = "px2";
    SaveDialog1.OverwritePrompt = true;
    if (!SaveDialog1.Execute(this)) return;
    const QString path = SaveDialog1.FileName;
    frame_.Settings().SetPlorixDataPath(FolderSetting(path));
    setWindowTitle(path);
    // Every name gets the current native format, an old ".zub" name too. The writer replaces
    // the file only once the whole new one is written.
    if (FData->SaveFile(QFile::encodeName(path).constData()))
        FModified = false;
    else
        ShowFailure(this, kCantSave, path);
}

void TMDIChild::mnuFileNewItemClick() {
    frame_.NewWindow();
}

// Serves the track, waypoint and route items alike; the sender decides which.
void TMDIChild::mnuImportTrackClick(QAction* sender) {
    const KindCommand* command = CommandOf(*this, sender, kImportCommands);
    if (!command) return;
    OpenDialog1.Title = command->title;
    OpenDialog1.FileName = command->fileName;
    OpenDialog1.Filter =
        ParseFileFilters(QString::fromStdString(formats::ImportFilter(command->kind)));
    OpenDialog1.InitialDir = DialogFolder(frame_.Settings().ImportDataPath);
    if (!OpenDialog1.Execute(this)) return;
    const QString path = OpenDialog1.FileName;
    frame_.Settings().SetImportDataPath(FolderSetting(path));
    setWindowTitle(path);

    // Must be taken before the import runs, since the format writes straight into FData.
    const uint64_t before = DataFingerprint(*FData);
    // Stays true when the chosen filter has no format: nothing is read then, and no failure is
    // shown.
    bool read = true;
    if (const formats::Format* format = formats::ImportFormat(OpenDialog1.FilterIndex)) {
        formats::ImportOptions options;
        options.textCoordinateFormat = frame_.Settings().TextCoordinateFormat;
        read = format->import(*FData, QFile::encodeName(path).constData(), command->kind,
                              options) != 0;
    }
    // Compared even after a failed import, because a file may add records before its reading
    // fails. The redraw then shows them before the message appears.
    if (DataFingerprint(*FData) != before) FModified = true;
    FitViewToData();
    RedrawMap();
    if (!read) ShowFailure(this, kCantImport, path);
}

void TMDIChild::mnuExportTrackClick(QAction* sender) {
    const KindCommand* command = CommandOf(*this, sender, kExportCommands);
    if (!command) return;
    SaveDialog1.Title = command->title;
    SaveDialog1.Filter =
        ParseFileFilters(QString::fromStdString(formats::ExportFilter(command->kind)));
    SaveDialog1.InitialDir = DialogFolder(frame_.Settings().ExportDataPath);
    SaveDialog1.OverwritePrompt = true;
    SaveDialog1.FileName = ProposedExportName(OpenDialog1.FileName);
    // Save As leaves "px2" in this shared dialog. The extension here depends on the filter picked,
    // so it is added after the dialog closes.
    SaveDialog1.DefaultExt.clear();
    if (!SaveDialog1.Execute(this)) return;
    frame_.Settings().SetExportDataPath(FolderSetting(SaveDialog1.FileName));
    setWindowTitle(SaveDialog1.FileName);

    const formats::Format* format = formats::ExportFormat(SaveDialog1.FilterIndex);
    if (!format) return;
    // Kinds count from 1 and the array from 0, hence the subtraction.
    const QString path = mapfile::WithDefaultExtension(
        SaveDialog1.FileName, format->defaultExtension[static_cast<size_t>(command->kind - 1)]);
    // The limit applies to encoded bytes, not characters, and PATH_MAX includes the terminating
    // zero, so the size must stay below it. A refused path never reaches the writer and gives the
    // same message as a failed one.
    const QByteArray file = QFile::encodeName(path);
    // A path the system cannot take is refused rather than cut.
    const bool written = file.size() < PATH_MAX &&
                         format->exportFile(*FData, file.constData(), command->kind,
                                            ExportOptionsFor(command->kind, path, frame_)) != 0;
    if (!written) ShowErrorMessage(ERR_CANT_EXPORT);
}

void TMDIChild::mnuCreateRouteClick() {
    // An item already checked is only unchecked: no picker opens and FRouteIndex keeps its value.
    if (mnuCreateRoute && mnuCreateRoute->isChecked()) {
        mnuCreateRoute->setChecked(false);
        return;
    }
    // A window without routes offers one new route; it is kept only when the picker is
    // confirmed.
    const bool added = FData->routeCount == 0 && FData->AddRoute() != 0;
    // Index 0 is the new route, because one is added only when the list was empty.
    if (added) FData->SetRouteName(0, "ROUTE-00");
    // With no picker set the result is empty, which counts as cancelling.
    const std::optional<int> chosen = PickRoute ? PickRoute(this, *FData) : std::nullopt;
    if (!chosen) {
        // Takes back the route offered above, so cancelling leaves the list empty again and
        // FModified untouched.
        if (added) FData->DeleteRoute(FData->routeCount - 1);
        return;
    }
    if (added) FModified = true;
    FRouteIndex = *chosen;
    // The item is checked only for an index that names an existing route.
    if (mnuCreateRoute && FRouteIndex >= 0 && FRouteIndex < FData->routeCount) {
        mnuCreateRoute->setCheckable(true);
        mnuCreateRoute->setChecked(true);
    }
}
