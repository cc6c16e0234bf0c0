// TAboutBox: the program's name and version, and the version of the receiver control it hosts.
// OK or Enter close it with result 1, Esc or the close box with 2.
#pragma once

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class TZelnik;

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    // `zelnik` is the main frame's control wrapper, read on every showing; null shows the
    // version of no control (0).
    explicit TAboutBox(TZelnik* zelnik, QWidget* parent = nullptr);
    ~TAboutBox() override;

    QFrame* Panel1;
    QPushButton* OKButton;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* lbZelnikVer;
    QLabel* stZelnikVer;

    void FormShow();
    // True when the key was the one it handles (Esc).
    bool OKButtonKeyPress(int key);
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TZelnik* zelnik_;
};

// A control version as the about box shows it: eight upper-case hexadecimal digits.
QString ZelnikVersionText(int32_t version);
