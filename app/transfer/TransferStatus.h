// TfrmTransferStatus: the progress window of a running transfer, above the map windows. It shows
// the progress and the line speed the frame hands on from the control, and its Cancel asks the
// transfer to end. The command that started the transfer shows it; the completion closes it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmTransferStatus : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmTransferStatus(QWidget* parent = nullptr);
    ~TfrmTransferStatus() override;

    QProgressBar* ProgressBar1;
    QLabel* lblSpeed;
    QPushButton* btnCancel;

    // 0 from the showing until Cancel, then 1. Written here, read by the transfer's thread.
    std::atomic<uint8_t> FAbort{0};
    // Ends the running transfer inside the control; set by whoever shows the window.
    std::function<void()> AbortTransfer;
    // The map window whose transfer the window shows; only its completion closes it.
    QPointer<QObject> FOwner;

    void CenterOverChild(QWidget* window);
    // The control's progress: `received` of `total` packets or points.
    void ShowProgress(int32_t received, int32_t total);
    void ShowSpeed(int32_t speed);

    void FormShow();
    void btnCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;
};
