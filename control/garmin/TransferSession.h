// The frame every transfer runs in: the abort flag cleared, the rate negotiated, a link of its
// own, the conversation, the last system error, closing the link and the rate reset
// (ZubData::NegotiatedTransfer).
#pragma once

#include "control/link/DeviceLink.h"
#include "control/store/ZubData.h"

template <typename Conversation>
int32_t RunTransfer(ZubData& data, const PortSettings& port, Conversation&& conversation) {
    return data.NegotiatedTransfer(port, std::forward<Conversation>(conversation));
}
