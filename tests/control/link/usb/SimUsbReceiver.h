// A receiver's answers on top of the simulated USB device: a product request or a transfer
// command is answered with scripted application packets on the bulk pipe, in bursts, the way
// receivers on USB send them. The host's application packets are kept as frames.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "SimUsbDevice.h"

class SimUsbReceiver {
  public:
    explicit SimUsbReceiver(SimUsbDevice& device);

    // The answer to Pid_Product_Rqst, given as frames (control/link/GarminPacket.h form).
    void AnswerProductRequest(std::vector<Bytes> frames);
    // The answer to a Pid_Command_Data with this command number.
    void AnswerCommand(uint16_t command, std::vector<Bytes> frames);
    // How many packets one bulk burst carries at most.
    size_t burstSize = 8;

    // Every application packet the host wrote, as a frame without checksum.
    std::vector<Bytes> hostFrames;

  private:
    void Send(const std::vector<Bytes>& frames);

    SimUsbDevice& device_;
    std::vector<Bytes> productAnswer_;
    std::map<uint16_t, std::vector<Bytes>> commandAnswers_;
};

// The USB packet carrying a frame's id and data.
Bytes PacketOfFrame(std::span<const uint8_t> frame);
