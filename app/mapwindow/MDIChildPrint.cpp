// The map window's Print command: one page with the window's map (or grid) and its data as
// vectors.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mapwindow/MapPrint.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/settings/VXTOption.h"

namespace {

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

void TMDIChild::mnuFilePrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    const auto& ask = PrintDialog1 ? PrintDialog1 : ShowPrintDialog;
    if (!ask(printer, this)) return;
    PrintMap(printer);
}

bool TMDIChild::PrintMap(QPrinter& printer) {
    if (!MapImage || !FData || !FMap) return false;
    printer.setDocName("Plorix2");
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    // The painter's origin is the printable area's corner: the layout stays inside it.
    const QRectF printable(QPointF(0, 0),
                           printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // The map as decoded, or the blank grid, under the vector layer: each item is printed once,
    // at the printer's resolution.
    const QImage picture = MapImage->Picture().Background();
    const PageGeometry geometry =
        ComputePageGeometry(printable, printer.logicalDpiX(), picture.width(), picture.height());
    const VXTOption& settings = frame_.Settings();
    PrintPens pens;
    pens.trackColor = settings.PenColor[0];
    pens.trackWidth = settings.PenWidth;
    pens.waypointColor = settings.WaypointColor;
    PrintMapPage(painter, geometry, picture, *FData, *FMap, pens);
    return painter.end();
}
