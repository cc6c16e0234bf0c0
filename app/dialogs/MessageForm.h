// TfrmMessage: the red message form of ShowErrorMessage. One text, one OK button; Enter, Esc,
// the button and the close box all close it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMessage : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMessage(QWidget* parent = nullptr);
    ~TfrmMessage() override;

    QLabel* stMsg1;
    QPushButton* bbOK;

    void bbOKClick();
};

// The program's message form, created by the main frame; ShowErrorMessage makes a form of its
// own for the one message while there is none. Cleared when that form is destroyed.
extern TfrmMessage* frmMessage;
