/*
 * Works out where a window's picture lands on a page and draws it there with the tracks, waypoints
 * and routes on top. ComputePageGeometry comes first: its scale and rectangle place the picture,
 * and the same two values carry each position from picture pixels to page pixels, so the vectors
 * line up with the bitmap. PrintMapPage then paints in layers, later ones covering earlier ones:
 * frame, picture, tracks, waypoints, routes. A geometry without a scale prints nothing.
 */
#include "app/mapwindow/MapPrint.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "CommonLib/TrackLegs.h"
#include "app/mapview/Map.h"
#include "app/ui/ColorRef.h"
#include "app/ui/SjisText.h"

namespace {

constexpr int32_t kFirstRouteWaypointColor = 0x008000;
constexpr int kSquare = 4;  // printer pixels a side of a waypoint's square

// Holds references only, so the painter, geometry and map must outlive it. It draws with whatever
// pen the caller has set on the page.
class VectorLayer {
  public:
    VectorLayer(QPainter& page, const PageGeometry& geometry, const Map& map)
        : page_(page), geometry_(geometry), map_(map) {}

    // The picture pixel is scaled first and then moved to the print rectangle's corner: pixel
    // (100, 50) at scale 6 with the corner at (300, 300) lands on (900, 600).
    QPointF PagePoint(double lat, double lon) const {
        const QPointF pixel = map_.ToPixel(lat, lon);
        return geometry_.printRect.topLeft() + pixel * geometry_.scale;
    }
    bool Inside(QPointF p) const {
        const QRectF& r = geometry_.printRect;
        return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
    }

    // A line reaches a point only when the point lies on the picture; past a point outside it
    // the pen goes on from the point after it.
    template <typename Points>
    void Leg(const PlorixFile& data, int t, const Points& points) {
        // The leg is converted as a whole before drawing, because the loop below looks one point
        // ahead.
        std::vector<QPointF> onPage;
        for (int i : points) {
            double lat = 0, lon = 0, alt = 0;
            data.GetTrackPosition(t, i, &lat, &lon, &alt);
            onPage.push_back(PagePoint(lat, lon));
        }
        if (onPage.empty()) return;
        QPointF pen = onPage[0];
        for (size_t j = 1; j < onPage.size(); ++j) {
            if (Inside(onPage[j])) {
                page_.drawLine(pen, onPage[j]);
                pen = onPage[j];
            } else if (j + 1 < onPage.size()) {
                // With A inside, B outside, C and D inside, B moves the pen to C, so nothing joins
                // A to C and the line resumes from C to D.
                pen = onPage[j + 1];
            }
        }
    }

    // The square's lower right corner is the position itself. The label starts at the position's
    // x, just right of the square, and its baseline is lowered by the ascent so that the text's
    // top is level with the square's top.
    void Marker(QPointF at, int32_t colour, const QString& label) {
        page_.fillRect(QRectF(at.x() - kSquare, at.y() - kSquare, kSquare, kSquare),
                       ColorFromRef(static_cast<uint32_t>(colour)));
        // Labels in the font's colour, whatever pen the lines use.
        const QPen pen = page_.pen();
        page_.setPen(Qt::black);
        const QFontMetricsF metrics(page_.font());
        page_.drawText(QPointF(at.x(), at.y() - kSquare + metrics.ascent()), label);
        page_.setPen(pen);
    }

  private:
    QPainter& page_;
    const PageGeometry& geometry_;
    const Map& map_;
};

QString Text31(const char* text) {
    return SjisToQString(text);
}

}  // namespace

PageGeometry ComputePageGeometry(const QRectF& printable, int dpiX, int bitmapWidth,
                                 int bitmapHeight) {
    PageGeometry g;
    // Scale stays 0 on this return and the next one, which makes valid() false; the second covers
    // a page too small for its margins.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || dpiX <= 0) return g;
    g.margin = dpiX / 2;
    const double width = std::floor(printable.width()) - 2.0 * g.margin;
    const double height = std::floor(printable.height()) - 2.0 * g.margin;
    if (width <= 0 || height <= 0) return g;
    g.scale = width / bitmapWidth;
    // At 600 dpi on a 4800 x 6600 area the margins leave 4200 x 6000. A 500 x 1000 picture gets
    // scale 8.4 from the width, but 8400 is over 6000, so the scale becomes 6 and the picture
    // prints 3000 x 6000.
    if (std::trunc(bitmapHeight * g.scale) > height)
        g.scale = height / bitmapHeight;  // a tall picture: its height decides
    const double printWidth = std::trunc(bitmapWidth * g.scale);
    const double printHeight = std::trunc(bitmapHeight * g.scale);
    g.printRect =
        QRectF(printable.left() + g.margin, printable.top() + g.margin, printWidth, printHeight);
    return g;
}

void PrintMapPage(QPainter& page, const PageGeometry& geometry, const QImage& picture,
                  const PlorixFile& data, const Map& map, const PrintPens& pens) {
    if (!geometry.valid()) return;
    const QRectF& r = geometry.printRect;

    // The framed picture.
    page.save();
    page.setPen(QPen(Qt::black, 1));
    page.setBrush(Qt::white);
    // The outline lies outside the picture's rectangle and its white fill covers the inside, so it
    // has to be drawn before the picture.
    page.drawRect(r.adjusted(-1, -1, 2, 2));
    page.drawImage(r, picture.convertToFormat(QImage::Format_RGB888));
    page.restore();

    VectorLayer layer(page, geometry, map);
    page.save();
    page.setRenderHint(QPainter::Antialiasing, false);

    // Tracks, all legs in the palette's first colour. A leg without points is skipped: the
    // legs after it are still on the screen, so they are printed too.
    if (data.trackCount > 0)
        page.setPen(QPen(ColorFromRef(static_cast<uint32_t>(pens.trackColor)),
                         std::max(1, pens.trackWidth)));
    for (int t = 0; t < data.trackCount; ++t) {
        const TrackLegs legs = data.GetTrackLegs(t);
        for (const TrackLeg& leg : legs) layer.Leg(data, t, legs.Points(leg));
    }
    // Routes take the track pen when there are tracks, otherwise the pen the painter arrived with.
    const QPen routePen = page.pen();

    char text[32];
    for (int i = 0; i < data.waypointCount; ++i) {
        double lat = 0, lon = 0, alt = 0;
        // The first waypoint whose position can't be read ends the waypoint layer; routes are
        // still drawn.
        if (!data.GetWaypointPosition(i, &lat, &lon, &alt)) break;
        data.GetWaypointID(i, text, sizeof text);
        layer.Marker(layer.PagePoint(lat, lon), pens.waypointColor, Text31(text));
    }

    // Each route is walked twice, markers first and lines second, so its lines lie over its own
    // squares and labels. The first waypoint carries the route's name in place of its ID. A route
    // of one waypoint gets a marker and no line.
    for (int r2 = 0; r2 < data.routeCount; ++r2) {
        const int count = data.GetRouteWaypointCount(r2);
        char name[32];
        data.GetRouteName(r2, name, sizeof name);
        QPointF previous;
        for (int j = 0; j < count; ++j) {
            double lat = 0, lon = 0, alt = 0;
            data.GetRouteWaypointPosition(r2, j, &lat, &lon, &alt);
            const QPointF at = layer.PagePoint(lat, lon);
            if (j == 0) {
                layer.Marker(at, kFirstRouteWaypointColor, Text31(name));
            } else {
                data.GetRouteWaypointID(r2, j, text, sizeof text);
                layer.Marker(at, pens.waypointColor, Text31(text));
            }
        }
        page.setPen(routePen);
        for (int j = 0; j < count; ++j) {
            double lat = 0, lon = 0, alt = 0;
            data.GetRouteWaypointPosition(r2, j, &lat, &lon, &alt);
            const QPointF at = layer.PagePoint(lat, lon);
            if (j > 0) page.drawLine(previous, at);
            previous = at;
        }
    }
    page.restore();
}
