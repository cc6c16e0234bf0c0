// TfrmSelWaypoint: the list of a data object's waypoint IDs that closes as soon as one is
// clicked. The route editor and the calibration dialog open it to pick a waypoint.
#pragma once

#include <QDialog>

class QListWidget;
class PlorixFile;

class TfrmSelWaypoint : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmSelWaypoint(QWidget* owner = nullptr);

    // Shows the picker over the waypoints of `data`; the index of the clicked waypoint, or -1
    // when the user closed it without one (also for data without waypoints).
    static int Pick(QWidget* owner, const PlorixFile& data);

    QListWidget* lbWaypoint;

    // Lists every waypoint's ID in waypoint order; the opener reads lbWaypoint's current row.
    void LoadWaypoints(const PlorixFile* data);
    void FormShow() {}
    void FormClose() {}
    void lbWaypointClick();

    void reject() override;

  private:
    const PlorixFile* FData = nullptr;
};
