// TMDIChild: the map window. One MDI child of the main frame that owns one set of GPS data
// (FData), one map view (FMap) and one position mark (FPositionMark) from creation to
// destruction, and shows the data as vectors over a calibrated map or a latitude/longitude grid.
//
// One class in several files by role:
//   MDIChild.cpp          creation, menus, closing, resize, paint, activation
//   MDIChildDraw.cpp      RedrawMap and the drawing routines, replay, live position, extent
//   MDIChildFile.cpp      open, save, new, import, export, create route
//   MDIChildGps.cpp       download, upload and their completions
//   MDIChildCommands.cpp  view and edit commands, mouse
//   MDIChildPrint.cpp     printing
// Everything here runs on the UI thread; other threads post to it (see the frame).
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/FileDialog.h"

class QAction;
class QPrinter;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class Map;
class MapImageView;
class MapWindowFrame;
class PositionDisplay;
struct CalibrationTarget;
class PlorixFile;
class VXTPositionMark;
struct TransferResult;

class TMDIChild : public QWidget {
    Q_OBJECT

  public:
    // `frame` holds the window for its whole life.
    explicit TMDIChild(MapWindowFrame& frame, QWidget* parent = nullptr);
    ~TMDIChild() override;

    MapWindowFrame& Frame() const { return frame_; }
    // The window as the editors show positions on it, and as the calibration window calibrates
    // it; both stay harmless once the window has gone.
    PositionDisplay PositionOnMap();
    CalibrationTarget AsCalibrationTarget();

    // ---- Fields other forms use directly ----
    bool FModified = false;
    bool FBusy = false;
    int FRouteIndex = -1;
    std::unique_ptr<VXTPositionMark> FPositionMark;
    std::unique_ptr<PlorixFile> FData;
    double FProfileSpan = 0.0;
    std::unique_ptr<Map> FMap;

    // ---- Components ----
    QScrollArea* scrollArea = nullptr;  // the window's scroll bars over MapImage
    MapImageView* MapImage = nullptr;   // shows FMap's picture, reports mouse presses
    QProgressBar* pbAltitude = nullptr;
    QLabel* stAltMax = nullptr;
    QLabel* stAltMin = nullptr;
    QLabel* stAltitude = nullptr;

    // Menus: File is group 0 (replaces the frame's File), Edit, View and GPS are group 1; each
    // menu carries its group as the property "GroupIndex" as well. Items with a check mark do
    // not toggle it themselves: their handler sets it, as each command says.
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuGPS = nullptr;
    QMenu* mnuImport = nullptr;
    QMenu* mnuExport = nullptr;
    QAction* mnuFileNewItem = nullptr;
    QAction* mnuOpenMap = nullptr;
    QAction* mnuReopenMap = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuImportTrack = nullptr;
    QAction* mnuImportWaypoint = nullptr;
    QAction* mnuImportRoute = nullptr;
    QAction* mnuExportTrack = nullptr;
    QAction* mnuExportWaypoint = nullptr;
    QAction* mnuExportRoute = nullptr;
    QAction* mnuSaveMap = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExitItem = nullptr;
    QAction* mnuEditTrack = nullptr;
    QAction* mnuEditWaypoint = nullptr;
    QAction* mnuEditRoute = nullptr;
    QAction* mnuCreateRoute = nullptr;
    QAction* mnuCalMap = nullptr;
    QAction* mnuViewAltitude = nullptr;
    QAction* mnuViewTrace = nullptr;
    QAction* mnuViewAltBar = nullptr;
    QAction* mnuViewAltOverlap = nullptr;
    QAction* mnuVIewZoomIn = nullptr;
    QAction* mnuViewZoomOut = nullptr;
    QAction* mnuViewRefresh = nullptr;
    QAction* mnuGPSDownload = nullptr;
    QAction* mnuGPSUpload = nullptr;
    QAction* mnuGPSNMEANavigation = nullptr;

    // ---- Window life (MDIChild.cpp) ----
    // Answers whether the window may close now: never while busy (without asking), else asks
    // "Discard changing?" when modified. The frame asks every window before the program closes.
    bool FormCloseQuery();
    // The window is about to be destroyed: the last one disables the frame's data buttons.
    void FormClose();
    void FormPaint();
    void FormResize();
    void FormActivate();
    void MainMenu1Change();
    void RecreatePositionMark();
    void LayoutAltitudeBar();
    // The frame's CreateMapWindow: a name beginning with "NONAME" sizes the picture to the
    // client area and opens FMap without a map; any other name is a map file that FMap loads,
    // and the picture takes the map's size. The answer of the load.
    bool OpenMapView(const QString& name);
    // The error message of a map that did not open, with the view's reason, over `parent`.
    static void ShowMapNotOpened(QWidget* parent, const QString& reason);

  private:
    MapWindowFrame& frame_;
    void BuildMenus();
    void SubWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

  public:
    // ---- Drawing (MDIChildDraw.cpp) ----
    void RedrawMap();
    void DrawGrid();
    void DrawTracks();
    void DrawWaypoints();
    void DrawRoutes();
    void DrawAltitudeOverlay();
    bool ProfileToPixel(double distance, double altitude, int& x, int& y) const;
    bool TraceStep(int n);
    // UI thread only: called on another thread it posts itself to the UI thread and answers true.
    // The mark stays on through redraws until HidePosition.
    bool ShowPosition(double latitude, double longitude, double altitude, int16_t heading);
    void HidePosition();
    void ScrollIntoView(int x, int y);
    // Measures the visible extent; the frame's status panels show it only while this window is
    // the current one (activation shows it again).
    void ShowMapExtent();
    // What ShowMapExtent measured last: "H=12.35km" and "V=3.20km".
    QString ExtentTextH;
    QString ExtentTextV;
    // "H=12.35km" from axis 'H' and 12.345: kilometres with two decimals, halves rounded up.
    static QString FormatExtent(char axis, double km);

  private:
    // Where ShowPosition last put the mark, so that a redraw puts it back on the new picture.
    bool markShown_ = false;
    double markLat_ = 0;
    double markLon_ = 0;
    int16_t markHeading_ = 0;
    void RedrawPositionMark();
    void ShowChangedMarkArea();
    // The part of the picture the window shows, in picture pixels.
    QRect VisibleRect() const;
    // Paints the picture where the window shows it and where the mark goes, then the mark.
    void PutMark(int32_t x, int32_t y, int16_t heading);

  public:
    // ---- File commands (MDIChildFile.cpp) ----
    void mnuOpenClick();
    void mnuSaveAsClick();
    void mnuFileNewItemClick();
    void mnuImportTrackClick(QAction* sender);
    void mnuExportTrackClick(QAction* sender);
    void mnuCreateRouteClick();
    // Fits the view to the data's extent when no map file is open; a map keeps its own view.
    void FitViewToData();
    // The open dialog (Open and every import) and the save dialog (Save As and every export);
    // each keeps the file name and type chosen last.
    FileDialog OpenDialog1{FileDialogMode::Open};
    FileDialog SaveDialog1{FileDialogMode::Save};
    // Create Route's route picker: the index chosen (-1 for none), or nothing when cancelled.
    // The program's is TfrmSelRoute; tests answer it themselves.
    using RoutePicker = std::function<std::optional<int>(QWidget* owner, const PlorixFile& data)>;
    RoutePicker PickRoute;

    // ---- GPS (MDIChildGps.cpp) ----
    void mnuGPSDownloadClick();
    void mnuGPSUploadClick();
    // Download and Upload may start from this window now: it is not busy, the frame's link is
    // free and no live positions hold the receiver. Their menu items and the frame's tool
    // buttons for this window follow it.
    bool TransfersAllowed();
    // Run on the UI thread (the frame posts them there). `success`: the receiver was
    // identified and its model taken; `result` holds each kind's answer.
    void DownloadFinished(bool success, const TransferResult& result);
    void UploadFinished(bool success, const TransferResult& result);
    // What the GPS commands share: the preparation before the frame starts the thread, and
    // the end of a transfer, after `waitMs` on the UI thread's clock, that clears FBusy last.
    void BeginTransfer(bool download);
    void EndTransfer(bool download, int waitMs, const QString& brokenOff);

    // ---- View and edit commands, mouse (MDIChildCommands.cpp) ----
    void MapImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MapImageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MapImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mnuVIewZoomInClick();
    void mnuViewZoomOutClick();
    void mnuViewRefreshClick();
    void mnuOpenMapClick();
    void mnuReopenMapClick();
    void mnuSaveMapClick();
    void mnuFileExitItemClick();
    void mnuEditWaypointClick();
    void mnuEditTrackClick();
    void mnuEditRouteClick();
    void mnuCalMapClick();
    void mnuViewAltitudeClick();
    void mnuViewTraceClick();
    void mnuViewAltBarClick();
    void mnuViewAltOverlapClick();
    // With a frame this turns the program's one NMEA reception on or off, and the frame shows
    // the state in every window's menu; without one it acts on this window's items only.
    void mnuGPSNMEANavigationClick();
    // The altitude view's y range: the data's lowest and highest altitude widened to whole tens
    // (floor and ceiling); 0 and 10000 when a value is not finite, never an empty range.
    struct AltitudeRange {
        int bottom;
        int top;
    };
    static AltitudeRange AltitudeViewRange(double lowest, double highest);

  private:
    void InputWaypoint(int x, int y);

  public:
    // ---- Printing (MDIChildPrint.cpp) ----
    void mnuFilePrintClick();
    // The print dialog (PrintDialog1): sets up the printer and answers whether to print. The
    // program's shows QPrintDialog; tests answer with a PDF printer of their own.
    std::function<bool(QPrinter& printer, QWidget* parent)> PrintDialog1;
    // Prints the page onto `printer`; false when the printer could not be started.
    bool PrintMap(QPrinter& printer);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
