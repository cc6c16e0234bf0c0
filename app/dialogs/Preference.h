// TfrmPreference: colours, pen widths, position mark, port, highest transfer speed and the
// coordinate text style. The settings change at three moments: the mark and the colours at once,
// the pen widths and the port when the main frame reads them after OK, and the coordinate style
// and the speed when the dialog is destroyed, whatever its result. OK gives 1; Esc (from any
// control) and the close box give 2.
#pragma once

#include <QDialog>
#include <array>

#include "app/dialogs/PreferenceGlue.h"

class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class VXTOption;

class TfrmPreference : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    // Shows and changes `settings`, the program's one settings object.
    explicit TfrmPreference(VXTOption& settings, QWidget* owner = nullptr);
    // Stores the coordinate format and the highest speed (FormDestroy).
    ~TfrmPreference() override;

    QPushButton* btnOK;
    QGroupBox* gbTraceIcon;
    QLabel* imgTraceMark;
    QComboBox* cbTraceMark;
    QGroupBox* gbColor;
    std::array<QLabel*, 8> Label{};
    std::array<QPushButton*, 8> pnlSelColor{};
    QGroupBox* gbPenWidth;
    QLabel* lblTrackPenWidth;
    QLabel* lblRoutePenWidth;
    QSpinBox* udTrackPenWidth;
    QSpinBox* udRoutePenWidth;
    QLineEdit* edtTrackPenWidth;  // the up-downs' own edits
    QLineEdit* edtRoutePenWidth;
    QGroupBox* gbCommPort;
    QLabel* lbCommPort;
    QComboBox* cbCommPort;
    QLabel* lbMaxBaudrate;
    QComboBox* cbMaxBaudrate;
    QGroupBox* gbWaypointColor;
    QPushButton* pnlWptColor;
    QGroupBox* gbCoordFmt;
    QRadioButton* rbDeg;
    QRadioButton* rbDM;
    QRadioButton* rbDMS;
    QRadioButton* rbUTM;
    QColorDialog* ColorDialog1;

    void FormCreate();
    void FormDestroy();
    void cbTraceMarkChange();
    void pnlSelColor0Click(QPushButton* sender);
    void pnlWptColorClick();

    void reject() override;

  private:
    // Runs the colour dialog; false when it was cancelled.
    bool PickColor(QColor& chosen);

    VXTOption& settings_;
    void ShowTraceMark(const QString& name);
};

// The main frame's preference command: the dialog owned by `owner` over `settings`, shown
// modally, read and deleted (its destruction stores the coordinate style and the speed).
PreferenceAnswer RunPreferenceDialog(QWidget* owner, VXTOption& settings);

// A colour panel shows `ref` (0x00BBGGRR).
void ShowPanelColor(QPushButton* panel, int ref);
