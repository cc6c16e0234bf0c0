/*
 * Plays the receiver's side of a rate change, with settings that make it answer oddly, stay at the
 * old rate or miss checks. Commands and packets arrive through OnCommand and OnPacket, which
 * record what the host sent for the getters to report. One mutex guards the settings and records;
 * it is released before anything is sent, so the getters need not wait for the link.
 */
#include "tests/support/SimSpeed.h"

#include "CommonLib/ByteOrder.h"

namespace sim {

void SimSpeed::SetRates(std::vector<uint32_t> rates) {
    std::lock_guard lock(mutex_);
    rates_ = std::move(rates);
}

void SimSpeed::SetAcceptAnswer(std::optional<uint32_t> rate, uint8_t id) {
    std::lock_guard lock(mutex_);
    acceptRate_ = rate;
    acceptId_ = id;
}

void SimSpeed::SetStayAtOldRate(bool stay) {
    std::lock_guard lock(mutex_);
    stay_ = stay;
}

void SimSpeed::SetMissChecks(bool miss) {
    std::lock_guard lock(mutex_);
    missChecks_ = miss;
}

bool SimSpeed::Unheard(const Frame& frame) {
    std::lock_guard lock(mutex_);
    // The command word is read only once the id shows a command packet. Other commands are still
    // heard while checks are missed.
    return missChecks_ && frame[1] == Pid_Command_Data && FrameWord(frame) == Cmnd_Speed_Check;
}

std::vector<uint32_t> SimSpeed::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int SimSpeed::Checks() const {
    std::lock_guard lock(mutex_);
    return checks_;
}

int SimSpeed::Resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

bool SimSpeed::OnCommand(GarminSimulator& sim, uint16_t command) {
    if (command == Cmnd_Speed_Check) {
        std::lock_guard lock(mutex_);
        ++checks_;
        return true;
    }
    if (command != Cmnd_Speed_Query) return false;
    std::vector<uint8_t> data;
    {
        std::lock_guard lock(mutex_);
        le::Writer w(data);
        for (uint32_t rate : rates_) w.U32(rate);
    }
    sim.SendAcked(MakeFrame(0x70, data));  // the host does not look at the answer's id
    return true;
}

bool SimSpeed::OnPacket(GarminSimulator& sim, const Frame& frame) {
    if (frame[1] == Pid_Speed_Reset) {
        sim.SetBaudRate(9600);  // the ACK went out at the old rate already
        std::lock_guard lock(mutex_);
        ++resets_;
        return true;
    }
    if (frame[1] != Pid_Speed_Request) return false;
    uint32_t requested = le::Reader(FrameData(frame)).U32();
    uint32_t answer;
    uint8_t id;
    bool stay;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(requested);
        // Without a set rate the request is echoed. With 38400 set, a request for 57600 is
        // answered, and followed, with 38400.
        answer = acceptRate_.value_or(requested);
        id = acceptId_;
        stay = stay_;
    }
    std::vector<uint8_t> data;
    le::Writer(data).U32(answer);
    // The receiver switches once the host has acknowledged its answer.
    const bool moves = id == Pid_Speed_Accept && !stay;
    // The expected change is announced before the answer goes out. The rate itself changes only if
    // the answer was acknowledged; otherwise the old one stays.
    if (moves) sim.ExpectRateChange(answer);
    if (sim.SendAcked(MakeFrame(id, data)) && moves) sim.SetBaudRate(answer);
    return true;
}

}  // namespace sim
