// Placeholders of the map window's operations whose files are not written yet. Each role's file
// takes its group out of here when it lands.
#include <QCloseEvent>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"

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
