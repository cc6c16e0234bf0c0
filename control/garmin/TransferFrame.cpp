#include "control/garmin/TransferFrame.h"

#include "platform/LastError.h"

TransferFrame::TransferFrame(ZubData& zub, const PortSettings& port, bool watchAbort,
                             const LinkTimeouts& timeouts)
    : zub_(zub) {
    lasterror::Set(lasterror::kSuccess);
    link_ = zub.CreateLink(port.commPort, watchAbort, timeouts);
    open_ = link_ && link_->Open(static_cast<int16_t>(port.commPort), port.baudRate, port.parity,
                                 port.dataLength, port.stopBit);
}

TransferFrame::~TransferFrame() {
    // A poll that timed out and was retried leaves its error behind; a success reports none.
    zub_.lastError = succeeded_ ? 0 : static_cast<int32_t>(lasterror::Get());
    if (link_) link_->Close();
}

int32_t ZubData::NegotiatedTransfer(const PortSettings& port,
                                    const std::function<int32_t(DeviceLink&)>& exchange) {
    // Cleared before the negotiation, so that a Cancel pressed meanwhile stops the transfer.
    abortFlag.Reset();
    PortSettings transfer = port;
    transfer.baudRate = NegotiateSpeed(port);
    int32_t result = 0;
    {
        TransferFrame frame(*this, transfer, true);
        if (frame.IsOpen()) result = frame.Keep(exchange(frame.Link()));
    }
    if (transfer.baudRate > kBaseBaudRate) {
        // The rate reset runs after the transfer; the transfer's own outcome is what is kept.
        const int32_t transferError = lastError;
        ResetSpeed(transfer, transferError == static_cast<int32_t>(lasterror::kSemTimeout));
        lastError = transferError;
    }
    return result;
}
