// The simulated receiver's serial speed changes: it lists its rates on Cmnd_Speed_Query,
// answers Pid_Speed_Request with Pid_Speed_Accept and then listens at the new rate, and goes
// back to 9600 on Pid_Speed_Reset.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "tests/support/GarminSim.h"

namespace sim {

class SimSpeed : public SimFeature {
  public:
    void SetRates(std::vector<uint32_t> rates);
    // Answer every request with this rate (or with another packet id) instead of the rate
    // asked for.
    void SetAcceptAnswer(std::optional<uint32_t> rate, uint8_t id = Pid_Speed_Accept);
    // Accept the request but keep listening at the old rate, as if the switch failed.
    void SetStayAtOldRate(bool stay);
    // Switch, but do not hear the host's rate checks, as if they were lost on the line.
    void SetMissChecks(bool miss);

    // Rates the host asked for, in order, and the number of checks and resets it sent.
    std::vector<uint32_t> Requests() const;
    int Checks() const;
    int Resets() const;

    bool OnCommand(GarminSimulator& sim, uint16_t command) override;
    bool OnPacket(GarminSimulator& sim, const Frame& frame) override;
    bool Unheard(const Frame& frame) override;

  private:
    mutable std::mutex mutex_;
    std::vector<uint32_t> rates_ = {9600, 19200, 38400, 57600, 115200};
    std::optional<uint32_t> acceptRate_;
    uint8_t acceptId_ = Pid_Speed_Accept;
    bool stay_ = false;
    bool missChecks_ = false;
    std::vector<uint32_t> requests_;
    int checks_ = 0;
    int resets_ = 0;
};

}  // namespace sim
