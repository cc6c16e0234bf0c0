// The map window's view and edit commands and its mouse: panning by dragging, calibration
// points, waypoints entered by Ctrl+click, zoom, reopen and save of the map, the editors, the
// altitude view, replay, altitude bar and live position.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/PlorixFile.h"
#include "app/altitude/AltView.h"
#include "app/dialogs/CalMap.h"
#include "app/dialogs/InpWaypoint.h"
#include "app/dialogs/InpWaypointUTM.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditWaypoint.h"
#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapFiles.h"
#include "app/mapwindow/FileFormats.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ErrorMessage.h"
#include "app/ui/FloatText.h"
#include "app/ui/MessageSink.h"
#include "app/ui/SjisText.h"
#include "app/ui/UiText.h"
#include "formats/Utm.h"

namespace {

// Panning is one state for the whole program: a press in one window and a move in another
// pans the second relative to the first one's press point.
struct PanState {
    bool Dragging = false;
    int DragStartX = 0;
    int DragStartY = 0;
};
PanState pan;

constexpr int kUtmFormat = 4;
// What an input text that is no number stands for.
constexpr int kFallbackSymbol = 18;
constexpr int kFallbackDspl = 3;
constexpr int kFallbackZone = 54;
constexpr double kFallbackEasting = 500000.0;
constexpr double kFallbackNorthing = 5000000.0;
// Appended at the end of the route, whatever its length.
constexpr int kRouteEnd = 99999;
// A waypoint keeps this many bytes of its ID; longer IDs that agree so far are the same ID.
constexpr size_t kStoredIdBytes = 22;

constexpr UiText kErrorCaption = {"エラー", "Error"};
constexpr UiText kWarningCaption = {"警告", "Warning"};
constexpr UiText kNoId = {"IDのないウェイポイントは保存されません。",
                          "A waypoint without an ID is not stored."};
constexpr UiText kBadUtm = {"ゾーン、東距、北距から位置を求められません。",
                            "The zone, easting and northing give no position."};
constexpr UiText kCantOpenMap = {"地図を開けません。", "Can't open the map."};
constexpr UiText kCantSaveMap = {"地図を保存できません。", "Can't save the map."};
constexpr UiText kCantZoomIn = {"地図をこれ以上拡大できません。", "Can't zoom the map in further."};
constexpr UiText kCantZoomOut = {"地図をこれ以上縮小できません。",
                                 "Can't zoom the map out further."};
constexpr UiText kFileOfTheMap = {"このファイルから地図を読み込んでいます。上書きできません。",
                                  "The map is read from this file: it is not overwritten."};

void ShowProblem(QWidget* parent, MessageKind kind, const UiText& text,
                 const QString& detail = {}) {
    Message message;
    message.text = detail.isEmpty() ? TextOf(text) : TextOf(text) + "\n" + detail;
    message.caption = TextOf(kind == MessageKind::Error ? kErrorCaption : kWarningCaption);
    message.kind = kind;
    message.parent = parent;
    ShowMessage(message);
}

// A whole number at the start of the text (leading blanks skipped, the rest ignored) that
// fits `T`; nothing otherwise.
template <typename T>
std::optional<T> LeadingWhole(const QString& text) {
    const std::string bytes = text.trimmed().toStdString();
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+') ++begin;
    T value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin) return std::nullopt;
    return value;
}

double NumberOr(const QString& text, double fallback) {
    return ParseNumber(text.toStdString()).value_or(fallback);
}

QString DmsText(double degrees) {
    char text[128];
    AngleUnit(degrees).ToDmsString(text, sizeof text);
    return SjisToQString(text);
}

double AngleOf(const QLineEdit* edit) {
    return AngleUnit(QStringToSjis(edit->text()).c_str(), 0).GetValue();
}

// A waypoint as the input dialog gives it.
struct WaypointInput {
    std::string id;
    std::string comment;
    double lat = 0;
    double lon = 0;
    double alt = 0;
    short symbol = kFallbackSymbol;
    short dspl = kFallbackDspl;
};

void FillCommon(TfrmInpWaypoint& dialog, const VXTOption& settings) {
    dialog.edtAltitude->setText("0");
    dialog.edtSymbol->setText(QString::number(settings.defaultWaypointSymbol));
    dialog.edtDspl->setText(QString::number(settings.defaultWaypointDspl));
}

void FillDegrees(TfrmInpWaypoint& dialog, double lat, double lon) {
    dialog.edtLatitude->setText(DmsText(lat));
    dialog.edtLongitude->setText(DmsText(lon));
}

void FillUtm(TfrmInpWaypointUTM& dialog, double lat, double lon) {
    short zone = 0;
    char16_t band = 0;
    double northing = 0, easting = 0;
    // Off the earth (a grid may show beyond the poles) the boxes stay empty.
    if (!LatLonToUTM(lat, lon, zone, band, northing, easting)) return;
    dialog.edtZone1->setText(QString::number(zone));
    dialog.edtZone2->setText(QString(QChar(band)));
    dialog.edtLatitude->setText(QString::asprintf("%8.2f", easting));
    dialog.edtLongitude->setText(QString::asprintf("%8.2f", northing));
}

// The texts every input dialog has, read after OK.
WaypointInput ReadCommon(const TfrmInpWaypoint& dialog) {
    WaypointInput in;
    in.id = QStringToSjis(dialog.edtWaypointID->text());
    in.comment = QStringToSjis(dialog.edtComment->text());
    in.alt = NumberOr(dialog.edtAltitude->text(), 0);
    in.symbol = LeadingWhole<short>(dialog.edtSymbol->text()).value_or(kFallbackSymbol);
    in.dspl = LeadingWhole<short>(dialog.edtDspl->text()).value_or(kFallbackDspl);
    return in;
}

// False when the zone, band, easting and northing give no position.
bool ReadUtm(const TfrmInpWaypointUTM& dialog, WaypointInput& in) {
    const double northing = NumberOr(dialog.edtLongitude->text(), kFallbackNorthing);
    const double easting = NumberOr(dialog.edtLatitude->text(), kFallbackEasting);
    const short zone = LeadingWhole<short>(dialog.edtZone1->text()).value_or(kFallbackZone);
    // A band below 'N' is southern: a letter typed in lower case means the same band.
    const QString bandText = dialog.edtZone2->text();
    const short band = bandText.isEmpty() ? 0 : static_cast<short>(bandText[0].toUpper().unicode());
    return UTMToLatLon(northing, easting, zone, band, in.lat, in.lon);
}

bool HasWaypointID(const PlorixFile& data, std::string id) {
    id.resize(std::min(id.size(), kStoredIdBytes));
    char stored[kStoredIdBytes + 2];
    for (int i = 0; i < data.waypointCount; ++i)
        if (id == data.GetWaypointID(i, stored, sizeof stored)) return true;
    return false;
}

// The file name Save Map proposes: the window's name as a bitmap, or for a window with a map the
// map's name with "-drawn", never the map's own picture.
QString ProposedPictureName(const Map& map, const QString& title) {
    QString base = mapfile::BaseNameOf(map.HasMap() ? map.MapFileName() : title);
    if (base.isEmpty() || base.contains('*') || base.contains('?')) return "*.bmp";
    return base + (map.HasMap() ? "-drawn.bmp" : ".bmp");
}

}  // namespace

// ---- Mouse ----

void TMDIChild::MapImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
    if (shift & Qt::ControlModifier) {
        InputWaypoint(x, y);
        return;
    }
    pan = {true, x, y};
    frame_.Forms().calMap->MapPressed(this, x, y);
}

void TMDIChild::MapImageMouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (!pan.Dragging) return;
    QScrollBar* across = scrollArea->horizontalScrollBar();
    QScrollBar* down = scrollArea->verticalScrollBar();
    // The image moves with the scroll position, so the point pressed stays under the cursor.
    across->setValue(pan.DragStartX - x + across->value());
    down->setValue(pan.DragStartY - y + down->value());
}

void TMDIChild::MapImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    pan.Dragging = false;
}

void TMDIChild::InputWaypoint(int x, int y) {
    VXTOption& settings = frame_.Settings();
    const bool utm = settings.TextCoordinateFormat == kUtmFormat;
    const bool forRoute = mnuCreateRoute && mnuCreateRoute->isChecked();
    double lat = 0, lon = 0;
    FMap->ToLatLon(x, y, lat, lon);

    std::unique_ptr<TfrmInpWaypoint> dialog;
    if (utm) {
        auto utmDialog = std::make_unique<TfrmInpWaypointUTM>(this);
        FillUtm(*utmDialog, lat, lon);
        dialog = std::move(utmDialog);
    } else {
        dialog = std::make_unique<TfrmInpWaypoint>(this);
        FillDegrees(*dialog, lat, lon);
    }
    FillCommon(*dialog, settings);
    QString caption = forRoute ? "Create Route Waypoint" : "Input Waypoint";
    if (utm) caption += " UTM";
    dialog->setWindowTitle(caption);

    // A refused input opens the dialog again with what was typed, until OK is right or the
    // user cancels.
    WaypointInput in;
    for (;;) {
        if (dialog->exec() != TfrmInpWaypoint::kResultOK) return;
        in = ReadCommon(*dialog);
        if (in.id.empty()) {
            ShowProblem(dialog.get(), MessageKind::Warning, kNoId);
            continue;
        }
        if (HasWaypointID(*FData, in.id)) {
            ShowErrorMessage(ERR_DUPLICATED_ID);
            continue;
        }
        if (utm) {
            if (!ReadUtm(static_cast<const TfrmInpWaypointUTM&>(*dialog), in)) {
                ShowProblem(dialog.get(), MessageKind::Warning, kBadUtm);
                continue;
            }
        } else {
            in.lat = AngleOf(dialog->edtLatitude);
            in.lon = AngleOf(dialog->edtLongitude);
        }
        break;
    }
    dialog.reset();

    const int i = FData->AddWaypoint(1);
    if (i < 0) return;  // no memory for one more
    FModified = true;
    FData->SetWaypoint(i, in.id.c_str(), in.comment.c_str(), in.lat, in.lon, in.alt, 0, 0,
                       in.symbol, in.dspl);
    settings.defaultWaypointSymbol = in.symbol;
    settings.defaultWaypointDspl = in.dspl;
    // Over the picture as it stands: no full redraw.
    DrawWaypoints();
    if (forRoute && FRouteIndex >= 0 && FRouteIndex < FData->routeCount) {
        FData->InsertRouteWaypoint(FRouteIndex, kRouteEnd, in.id.c_str(), in.comment.c_str(),
                                   in.lat, in.lon, in.alt, 0, in.symbol, in.dspl);
        DrawRoutes();
    }
    MapImage->update();
}

// ---- View ----

void TMDIChild::mnuVIewZoomInClick() {
    if (FMap->Zoom(true))
        RedrawMap();
    else
        ShowProblem(this, MessageKind::Warning, kCantZoomIn, FMap->LastError());
}

void TMDIChild::mnuViewZoomOutClick() {
    if (FMap->Zoom(false))
        RedrawMap();
    else
        ShowProblem(this, MessageKind::Warning, kCantZoomOut, FMap->LastError());
}

void TMDIChild::mnuViewRefreshClick() {
    FMap->Reload();
    RedrawMap();
}

TMDIChild::AltitudeRange TMDIChild::AltitudeViewRange(double lowest, double highest) {
    constexpr AltitudeRange kNoData = {0, 10000};
    if (!std::isfinite(lowest) || !std::isfinite(highest)) return kNoData;
    // Far beyond any altitude, and well inside an int.
    constexpr double kLimit = 1e8;
    const double bottom = std::clamp(std::floor(lowest / 10) * 10, -kLimit, kLimit);
    double top = std::clamp(std::ceil(highest / 10) * 10, -kLimit, kLimit);
    if (top <= bottom) top = bottom + 10;
    return {static_cast<int>(bottom), static_cast<int>(top)};
}

void TMDIChild::mnuViewAltitudeClick() {
    TfrmAltView* view = frame_.Forms().altView;
    view->LoadTracks(FData.get());
    // The length of the first track (-1 without one, as the data answers a bad index).
    const double length = FData->GetTrackDistance(0, 0, FData->GetTrackDataCount(0) - 1);
    double west, north, east, south, highest, lowest;
    FData->GetDataRange(&west, &north, &east, &south, &highest, &lowest);
    const AltitudeRange y = AltitudeViewRange(lowest, highest);
    view->SetRanges(0, length, y.bottom, y.top);
    view->exec();
}

void TMDIChild::mnuViewTraceClick() {
    // One replay clock serves every window.
    mnuViewTrace->setChecked(frame_.ToggleReplay());
}

void TMDIChild::mnuViewAltBarClick() {
    const bool shown = !mnuViewAltBar->isChecked();
    mnuViewAltBar->setChecked(shown);
    for (QWidget* part : {static_cast<QWidget*>(pbAltitude), static_cast<QWidget*>(stAltMax),
                          static_cast<QWidget*>(stAltMin), static_cast<QWidget*>(stAltitude)})
        part->setVisible(shown);
    if (shown) LayoutAltitudeBar();
}

void TMDIChild::mnuViewAltOverlapClick() {
    mnuViewAltOverlap->setChecked(!mnuViewAltOverlap->isChecked());
    RedrawMap();
}

// ---- File: maps and exit ----

void TMDIChild::mnuOpenMapClick() {
    frame_.OpenMap();
}

void TMDIChild::mnuReopenMapClick() {
    VXTOption& settings = frame_.Settings();
    OpenDialog1.InitialDir = FolderForDialog(SjisToQString(settings.MapPath));
    OpenDialog1.Title = "Reopen Map";
    OpenDialog1.FileName = "*.dat";
    OpenDialog1.Filter = ParseFileFilters("MAP file|*.bmp|All files|*.*");
    OpenDialog1.FilterIndex = 1;
    if (!OpenDialog1.Execute(this)) return;
    const QString path = OpenDialog1.FileName;
    settings.SetMapPath(QStringToSjis(FolderOfPath(path)));
    const bool opened = FMap->Open(MapImage->GetCanvas(), path);
    MapImage->FitToPicture();
    RedrawMap();
    if (!opened) ShowMapNotOpened(this, FMap->LastError());
}

void TMDIChild::ShowMapNotOpened(QWidget* parent, const QString& reason) {
    ShowProblem(parent, MessageKind::Error, kCantOpenMap, reason);
}

void TMDIChild::mnuSaveMapClick() {
    SaveDialog1.Title = "Save Map";
    SaveDialog1.FileName = ProposedPictureName(*FMap, windowTitle());
    SaveDialog1.Filter = ParseFileFilters("Bitmap file|*.bmp|All files|*.*");
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.DefaultExt = "bmp";
    SaveDialog1.OverwritePrompt = true;
    if (!SaveDialog1.Execute(this)) return;
    const QString path = SaveDialog1.FileName;
    // The map's own files hold the map without the drawings; the window reads them again.
    if (IsFileOfMap(*FMap, path)) {
        ShowProblem(this, MessageKind::Error, kCantSaveMap, path + "\n" + TextOf(kFileOfTheMap));
        return;
    }
    // The picture as it stands, map and drawings, in the Windows bitmap format whatever the
    // name's extension.
    QString why;
    if (!WriteMapPicture(MapImage->Picture().Composed(), path, why))
        ShowProblem(this, MessageKind::Error, kCantSaveMap, why);
}

void TMDIChild::mnuFileExitItemClick() {
    // The frame asks every window before it closes.
    frame_.Exit();
}

// ---- Edit ----

void TMDIChild::mnuEditWaypointClick() {
    const MapWindowForms& forms = frame_.Forms();
    TfrmEditWaypoint& editor = frame_.Settings().TextCoordinateFormat == kUtmFormat
                                   ? *forms.editWaypointUTM
                                   : *forms.editWaypoint;
    editor.LoadWaypoints(PositionOnMap(), FData.get());
    if (editor.exec() != TfrmEditWaypoint::kResultOK) return;
    editor.StoreWaypoints(FData.get());
    FModified = true;
    FMap->Reload();  // the map read again wipes the old drawings
    RedrawMap();
}

void TMDIChild::mnuEditTrackClick() {
    TfrmEditTrack& editor = *frame_.Forms().editTrack;
    editor.LoadTracks(PositionOnMap(), FData.get());
    if (editor.exec() != TfrmEditTrack::kResultUpdate) return;
    FModified = true;
    FMap->Reload();
    RedrawMap();
}

void TMDIChild::mnuEditRouteClick() {
    TfrmEditRoute& editor = *frame_.Forms().editRoute;
    editor.LoadRoutes(PositionOnMap(), FData.get());
    if (editor.exec() != TfrmEditRoute::kResultUpdate) return;
    FModified = true;
    FMap->Reload();
    RedrawMap();
}

void TMDIChild::mnuCalMapClick() {
    TfrmCalMap* calibration = frame_.Forms().calMap;
    calibration->SetTarget(AsCalibrationTarget());
    calibration->show();
}

// ---- GPS ----

void TMDIChild::mnuGPSNMEANavigationClick() {
    // One receiver for the program: the state is the frame's, whichever window asks.
    frame_.SetNMEAReceiving(!frame_.NMEAReceiving());
}
