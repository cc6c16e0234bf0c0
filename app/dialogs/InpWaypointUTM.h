/*
 * Adds a zone row to the waypoint dialog, whose later rows move down.
 */
#pragma once

#include "app/dialogs/InpWaypoint.h"

class TfrmInpWaypointUTM : public TfrmInpWaypoint {
    Q_OBJECT
  public:
    explicit TfrmInpWaypointUTM(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* edtZone1;  // zone number
    QLineEdit* edtZone2;  // band letter
};
