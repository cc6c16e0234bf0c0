// The track editor's pages: the tracks, the legs of one track and the points of one leg.
#include <QComboBox>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditorCells.h"
#include "app/settings/VXTOption.h"
#include "app/ui/StringGrid.h"

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// Kilometres along the track from point i to point j.
std::string KmText(const PlorixFile& data, int t, int i, int j) {
    return Format("%9.3f", data.GetTrackDistance(t, i, j) * 0.001);
}

// A grid of `rows` data rows; fewer than two give one row, emptied.
void SizeRows(StringGrid* grid, int rows) {
    if (rows >= 2) {
        grid->SetRowCount(rows + 1);
        return;
    }
    grid->SetRowCount(2);
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 1, "");
}

// Leg numbers are 16-bit in the points; a damaged count beyond them would only add empty rows.
constexpr int kMaxLegs = INT16_MAX;

}  // namespace

void TfrmEditTrack::ShowTracks() {
    cbSelTrack->clear();
    const int n = FWorkData ? FWorkData->trackCount : 0;
    SizeRows(sgTrack, n);
    for (int t = 0; t < n; ++t) {
        char name[128];
        FWorkData->GetTrackName(t, name, sizeof name);
        const int count = FWorkData->GetTrackDataCount(t);
        const int row = t + 1;
        sgTrack->SetCells(0, row, std::to_string(row));
        sgTrack->SetCells(1, row, name);
        cbSelTrack->addItem(sgTrack->CellText(1, row));
        sgTrack->SetCells(2, row,
                          count > 0 ? KmText(*FWorkData, t, 0, count - 1) : Format("%9.3f", 0.0));
        sgTrack->SetCells(3, row, Format("%5d", count));
    }
    FCurrentTrack = n > 0 ? 0 : -1;
    cbSelTrack->setCurrentIndex(FCurrentTrack);
}

void TfrmEditTrack::ShowLegs(int t) {
    const bool exists = FWorkData && t >= 0 && t < FWorkData->trackCount;
    const int m = exists ? std::clamp(FWorkData->GetTrackSegmentCount(t), 0, kMaxLegs) : 0;
    ResetSegmentUpDown(m);
    SizeRows(sgTrackSegment, m);
    for (int s = 1; s <= m; ++s) {
        sgTrackSegment->SetCells(0, s, std::to_string(s));
        sgTrackSegment->SetCells(1, s, std::to_string(FWorkData->GetTrackSegmentDataCount(t, s)));
        int a = -1, b = -1;
        const bool hasPoints = FWorkData->GetTrackSegmentRange(t, s, &a, &b);
        sgTrackSegment->SetCells(2, s, hasPoints ? KmText(*FWorkData, t, a, b) : "");
        int first = -1, last = -1;
        if (!FWorkData->FindMovingRange(t, s, kMovingSpeed, &first, &last)) {
            // No moving part: nothing of another leg or track may stay in its cells.
            sgTrackSegment->SetCells(3, s, "");
            sgTrackSegment->SetCells(4, s, "");
            continue;
        }
        const int seconds = FWorkData->GetTrackElapsedTime(t, first, last);
        const int hours = seconds / 3600;
        sgTrackSegment->SetCells(
            3, s, Format("%02d:%02d:%02d", hours, seconds / 60 - hours * 60, seconds % 60));
        const double kmh =
            seconds > 0 ? FWorkData->GetTrackDistance(t, first, last) / seconds * 3.6 : 0.0;
        sgTrackSegment->SetCells(4, s, Format("%5.1f", kmh));
    }
}

void TfrmEditTrack::ShowLegDetail(int t, int legIndex) {
    const bool exists = FWorkData && t >= 0 && t < FWorkData->trackCount;
    const int s = legIndex + 1;
    const int k = exists ? FWorkData->GetTrackSegmentDataCount(t, s) : 0;
    SizeRows(sgTrackDetail, k);
    int first = -1, last = -1;
    if (!exists || !FWorkData->GetTrackSegmentRange(t, s, &first, &last)) return;
    for (int i = first; i <= last; ++i) {
        const int row = i - first + 1;
        double lat = 0, lon = 0, alt = 0;
        FWorkData->GetTrackPosition(t, i, &lat, &lon, &alt);
        sgTrackDetail->SetCells(0, row, std::to_string(i + 1));
        sgTrackDetail->SetCells(1, row, CoordinateText(lat, settings_.TextCoordinateFormat));
        sgTrackDetail->SetCells(2, row, CoordinateText(lon, settings_.TextCoordinateFormat));
        sgTrackDetail->SetCells(3, row, Format("%7.1f", alt));
        // The leg's first point has no step within the leg: the point before it belongs to
        // another leg.
        const bool step = i > first;
        sgTrackDetail->SetCells(4, row, step ? KmText(*FWorkData, t, i - 1, i) : "");
        sgTrackDetail->SetCells(5, row,
                                step ? Format("  %03d", FWorkData->GetTrackDirection(t, i)) : "");
        std::string speed;
        if (i > first && i < last) {
            const int seconds = FWorkData->GetTrackElapsedTime(t, i - 1, i + 1);
            if (seconds != 0)
                speed =
                    Format("%7.3f", FWorkData->GetTrackDistance(t, i - 1, i + 1) / seconds * 3.6);
        }
        sgTrackDetail->SetCells(6, row, speed);
        // Local time: the calendar of the time shifted by the data's own offset, whatever zone
        // the computer is in. The sum wraps as the 32-bit times do.
        const auto local =
            static_cast<int32_t>(static_cast<uint32_t>(FWorkData->GetTrackTime(t, i)) -
                                 static_cast<uint32_t>(FWorkData->timeZone));
        short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        PlorixFile::TimeToSystemTime(local, &year, &month, &day, &hour, &minute, &second);
        sgTrackDetail->SetCells(
            7, row,
            Format("%02d:%02d:%02d %04d/%02d/%02d", hour, minute, second, year, month, day));
    }
}
