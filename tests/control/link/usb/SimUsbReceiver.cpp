/*
 * Hooks into the simulated device's packet callback, keeps the host's application packets as
 * frames and queues the scripted answer as bulk bursts. Answers stay stored, so a repeated request
 * is answered again; a request without a script meets silence.
 */
#include "SimUsbReceiver.h"

#include <algorithm>

#include "CommonLib/ByteOrder.h"
#include "control/link/GarminPacket.h"

Bytes PacketOfFrame(std::span<const uint8_t> frame) {
    return AppPacket(FrameId(frame), FrameData(frame));
}

SimUsbReceiver::SimUsbReceiver(SimUsbDevice& device) : device_(device) {
    // The callback holds this object's address, so the object must stay in place while the device
    // is in use.
    device_.onPacket = [this](SimUsbDevice&, const Bytes& packet) {
        le::Reader r(packet);
        uint8_t type = r.U8();
        r.Skip(3);
        uint16_t id = r.U16();
        r.Skip(2);
        uint32_t size = r.U32();
        // Packets of the other layer, and those cut short, are ignored.
        if (!r.ok() || type != 20 || size > r.remaining()) return;
        Bytes data(packet.begin() + 12, packet.begin() + 12 + size);
        hostFrames.push_back(MakeFrame(static_cast<uint8_t>(id), data));
        if (id == Pid_Product_Rqst) {
            Send(productAnswer_);
        } else if (id == Pid_Command_Data && size >= 2) {
            auto answer = commandAnswers_.find(le::Reader(data).U16());
            if (answer != commandAnswers_.end()) Send(answer->second);
        }
    };
}

void SimUsbReceiver::AnswerProductRequest(std::vector<Bytes> frames) {
    productAnswer_ = std::move(frames);
}

void SimUsbReceiver::AnswerCommand(uint16_t command, std::vector<Bytes> frames) {
    commandAnswers_[command] = std::move(frames);
}

void SimUsbReceiver::Send(const std::vector<Bytes>& frames) {
    // With a burst size of 8, 27 frames go out as 8, 8, 8 and 3. The size must be at least 1 for
    // the loop to advance.
    for (size_t at = 0; at < frames.size(); at += burstSize) {
        std::vector<Bytes> burst;
        for (size_t i = at; i < std::min(frames.size(), at + burstSize); ++i)
            burst.push_back(PacketOfFrame(frames[i]));
        device_.SendBulk(burst);
    }
}
