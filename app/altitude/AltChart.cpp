#include "app/altitude/AltChart.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <limits>

#include "CommonLib/PlorixFile.h"
#include "app/altitude/Alt.h"
#include "app/altitude/AltViewText.h"
#include "app/altitude/CalcGridStep.h"
#include "app/ui/ColorRef.h"

namespace {

constexpr double kGridDivisions = 5;
// A grid of 5 divisions has at most some 50 lines; the bound only guards against a step that
// no longer moves a huge start value.
constexpr int kMostGridLines = 1000;

// Seconds since 1970 of point i. The data keeps seconds since 1990 in 32 bits; read unsigned,
// the sum with 1990 reaches to 2106 instead of wrapping in 2038.
int64_t PointTime(const PlorixFile& data, int t, int i) {
    return static_cast<uint32_t>(data.GetTrackTime(t, i));
}

bool HasTime(int64_t time) {
    return time > PlorixFile::kGarminEpoch;
}

// The chosen tracks: all of them for item 0, else the one the item names (none when it names
// no track).
std::pair<int, int> ChosenTracks(const PlorixFile& data, int trackItem) {
    if (trackItem <= 0) return {0, data.trackCount};
    if (trackItem > data.trackCount) return {0, 0};
    return {trackItem - 1, trackItem};
}

// The legs a choice draws of track t: leg L, or legs 1 to the track's leg count.
std::pair<int, int> ChosenLegs(const PlorixFile& data, int t, int leg) {
    if (leg > 0) return {leg, leg};
    return {1, data.GetTrackSegmentCount(t)};
}

// The hourglass while a leg is drawn.
class WaitCursor {
  public:
    WaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

AltChart::AltChart(QImage& picture, Alt& scaler, const std::array<int32_t, 8>& penColors,
                   QFont font)
    : picture_(picture), scaler_(scaler), penColors_(penColors), font_(std::move(font)) {}

void AltChart::ClearChart() {
    picture_.fill(Qt::black);
}

AltChartRange AltChart::GatherXRange(const PlorixFile& data, const AltChartChoice& choice) const {
    double min = std::numeric_limits<double>::infinity();
    double max = 0;
    const auto [firstTrack, endTrack] = ChosenTracks(data, choice.trackItem);
    if (!choice.timeAxis) {
        for (int t = firstTrack; t < endTrack; ++t) {
            min = 0;
            const auto [firstLeg, lastLeg] = ChosenLegs(data, t, choice.leg);
            for (int s = firstLeg; s <= lastLeg; ++s) {
                int first = -1, last = -1;
                if (!data.GetTrackSegmentRange(t, s, &first, &last)) continue;
                max = std::max(max, data.GetTrackDistance(t, first, last));
            }
        }
        if (min > max) min = max;  // no track: an empty range at 0
        return {min, max};
    }
    // Time: the earliest and latest point that has a time, over every chosen track; points
    // without one do not pull the range to 0. Without any time at all the axis counts points.
    int mostPoints = 0;
    for (int t = firstTrack; t < endTrack; ++t) {
        int first = 0, last = data.GetTrackDataCount(t) - 1;
        if (choice.leg > 0 && !data.GetTrackSegmentRange(t, choice.leg, &first, &last)) continue;
        mostPoints = std::max(mostPoints, last - first + 1);
        for (int i = first; i <= last; ++i) {
            const int64_t time = PointTime(data, t, i);
            if (!HasTime(time)) continue;
            min = std::min(min, static_cast<double>(time));
            max = std::max(max, static_cast<double>(time));
        }
    }
    if (!(min < max)) return {0, static_cast<double>(mostPoints)};
    return {min, max};
}

std::optional<AltChartRange> AltChart::DrawChart(const PlorixFile* data,
                                                 const AltChartChoice& choice) {
    double yMin = 0, yMax = 0;
    scaler_.GetYRange(&yMin, &yMax);
    if (!(yMax > yMin) || picture_.isNull()) return std::nullopt;
    ClearChart();
    const AltChartRange range = data ? GatherXRange(*data, choice) : AltChartRange{};
    scaler_.SetXRange(range.xMin, range.xMax);
    if (!(range.xMax > range.xMin) || !data) return range;

    QPainter painter(&picture_);
    painter.setFont(font_);
    DrawGrid(painter, range);
    const auto [firstTrack, endTrack] = ChosenTracks(*data, choice.trackItem);
    for (int t = firstTrack; t < endTrack; ++t) {
        const auto [firstLeg, lastLeg] = ChosenLegs(*data, t, choice.leg);
        for (int s = firstLeg; s <= lastLeg; ++s)
            DrawLeg(painter, *data, t, s, t, choice.leg > 0, choice.timeAxis);
    }
    return range;
}

void AltChart::DrawGrid(QPainter& painter, const AltChartRange& range) {
    double yMin = 0, yMax = 0, start = 0, step = 0;
    scaler_.GetYRange(&yMin, &yMax);
    if (!CalcGridStep(yMin, yMax, kGridDivisions, &start, &step)) return;
    // The button shadow of the desktop's palette.
    painter.setPen(QPen(QApplication::palette().color(QPalette::Dark), 0, Qt::DotLine));
    const QFontMetrics metrics(font_);
    const int left = scaler_.XToPixel(range.xMin), right = scaler_.XToPixel(range.xMax);
    for (int k = 0; k < kMostGridLines; ++k) {
        const double y = start + k * step;
        if (!(y < yMax)) break;
        const int row = scaler_.YToPixel(y);
        const QString text = QString::fromStdString(altview::NumberText(y));
        const QRect box(left, row, metrics.horizontalAdvance(text), metrics.height());
        painter.fillRect(box, Qt::white);
        const QPen grid = painter.pen();
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        painter.setPen(grid);
        painter.drawLine(left, row, right, row);
    }
}

void AltChart::DrawLeg(QPainter& painter, const PlorixFile& data, int track, int leg,
                       int colourBase, bool byPositionInLeg, bool timeAxis) {
    WaitCursor wait;
    const int32_t pen = penColors_[static_cast<size_t>((colourBase + leg - 1) % 8)];
    painter.setPen(QPen(ColorFromRef(static_cast<uint32_t>(pen)), 0, Qt::SolidLine));
    int first = -1, last = -1;
    data.GetTrackSegmentRange(track, leg, &first, &last);
    if (first < 0 || last < first) return;
    QPoint previous;
    for (int i = first; i <= last; ++i) {
        double lat = 0, lon = 0, alt = 0;
        data.GetTrackPosition(track, i, &lat, &lon, &alt);
        double x = 0;
        if (!timeAxis) {
            x = data.GetTrackDistance(track, first, i);
        } else {
            const int64_t time = PointTime(data, track, i);
            x = HasTime(time) ? static_cast<double>(time) : byPositionInLeg ? i - first : i;
        }
        const QPoint point(scaler_.XToPixel(x), scaler_.YToPixel(alt));
        if (i > first) painter.drawLine(previous, point);
        previous = point;
    }
}
