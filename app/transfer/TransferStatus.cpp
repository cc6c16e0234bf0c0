/*
 * Shows a running transfer's progress and speed and passes on the wish to cancel. Each showing
 * resets the bar and the abort flag through FormShow; ShowProgress and ShowSpeed then update the
 * widgets, and Cancel raises the flag and calls the abort callback. The window does not close
 * itself on Cancel.
 */
#include "app/transfer/TransferStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/CenterOverWindow.h"

TfrmTransferStatus::TfrmTransferStatus(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmTransferStatus");
    setWindowTitle("Transfer Status");
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lblSpeed = new QLabel("9600", this);
    lblSpeed->setObjectName("lblSpeed");
    // Room for the fastest rate, so the label keeps its size while the rate changes.
    lblSpeed->setMinimumWidth(lblSpeed->fontMetrics().horizontalAdvance("1152000"));
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSpeed);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addLayout(bottom);
    resize(395, 104);
}

TfrmTransferStatus::~TfrmTransferStatus() = default;

void TfrmTransferStatus::CenterOverChild(QWidget* window) {
    CenterOverWindow(this, window);
}

void TfrmTransferStatus::ShowProgress(int32_t received, int32_t total) {
    // A maximum of 0 would turn the bar into a busy indicator, and clamp needs an upper bound that
    // is not below 0.
    if (total <= 0) return;
    // The maximum goes first because QProgressBar ignores a value outside its range: with the
    // initial maximum of 100, setting 150 of 300 would have no effect.
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(std::clamp(received, 0, total));
}

void TfrmTransferStatus::ShowSpeed(int32_t speed) {
    lblSpeed->setText(QString::number(speed));
}

void TfrmTransferStatus::showEvent(QShowEvent* event) {
    FormShow();
    QWidget::showEvent(event);
}

void TfrmTransferStatus::FormShow() {
    // Clears an earlier Cancel, which would otherwise still be set for the next transfer.
    FAbort = 0;
    ProgressBar1->setValue(0);
}

void TfrmTransferStatus::btnCancelClick() {
    // The flag is raised before the callback, so code that resumes because of the abort already
    // reads 1.
    FAbort = 1;
    // Calling an empty std::function throws, hence the test.
    if (AbortTransfer) AbortTransfer();
}
