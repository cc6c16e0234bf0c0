// Placeholders of the map window's operations whose files are not written yet. Each role's file
// takes its group out of here when it lands.
#include <QCloseEvent>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"

// ---- Window life ----
TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
    FData = std::make_unique<PlorixFile>();
    FMap = std::make_unique<Map>(282, 161);
}
TMDIChild::~TMDIChild() = default;
bool TMDIChild::FormCloseQuery() {
    return !FBusy;
}
void TMDIChild::FormResize() {}
void TMDIChild::FormActivate() {}
void TMDIChild::MainMenu1Change() {}
void TMDIChild::RecreatePositionMark() {}
void TMDIChild::LayoutAltitudeBar() {}
void TMDIChild::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
void TMDIChild::resizeEvent(QResizeEvent*) {}
void TMDIChild::paintEvent(QPaintEvent*) {}

// ---- Drawing ----
void TMDIChild::RedrawMap() {}
void TMDIChild::DrawGrid() {}
void TMDIChild::DrawTracks() {}
void TMDIChild::DrawWaypoints() {}
void TMDIChild::DrawRoutes() {}
void TMDIChild::DrawAltitudeOverlay() {}
bool TMDIChild::ProfileToPixel(double, double, int& x, int& y) const {
    x = y = 0;
    return true;
}
bool TMDIChild::TraceStep(int) {
    return false;
}
bool TMDIChild::ShowPosition(double, double, double, int16_t) {
    return false;
}
void TMDIChild::HidePosition() {}
void TMDIChild::ScrollIntoView(int, int) {}
void TMDIChild::ShowMapExtent() {}

// ---- GPS ----
void TMDIChild::mnuGPSDownloadClick() {}
void TMDIChild::mnuGPSUploadClick() {}
void TMDIChild::DownloadFinished(bool) {
    FBusy = false;
}
void TMDIChild::UploadFinished(bool) {
    FBusy = false;
}

// ---- View and edit commands, mouse ----
void TMDIChild::MapImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TMDIChild::MapImageMouseMove(Qt::KeyboardModifiers, int, int) {}
void TMDIChild::MapImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TMDIChild::mnuVIewZoomInClick() {}
void TMDIChild::mnuViewZoomOutClick() {}
void TMDIChild::mnuViewRefreshClick() {}
void TMDIChild::mnuOpenMapClick() {}
void TMDIChild::mnuReopenMapClick() {}
void TMDIChild::mnuSaveMapClick() {}
void TMDIChild::mnuFileExitItemClick() {}
void TMDIChild::mnuEditWaypointClick() {}
void TMDIChild::mnuEditTrackClick() {}
void TMDIChild::mnuEditRouteClick() {}
void TMDIChild::mnuCalMapClick() {}
void TMDIChild::mnuViewAltitudeClick() {}
void TMDIChild::mnuViewTraceClick() {}
void TMDIChild::mnuViewAltBarClick() {}
void TMDIChild::mnuViewAltOverlapClick() {}
void TMDIChild::mnuGPSNMEANavigationClick() {}

// ---- Printing ----
void TMDIChild::mnuFilePrintClick() {}
