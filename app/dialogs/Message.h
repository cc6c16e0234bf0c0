// TfrmMessage: the red message form of the user errors (ShowErrorMessage). One text, one OK
// button; Enter, Esc, the button and the close box all close it.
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
    // Shows `text` modally; returns when the form is closed. The frame installs this as the
    // program's error window.
    void ShowText(const QString& text);
};
