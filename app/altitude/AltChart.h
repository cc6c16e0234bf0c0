// The altitude chart of a data object, drawn into a picture: altitude upwards against the
// distance along a leg or the time of day. No widget here; TfrmAltView shows the picture.
#pragma once

#include <QFont>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

class Alt;
class PlorixFile;
class QPainter;

struct AltChartChoice {
    int trackItem = 0;  // item of the track chooser: 0 all tracks, t > 0 track t - 1 only
    int leg = 0;        // 0 all legs, else leg `leg` of each chosen track
    bool timeAxis = false;
};

struct AltChartRange {
    double xMin = 0;
    double xMax = 0;
};

class AltChart {
  public:
    // Neither is owned; the picture is the view's bitmap (32-bit), the scaler carries the y range
    // that the user chose and takes the x range of every drawing. Legs are drawn in the pen
    // colours (0x00BBGGRR) of the settings.
    AltChart(QImage& picture, Alt& scaler, const std::array<int32_t, 8>& penColors,
             QFont font = QFont());

    // Black all over.
    void ClearChart();
    // Clears and draws the chosen tracks of `data` (null: none) and answers the x range it
    // used. When the scaler's y range is empty nothing is drawn and the picture stays as it was:
    // the answer is then nothing.
    std::optional<AltChartRange> DrawChart(const PlorixFile* data, const AltChartChoice& choice);

  private:
    AltChartRange GatherXRange(const PlorixFile& data, const AltChartChoice& choice) const;
    void DrawGrid(QPainter& painter, const AltChartRange& range);
    // One leg as a line in pen colour (colourBase + leg - 1) mod 8. Points without a time on
    // the time axis are placed by index: their place in the leg when byPositionInLeg, else their
    // index in the track.
    void DrawLeg(QPainter& painter, const PlorixFile& data, int track, int leg, int colourBase,
                 bool byPositionInLeg, bool timeAxis);

    QImage& picture_;
    Alt& scaler_;
    const std::array<int32_t, 8>& penColors_;
    QFont font_;
};
