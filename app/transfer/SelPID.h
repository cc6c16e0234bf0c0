// TfrmSelPID: asked during a transfer when the control does not know the receiver's model; the
// user picks one of six models. OK gives result 1, Cancel, Esc and the close box 2.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmSelPID : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    struct Model {
        const char* name;  // the radio button's object name
        const char* caption;
        int32_t productId;
    };
    static constexpr std::array<Model, 6> kModels = {{{"rbGPS38", "GPS38", 41},
                                                      {"rbGPS12", "GPS12", 87},
                                                      {"rbGPS3", "GPS3", 72},
                                                      {"rbeTrex", "eTrex", 130},
                                                      {"rbGPS76", "GPS76", 173},
                                                      {"rbGPSmap60Cx", "GPSmap60Cx", 292}}};

    explicit TfrmSelPID(QWidget* parent = nullptr);
    ~TfrmSelPID() override;

    QLabel* Label1;
    QLabel* Label2;
    QRadioButton* rbGPS38;
    QRadioButton* rbGPS12;
    QRadioButton* rbGPS3;
    QRadioButton* rbeTrex;
    QRadioButton* rbGPS76;
    QRadioButton* rbGPSmap60Cx;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    void btnCancelClick();
    void reject() override;

    // The product id of the first selected model; 0 when none is selected.
    int32_t SelectedProductID() const;

  private:
    std::array<QRadioButton*, 6> buttons_{};
};
