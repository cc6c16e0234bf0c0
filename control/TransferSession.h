// The frame every transfer runs in: a link of its own, the conversation, the last system error,
// closing the link.
#pragma once

#include "control/DeviceLink.h"
#include "control/ZubData.h"
#include "platform/LastError.h"

template <typename Conversation>
int32_t RunTransfer(ZubData& data, const PortSettings& port, Conversation&& conversation) {
    const int32_t rate = 9600;  // the rate every receiver starts at
    data.abortFlag = 0;
    lasterror::Set(lasterror::kSuccess);
    int32_t result = 0;
    if (std::unique_ptr<DeviceLink> link = data.CreateLink(port.commPort, true)) {
        if (link->Open(static_cast<int16_t>(port.commPort), rate, port.parity, port.dataLength,
                       port.stopBit))
            result = conversation(*link);
        data.lastError = static_cast<int32_t>(lasterror::Get());
        link->Close();
    } else {
        data.lastError = static_cast<int32_t>(lasterror::Get());
    }
    return result;
}
