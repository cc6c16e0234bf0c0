// TfrmTransferControl: the dialog of a download or an upload. It chooses the kinds, the map
// datum, the port and (for a download) the time-zone offset in hours, west of UTC positive. OK
// stores the datum name, applies the datum, sets the port and identifies the receiver; for an
// upload it then copies the ticked kinds of the window's data into the control. OK gives 1;
// Cancel, Esc, the close box and a receiver that does not answer give 2.
//
// One dialog lives for the whole run: the kinds keep the last choice; the port, the offset and
// the datum (the one the control uses) are shown again each time.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class PlorixFile;
class TZelnik;
class VXTOption;

// The offset text of the dialog as seconds west of UTC: the decimal number at the start of the
// text (leading blanks skipped, the rest ignored, none gives 0) times 3600, truncated toward
// zero; a number beyond the 32-bit range gives that range's end.
int32_t TimeZoneOffsetSeconds(std::string_view text);

class TfrmTransferControl : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    // Lists the control's datums (FormCreate); the control and the settings (the stored port,
    // the chosen datum's name) outlive the dialog.
    TfrmTransferControl(TZelnik& zelnik, VXTOption& settings, QWidget* parent = nullptr);
    ~TfrmTransferControl() override;

    QCheckBox* cbTrack;
    QCheckBox* cbWaypoint;
    QCheckBox* cbRoute;
    QComboBox* cbMapDatum;
    QComboBox* cbCommPort;
    QLabel* stMapDatum;
    QLabel* stCommPort;
    QLabel* stTimeZoneOffset;
    QLineEdit* edtTimeZoneOffset;
    QSpinBox* udTimeZoneOffset;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The map window of the transfer and its data, which an upload's OK copies into the control.
    QWidget* FTargetWindow = nullptr;
    const PlorixFile* FTargetData = nullptr;
    bool FDownload = false;

    // The window, its data and the direction of the next showing: caption "Download" or
    // "Upload"; the offset controls are enabled for a download only.
    void SetTransfer(QWidget* window, const PlorixFile* data, bool download);
    // Centres the dialog on screen over `window`.
    void CenterOverChild(QWidget* window);

    // The port OK passed to the control (0 USB, 1..8 COM1..COM8).
    int16_t ChosenPort() const { return port_; }
    // The offset edit's text as seconds west of UTC.
    int32_t TimeZoneOffset() const;

    void FormCreate();
    void FormShow();
    void btnOKClick();
    void btnCancelClick();

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TZelnik& zelnik_;
    VXTOption& settings_;
    int16_t port_ = 1;
};
