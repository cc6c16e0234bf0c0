// The map window's picture: the full redraw in layers (the map or a white grid, the tracks,
// waypoints, routes and altitude profiles, the position mark last), the track replay, the live
// position and the visible extent. The drawing routines draw through the picture's canvas, which
// records them (MapPicture.h); the picture paints them where the window shows it.
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "CommonLib/TrackLegs.h"
#include "app/altitude/CalcGridStep.h"
#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapPicture.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/mark/VXTPositionMark.h"
#include "app/settings/VXTOption.h"
#include "app/ui/ColorRef.h"
#include "app/ui/FloatText.h"
#include "app/ui/SjisText.h"
#include "platform/CodePage.h"

namespace {

constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kAqua = 0xFFFF00;
constexpr int32_t kGreen = 0x008000;
constexpr int32_t kSolid = 0;
constexpr int32_t kDotted = 2;
// Names and IDs are read into buffers of this size for their labels.
constexpr int kLabelBuffer = 32;
// A grid never has more lines than this a direction, whatever the bounds.
constexpr int kMaxGridLines = 1000;

// The settings the drawing reads; the defaults when the program has no settings object.
struct DrawSettings {
    std::array<int32_t, 8> penColor = VXTOption::kDefaultPenColor;
    int32_t penWidth = 1;
    int32_t waypointColor = 0xFF0000;
    int32_t routePenWidth = 2;
};

DrawSettings DrawSettingsOf(const VXTOption& settings) {
    DrawSettings s;
    s.penColor = settings.PenColor;
    s.penWidth = settings.PenWidth;
    s.waypointColor = settings.WaypointColor;
    s.routePenWidth = settings.RoutePenWidth;
    return s;
}

int32_t PaletteColor(const DrawSettings& s, int n) {
    return s.penColor[static_cast<size_t>(n % 8)];
}

// A label from a name read into a fixed buffer: a double-byte character whose second byte the
// buffer cut off is dropped, not shown as a broken character.
QString Label(const char* buffer) {
    const std::string_view text(buffer);
    size_t kept = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = codepage::CharLengthAt(text, i);
        if (n == 1 && i + 1 == text.size() &&
            codepage::IsLeadByte(static_cast<unsigned char>(text[i])))
            break;
        i += n;
        kept = i;
    }
    return SjisToQString(text.substr(0, kept));
}

// The map view's linear projection with its divisions taken out of the loop over a track's
// points (a million points would spend more time dividing than drawing). It may put a point one
// pixel off where the view's own rounding lands on a pixel edge; markers use the view's.
class TrackProjection {
  public:
    explicit TrackProjection(const Map& map) {
        double west, north, east, south;
        map.GetBounds(west, north, east, south);
        ax_ = map.Width() / (east - west);
        bx_ = -west * ax_;
        ay_ = -map.Height() / (north - south);
        by_ = -north * ay_;
    }
    double X(double lon) const { return std::trunc(lon * ax_ + bx_); }
    double Y(double lat) const { return std::trunc(lat * ay_ + by_); }

  private:
    double ax_, bx_, ay_, by_;
};

// Truncated toward zero into an int; values beyond it saturate, and one that is not a number
// gives 0.
int WholeOf(double v) {
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

}  // namespace

void TMDIChild::RedrawMap() {
    if (!FMap || !FData) return;
    double west, north, east, south, highest, lowest;
    FData->GetDataRange(&west, &north, &east, &south, &highest, &lowest);
    if (highest > lowest) {
        const int top = WholeOf(highest), bottom = WholeOf(lowest);
        pbAltitude->setRange(bottom, top);
        stAltMin->setText(QString::number(bottom));
        stAltMax->setText(QString::number(top));
    }

    // The base layer: the decoded map as the view set it, or a white picture with the grid.
    const bool onMap = FMap->HasMap() && !FMap->BasePicture().isNull();
    if (!FMap->HasMap()) FMap->SetBounds(west, north, east, south, true);
    MapPicture& picture = MapImage->Picture();
    picture.Restart();
    MapImage->FitToPicture();
    if (!onMap) {
        // Without a map (or with one that could not be read) the picture starts white.
        FMap->Clear();
        if (!FMap->HasMap()) DrawGrid();
    }
    picture.EndBackground();
    // What the window shows is painted as it is drawn (a bare map needs no painting at all).
    if (!onMap || FData->trackCount > 0 || FData->waypointCount > 0 || FData->routeCount > 0)
        picture.Show(VisibleRect());
    DrawTracks();
    DrawWaypoints();
    DrawRoutes();
    DrawAltitudeOverlay();
    RedrawPositionMark();
    ShowMapExtent();
    MainMenu1Change();
    MapImage->update();
}

void TMDIChild::DrawGrid() {
    double west, north, east, south;
    FMap->GetBounds(west, north, east, south);
    FMap->SetPen(kButtonFace, 1, kDotted);
    // A line at every step of the grid from its first value while below `to`.
    auto every = [](double from, double to, auto&& draw) {
        double first, step;
        if (!CalcGridStep(from, to, 3.0, &first, &step)) return;
        for (int k = 0; k < kMaxGridLines; ++k) {
            const double v = first + k * step;
            if (!(v < to)) break;
            draw(v, QString::fromStdString(FloatToStr(v)));
        }
    };
    // Meridians labelled at their top end, parallels at their left end.
    every(west, east, [&](double v, const QString& label) {
        FMap->MoveTo(north, v);
        FMap->LineTo(south, v);
        FMap->TextOut(north, v, label);
    });
    every(south, north, [&](double v, const QString& label) {
        FMap->MoveTo(v, west);
        FMap->LineTo(v, east);
        FMap->TextOut(v, west, label);
    });
    FMap->SetPen(-1, 1, kSolid);
}

void TMDIChild::DrawTracks() {
    if (!FMap || !FData) return;
    const DrawSettings settings = DrawSettingsOf(frame_.Settings());
    Canvas& canvas = *MapImage->GetCanvas();
    const TrackProjection toPixel(*FMap);
    size_t points = 0;
    for (int t = 0; t < FData->trackCount; ++t) points += FData->GetTrackPoints(t).size();
    MapImage->Picture().ReservePoints(points);
    std::vector<QPointF> line;
    // The colour moves on with every leg, across all tracks of the window.
    int colour = 0;
    for (int t = 0; t < FData->trackCount; ++t) {
        const TrackLegs legs = FData->GetTrackLegs(t);
        const int legCount = FData->GetTrackSegmentCount(t);
        size_t next = 0;
        for (int s = 1; s <= legCount; ++s) {
            FMap->SetPen(PaletteColor(settings, colour++), settings.penWidth, kSolid);
            // A missing leg ends the track's drawing; legs are never joined to each other.
            if (next >= legs.size() || legs[next].number != s) break;
            const TrackLeg& leg = legs[next++];
            // From the leg's first stored point to its last, straight from their storage.
            const std::span<const TrackData> points = legs.Stored(leg);
            if (leg.first == 0 && !points.empty()) {
                char name[kLabelBuffer];
                FData->GetTrackName(t, name, kLabelBuffer);
                FMap->DrawMarker(points[0].lat, points[0].lon, Label(name), kAqua);
            }
            line.resize(points.size());
            for (size_t n = 0; n < points.size(); ++n) {
                // Each coordinate straight into place: a point put together first and then
                // copied in costs more than drawing it.
                line[n].rx() = toPixel.X(points[n].lon);
                line[n].ry() = toPixel.Y(points[n].lat);
            }
            canvas.Stroke(line);
        }
        FMap->SetPen(-1, 1, kSolid);
    }
}

void TMDIChild::DrawWaypoints() {
    if (!FMap || !FData) return;
    const int32_t colour = frame_.Settings().WaypointColor;
    for (int i = 0; i < FData->waypointCount; ++i) {
        double lat, lon, alt;
        if (!FData->GetWaypointPosition(i, &lat, &lon, &alt)) break;
        char id[kLabelBuffer];
        FData->GetWaypointID(i, id, kLabelBuffer);
        FMap->DrawMarker(lat, lon, Label(id), colour);
    }
}

void TMDIChild::DrawRoutes() {
    if (!FMap || !FData) return;
    const DrawSettings settings = DrawSettingsOf(frame_.Settings());
    Canvas& canvas = *MapImage->GetCanvas();
    std::vector<QPointF> line;
    for (int r = 0; r < FData->routeCount; ++r) {
        FMap->SetPen(PaletteColor(settings, r), settings.routePenWidth, kSolid);
        char routeName[kLabelBuffer];
        FData->GetRouteName(r, routeName, kLabelBuffer);
        line.clear();
        const int count = FData->GetRouteWaypointCount(r);
        for (int j = 0; j < count; ++j) {
            double lat, lon, alt;
            if (!FData->GetRouteWaypointPosition(r, j, &lat, &lon, &alt)) break;
            if (j == 0) {
                // The start carries the route's name, not its waypoint's ID.
                FMap->DrawMarker(lat, lon, Label(routeName), kGreen);
            } else {
                char id[kLabelBuffer];
                FData->GetRouteWaypointID(r, j, id, kLabelBuffer);
                FMap->DrawMarker(lat, lon, Label(id), settings.waypointColor);
            }
            line.push_back(FMap->ToPixel(lat, lon));
        }
        // Over the markers; one waypoint makes no line.
        canvas.Polyline(line);
    }
    FMap->SetPen(-1, 1, kSolid);
}

bool TMDIChild::ProfileToPixel(double distance, double altitude, int& x, int& y) const {
    const QSize picture = MapImage->Picture().Size();
    const double top = pbAltitude->maximum(), bottom = pbAltitude->minimum();
    x = WholeOf(distance * (picture.width() / FProfileSpan));
    y = WholeOf((top - altitude) * (picture.height() / (top - bottom)));
    return true;
}

void TMDIChild::DrawAltitudeOverlay() {
    if (!FMap || !FData || FMap->HasMap() || !mnuViewAltOverlap->isChecked()) return;
    const DrawSettings settings = DrawSettingsOf(frame_.Settings());
    Canvas& canvas = *MapImage->GetCanvas();
    std::vector<QPointF> profile;
    for (int t = 0; t < FData->trackCount; ++t) {
        const std::span<const TrackData> points = FData->GetTrackPoints(t);
        FProfileSpan = FData->GetTrackDistance(t, 0, static_cast<int>(points.size()) - 1);
        // Each profile spans the image: a track without length or a bar without range has none.
        if (!(FProfileSpan > 0) || !(pbAltitude->minimum() < pbAltitude->maximum())) continue;
        // Entry t + 1, whatever colours the track's legs took.
        FMap->SetPen(PaletteColor(settings, t + 1), settings.penWidth, kSolid);
        profile.resize(points.size());
        for (size_t j = 0; j < points.size(); ++j) {
            // GetTrackDistance(t, 0, j), without its checks a point.
            const double along = j == 0 ? 0 : points[j].distance - points[0].distance;
            int x, y;
            ProfileToPixel(along, points[j].alt, x, y);
            profile[j] = QPointF(x, y);
        }
        canvas.Stroke(profile);
        FMap->SetPen(-1, 1, kSolid);
    }
}

bool TMDIChild::TraceStep(int n) {
    if (!FMap || !FData || n < 0) return false;
    int t = 0, before = 0;
    for (; t < FData->trackCount; ++t) {
        const int count = FData->GetTrackDataCount(t);
        if (n - before < count) break;
        before += count;
    }
    if (t >= FData->trackCount) return false;
    const int i = n - before;
    FProfileSpan = FData->GetTrackDistance(t, 0, FData->GetTrackDataCount(t) - 1);
    double lat, lon, alt;
    FData->GetTrackPosition(t, i, &lat, &lon, &alt);
    ShowPosition(lat, lon, alt, FData->GetTrackDirection(t, i));

    // The replay darkens the profile point by point.
    if (!FMap->HasMap() && mnuViewAltOverlap->isChecked() && i > 0 && FProfileSpan > 0 &&
        pbAltitude->minimum() < pbAltitude->maximum()) {
        double lat0, lon0, alt0;
        FData->GetTrackPosition(t, i - 1, &lat0, &lon0, &alt0);
        int x0, y0, x1, y1;
        ProfileToPixel(FData->GetTrackDistance(t, 0, i - 1), alt0, x0, y0);
        ProfileToPixel(FData->GetTrackDistance(t, 0, i), alt, x1, y1);
        Canvas& canvas = *MapImage->GetCanvas();
        const uint32_t colour = canvas.Pen.color;
        canvas.Pen.color = 0x000000;
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
        canvas.Pen.color = colour;
        const int margin = std::max(1, canvas.Pen.width) + 1;
        const QRect area = QRect(QPoint(0, 0), MapImage->Picture().Size())
                               .adjusted(-margin, -margin, margin, margin);
        auto inside = [&](int px, int py) {
            return QPoint(std::clamp(px, area.left(), area.right()),
                          std::clamp(py, area.top(), area.bottom()));
        };
        MapImage->update(QRect(inside(x0, y0), inside(x1, y1))
                             .normalized()
                             .adjusted(-margin, -margin, margin, margin));
    }
    return true;
}

bool TMDIChild::ShowPosition(double latitude, double longitude, double altitude, int16_t heading) {
    if (QThread::currentThread() != thread()) {
        // The picture, the scroll bars and the bar belong to the UI thread: go there.
        QMetaObject::invokeMethod(
            this, [=, this] { ShowPosition(latitude, longitude, altitude, heading); },
            Qt::QueuedConnection);
        return true;
    }
    if (!FMap || !FPositionMark) return false;
    int32_t x, y;
    FMap->ToPixel(latitude, longitude, x, y);
    ScrollIntoView(x, y);
    PutMark(x, y, heading);
    markShown_ = true;
    markLat_ = latitude;
    markLon_ = longitude;
    markHeading_ = heading;
    ShowChangedMarkArea();
    const int metres = WholeOf(altitude);
    pbAltitude->setValue(std::clamp(metres, pbAltitude->minimum(), pbAltitude->maximum()));
    stAltitude->setText(QString::number(metres));
    return true;
}

void TMDIChild::HidePosition() {
    markShown_ = false;
    if (!FPositionMark) return;
    FPositionMark->Erase();
    MapImage->Picture().Pin(QRect());
    ShowChangedMarkArea();
}

void TMDIChild::RedrawPositionMark() {
    if (!FPositionMark) return;
    // The picture was painted anew under the mark: what it saved is stale.
    FPositionMark->ResetForRedraw();
    if (!markShown_) return;
    int32_t x, y;
    FMap->ToPixel(markLat_, markLon_, x, y);
    PutMark(x, y, markHeading_);
}

QRect TMDIChild::VisibleRect() const {
    // Before the window is first shown the viewport has no size yet: the whole area counts.
    const QSize client = scrollArea->isVisible() ? scrollArea->viewport()->size()
                                                 : scrollArea->maximumViewportSize();
    return QRect(QPoint(scrollArea->horizontalScrollBar()->value(),
                        scrollArea->verticalScrollBar()->value()),
                 client);
}

void TMDIChild::PutMark(int32_t x, int32_t y, int16_t heading) {
    // The mark lives on the painted pixels: they are painted first where it goes and where the
    // window shows it (one painting for both when they meet), and kept while it stands there.
    const QRect mark(x - VXTPositionMark::kHalf, y - VXTPositionMark::kHalf, VXTPositionMark::kSize,
                     VXTPositionMark::kSize);
    MapPicture& picture = MapImage->Picture();
    picture.Prepare(QRegion(VisibleRect()) + mark);
    FPositionMark->Draw(x, y, heading);
    picture.Pin(mark);
}

void TMDIChild::ShowChangedMarkArea() {
    const QRect changed = FPositionMark->ChangedRect();
    if (!changed.isEmpty()) MapImage->update(changed);
}

void TMDIChild::ScrollIntoView(int x, int y) {
    const QSize picture = MapImage->Picture().Size();
    const int width = picture.width(), height = picture.height();
    if (x <= 0 || x >= width || y <= 0 || y >= height) return;
    QScrollBar* across = scrollArea->horizontalScrollBar();
    QScrollBar* down = scrollArea->verticalScrollBar();
    const QSize client = scrollArea->viewport()->size();
    if (across->value() <= x && x <= across->value() + client.width() && down->value() <= y &&
        y <= down->value() + client.height())
        return;
    // Half the outer size, frame and caption included: the sub-window's inside the frame.
    const QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget());
    const QSize size = outer ? outer->frameGeometry().size() : frameGeometry().size();
    auto place = [](int p, int clientSide, int imageSide) {
        if (p < 0) return 0;
        return p + clientSide > imageSide ? imageSide - clientSide : p;
    };
    across->setValue(place(x - size.width() / 2, client.width(), width));
    down->setValue(place(y - size.height() / 2, client.height(), height));
}

QString TMDIChild::FormatExtent(char axis, double km) {
    if (!std::isfinite(km)) km = 0;
    // Halves go up, as the status text has always rounded them.
    const double hundredths = std::round(km * 100);
    return QStringLiteral("%1=%2km").arg(QLatin1Char(axis)).arg(hundredths / 100, 0, 'f', 2);
}

void TMDIChild::ShowMapExtent() {
    if (!FMap) return;
    const QSize picture = MapImage->Picture().Size();
    const QSize client = VisibleRect().size();
    const int w = std::min(picture.width(), client.width());
    const int h = std::min(picture.height(), client.height());
    const double dA = frame_.MapDatumDeltaA();
    double lat0, lon0, lat1, lon1;
    FMap->ToLatLon(0, 0, lat0, lon0);
    FMap->ToLatLon(w, 0, lat1, lon1);
    ExtentTextH =
        FormatExtent('H', PlorixFile::CalcGreatCircleDistance(lat0, lon0, lat1, lon1, dA) * 0.001);
    FMap->ToLatLon(0, h, lat1, lon1);
    ExtentTextV =
        FormatExtent('V', PlorixFile::CalcGreatCircleDistance(lat0, lon0, lat1, lon1, dA) * 0.001);
    // A window in the background keeps its hands off the active one's status bar.
    if (frame_.IsCurrent(*this)) frame_.ShowExtent(ExtentTextH, ExtentTextV);
}
