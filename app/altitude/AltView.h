// TfrmAltView: the altitude profile of one map window's tracks. The user chooses all tracks or
// one, all legs or one, distance or time across, and types the altitudes of the top and bottom
// edges (Enter applies them). The map window calls LoadTracks and SetRanges, then shows the form
// modally; the form is created once and reused by every window.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/altitude/Alt.h"

class ChartImage;
class PlorixFile;
class VXTOption;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;

class TfrmAltView : public QDialog {
    Q_OBJECT
  public:
    // The legs are drawn in the pen colours of `settings`.
    explicit TfrmAltView(const VXTOption& settings, QWidget* parent = nullptr);
    ~TfrmAltView() override;

    // Remembers the data (not owned) and lists "All Tracks" and its tracks; null changes nothing.
    void LoadTracks(PlorixFile* data);
    // The x range (and its labels) and the y range, shown in the edge boxes.
    void SetRanges(double xMin, double xMax, double yMin, double yMax);

    // How a text that is no number is reported when Enter is pressed; a message box unless a
    // test chooses otherwise.

    // The chart as last drawn.
    const QImage& Picture() const;

    ChartImage* imgAltView;
    QLabel* lbYUnit;
    QToolBar* ToolBar1;
    QComboBox* cbSelTrack;
    QLineEdit* cbSelSegment;
    QSpinBox* udSelSegment;
    QCheckBox* cbXTime;
    QLabel* stLeft;
    QLabel* stRight;
    QLineEdit* edtTop;
    QLineEdit* edtBottom;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void cbSelTrackChange();
    void cbSelSegmentChange();
    void cbXTimeClick();
    void edtTopKeyDown(QLineEdit* box);
    void edtTopKeyPress(QLineEdit* box);

    void ShowXRange(double min, double max);
    void ClearChart();
    void DrawChart();
    void SizePicture();

    const VXTOption& settings_;
    PlorixFile* FData = nullptr;
    std::unique_ptr<Alt> FAlt;
    int32_t FTimeAxis = 0;
};
