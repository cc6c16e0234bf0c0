// TfrmModelID: what the receiver said about itself (model id, software version, description),
// shown by the main frame's GPS ID command. OK or Enter close it with result 1, Esc with 2.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmModelID : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmModelID(QWidget* parent = nullptr);
    ~TfrmModelID() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* stModelID;
    QLabel* stVersion;
    QLabel* stDescription;
    QPushButton* btnOK;

    // True when the key was the one it handles (Esc).
    bool btnOKKeyPress(int key);
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
