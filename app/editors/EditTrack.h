// TfrmEditTrack: the tracks of one map window on three pages: the tracks (name, length, point
// count), the legs of the chosen track (points, length, air time and speed of the moving part)
// and the points of the chosen leg. It edits a private copy of the window's data; Update copies
// the tracks back (modal result 1), Discard and the close box drop every change (2).
//
// Use: editor.LoadTracks(window, data); editor.exec().
#pragma once

#include <memory>

#include "app/editors/EditorDialog.h"
#include "app/editors/PositionDisplay.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class PlorixFile;
class StringGrid;
class VXTOption;

class TfrmEditTrack : public EditorDialog {
    Q_OBJECT

  public:
    static constexpr int kResultUpdate = 1;
    static constexpr int kResultDiscard = 2;
    // Below this speed (km/h) a leg's points are not counted as moving.
    static constexpr double kMovingSpeed = 10.0;

    // `settings` give the coordinate style of the points page.
    explicit TfrmEditTrack(const VXTOption& settings, QWidget* owner = nullptr);
    ~TfrmEditTrack() override;

    QToolBar* ToolBar1;
    QToolButton* tbUpdate;
    QToolButton* tbDiscard;
    QComboBox* cbSelTrack;
    QSpinBox* udSegmentNo;
    QLineEdit* edtSegmentNo;  // the up-down's own edit
    QToolButton* tbDeleteTrack;
    QToolButton* tbDeleteTrackSegment;
    QToolButton* tbMerge;
    QToolButton* tbCopyClipblard;
    QStatusBar* StatusBar1;
    QTabWidget* pcTrack;
    QWidget* tsTrack;
    QWidget* tsTrackSegment;
    QWidget* tsTrackDetail;
    StringGrid* sgTrack;
    StringGrid* sgTrackSegment;
    StringGrid* sgTrackDetail;

    // A fresh working copy of `data` (the window's own object, which only Update changes); a
    // point clicked shows its position on `window`.
    void LoadTracks(PositionDisplay window, PlorixFile* data);

    // The track whose legs and points the pages show, -1 for none; the working copy (null
    // while closed).
    int CurrentTrack() const { return FCurrentTrack; }
    const PlorixFile* WorkingCopy() const { return FWorkData.get(); }

    void ShowTracks();
    void ShowLegs(int t);
    void ShowLegDetail(int t, int legIndex);

    void FormCreate();
    void FormShow() {}
    void FormClose() override;
    void cbSelTrackChange(int index);
    void edtSegmentNoChange();
    void tbMergeClick();
    void tbUpdateClick();
    void pcTrackChange();
    void tbDeleteTrackClick();
    void sgTrackClick();
    void tbDiscardClick();
    void tbDeleteTrackSegmentClick();
    void sgTrackDetailClick();
    void tbCopyClipblardClick();
    // The typed names become the tracks' names (at most 22 bytes kept).
    void sgTrackExit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The leg number in edtSegmentNo (0 when it is not a number).
    int SegmentNo() const;
    // udSegmentNo over legs 1..legs at position 1; disabled without legs or off the points page.
    void ResetSegmentUpDown(int legs);
    void RefreshSegmentUpDown();
    StringGrid* VisibleGrid() const;

    std::unique_ptr<PlorixFile> FWorkData;
    PlorixFile* FData = nullptr;
    const VXTOption& settings_;
    PositionDisplay FWindow;
    int FCurrentTrack = -1;
};
