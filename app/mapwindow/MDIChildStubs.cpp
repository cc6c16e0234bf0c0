// Placeholders of the map window's operations whose files are not written yet. Each role's file
// takes its group out of here when it lands.
#include <QCloseEvent>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mark/VXTPositionMark.h"


// ---- GPS ----
void TMDIChild::mnuGPSDownloadClick() {}
void TMDIChild::mnuGPSUploadClick() {}
void TMDIChild::DownloadFinished(bool, const TransferResult&) {
    FBusy = false;
}
void TMDIChild::UploadFinished(bool, const TransferResult&) {
    FBusy = false;
}
