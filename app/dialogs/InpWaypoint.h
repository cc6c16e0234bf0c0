// TfrmInpWaypoint and TfrmInpWaypointUTM: the dialogs in which a waypoint is entered by Ctrl+click
// on the map. The map window creates one per click, fills its edits, shows it modally and reads
// the edits after OK (1); Cancel, Esc and the close box answer 2. The UTM twin holds the easting
// in edtLatitude and the northing in edtLongitude, with the zone in edtZone1 and edtZone2.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmInpWaypoint : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmInpWaypoint(QWidget* owner = nullptr);

    QLabel* lblWaypointID;
    QLineEdit* edtWaypointID;  // turns what is typed into upper case
    QLabel* lblComment;
    QLineEdit* edtComment;
    QLabel* lblLatitude;
    QLineEdit* edtLatitude;
    QLabel* lblLongitude;
    QLineEdit* edtLongitude;
    QLabel* lblAltitude;
    QLineEdit* edtAltitude;
    QLabel* lblSymbol;
    QLineEdit* edtSymbol;
    QLabel* lblDspl;
    QLineEdit* edtDspl;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    void btnCancelClick();

    // Esc and the close box answer Cancel (2).
    void reject() override;

  protected:
    // Builds the dialog with the rows from the latitude on moved down by `shift` pixels.
    TfrmInpWaypoint(QWidget* owner, int shift);

  private:
    void FormCreate();
};
