// A simulated Garmin receiver behind a pseudo-terminal. The simulator owns the master side;
// the control (or gpsbabel) opens the slave as its serial port. It frames, acknowledges and
// answers on its own thread, and can inject line faults.
//
// The core knows identification and the transfer envelope (Pid_Records ... Pid_Xfer_Cmplt);
// each kind of data is a SimFeature in its own file that answers its commands and packets.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "control/link/GarminPacket.h"

namespace sim {

using Frame = std::vector<uint8_t>;  // unstuffed, as control/link/GarminPacket.h builds them

struct Protocol {
    char tag;
    uint16_t number;
};

struct ProductInfo {
    int16_t productId = 130;  // eTrex
    int16_t softwareVersion = 325;
    std::string description = "eTrex Software Version 3.25";
    bool sendProtocolArray = true;
    // Packets sent (and acknowledged) before the product data, as a confused receiver might.
    std::vector<Frame> sentBefore;
    std::vector<Protocol> protocols = {{'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 108},
                                       {'A', 201}, {'D', 202}, {'D', 108}, {'D', 210}, {'A', 301},
                                       {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501}};
};

enum class Fault {
    Nak,          // the next packet from the host is answered with a NAK
    BadChecksum,  // the next packet sent goes out with a wrong checksum
    DropByte,     // the next packet sent loses one byte on the line
    Oversized,    // the next packet sent is preceded by a frame of 255 data bytes
    Silence,      // the next packet from the host is ignored (no ACK, no answer)
    HangUp,       // the line is hung up before the next packet is sent
    WrongAck,     // the next packet from the host is acknowledged with another id
};

class GarminSimulator;

class SimFeature {
  public:
    virtual ~SimFeature() = default;
    // A Pid_Command_Data from the host, already acknowledged; true when this feature answers it.
    virtual bool OnCommand(GarminSimulator& sim, uint16_t command) {
        (void)sim;
        (void)command;
        return false;
    }
    // True for a packet the receiver does not hear at all (no ACK, no answer).
    virtual bool Unheard(const Frame& frame) {
        (void)frame;
        return false;
    }
    // Any other packet from the host, already acknowledged; true when handled.
    virtual bool OnPacket(GarminSimulator& sim, const Frame& frame) {
        (void)sim;
        (void)frame;
        return false;
    }
    // A host upload opened with Pid_Records (count) or ended with Pid_Xfer_Cmplt (its word).
    virtual void OnUploadStart(GarminSimulator& sim, uint16_t count) {
        (void)sim;
        (void)count;
    }
    virtual void OnUploadEnd(GarminSimulator& sim, uint16_t word) {
        (void)sim;
        (void)word;
    }
};

class GarminSimulator {
  public:
    GarminSimulator();
    ~GarminSimulator();
    GarminSimulator(const GarminSimulator&) = delete;
    GarminSimulator& operator=(const GarminSimulator&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // Points the control's COMn at this receiver (through ZELNIK_COMn).
    void AttachAsComPort(int n) const;

    // Configuration; call from the test thread, not while the host talks.
    void SetProduct(const ProductInfo& product);
    void AddFeature(std::shared_ptr<SimFeature> feature);
    // The fault strikes `count` times, after letting `after` chances for it pass (for the
    // sending faults a chance is one packet sent; for the others one packet heard).
    void InjectFault(Fault fault, int count = 1, int after = 0);
    // Every packet of this id from the host is answered with a NAK from now on.
    void RefusePackets(uint8_t id);
    // From now on the receiver hears and sends nothing, as one switched off with its cable still
    // in; the host's frames are still recorded. Any thread, features included.
    void SwitchOff();
    // When SwitchOff took effect; nullopt while the receiver is on.
    std::optional<std::chrono::steady_clock::time_point> SwitchedOffAt() const;
    // Bytes go out no faster than the current baud rate would carry them, and a frame from
    // the host is taken only once its wire time has passed (0: as fast as the pty goes).
    void SetPacing(bool paced);
    // The rate the receiver listens at; a host whose line runs at another rate is not heard.
    void SetBaudRate(uint32_t baud);
    uint32_t BaudRate() const;
    // The receiver has agreed to move to `baud`: until it has, a frame at that rate is heard
    // too (and completes the move), however late the simulator's thread sees the host switch.
    void ExpectRateChange(uint32_t baud);

    // Every good frame the host sent, ACKs included, in order.
    std::vector<Frame> HostFrames() const;
    void ClearHostFrames();
    // Waits until the host has sent this frame (at any time so far).
    bool WaitForHostFrame(const Frame& frame, std::chrono::milliseconds timeout) const;
    // Waits until the host has sent `count` frames in all.
    bool WaitForHostFrames(size_t count, std::chrono::milliseconds timeout) const;
    // Bytes the host wrote, on the line, in all.
    uint64_t HostBytes() const { return hostBytes_; }
    uint64_t SentBytes() const { return sentBytes_; }
    // The time all bytes of both directions took on the line at the rates they went at: the
    // least any exchange can take.
    double WireSeconds() const { return wireMicros_ / 1e6; }

    // For features, on the simulator's thread: sends a data packet and waits for the host's ACK
    // of it, sending again after a NAK or a silence. False when the host gave up or sent an
    // abort command instead (then Aborted() is true).
    bool SendAcked(Frame frame);
    bool Aborted() const { return aborted_; }
    // The line speed the host has set on its end of the pty.
    uint32_t HostLineSpeed() const;

  private:
    void Run();
    void Serve();
    bool ReadFrame(Frame& frame, std::chrono::milliseconds timeout);
    void Dispatch(const Frame& frame);
    void SendProduct();
    void SendRaw(const Frame& frame, bool corruptChecksum = false, bool dropByte = false);
    void WriteLine(const std::vector<uint8_t>& bytes);
    void SendAck(uint8_t id, uint8_t ackId = Pid_Ack_Byte);
    bool TakeFault(Fault fault);
    void HangUp();

    int master_ = -1;
    int slave_ = -1;  // kept open so the line stays up while the host closes and reopens it
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable hostFrameArrived_;
    ProductInfo product_;
    std::vector<std::shared_ptr<SimFeature>> features_;
    struct PendingFault {
        Fault fault;
        int count;
        int after;
    };
    std::vector<PendingFault> faults_;
    std::vector<uint8_t> refused_;
    std::vector<Frame> hostFrames_;
    bool paced_ = false;
    std::atomic<bool> off_{false};
    std::optional<std::chrono::steady_clock::time_point> switchedOffAt_;
    std::atomic<uint32_t> baud_{9600};
    std::atomic<uint32_t> nextBaud_{0};

    // Simulator thread only.
    FrameDecoder decoder_;
    std::vector<uint8_t> pendingInput_;
    size_t pendingPos_ = 0;
    uint32_t pendingLineSpeed_ = 0;  // the host's line speed when those bytes were read
    std::chrono::steady_clock::time_point frameStart_{};
    size_t frameWireBytes_ = 0;
    std::chrono::steady_clock::time_point lineFreeAt_{};
    // When the host frame not yet answered had fully arrived (paced): where its answer starts.
    std::optional<std::chrono::steady_clock::time_point> answerFrom_;
    std::vector<Frame> deferred_;
    bool aborted_ = false;
    std::atomic<uint64_t> hostBytes_{0};
    std::atomic<uint64_t> sentBytes_{0};
    std::atomic<uint64_t> wireMicros_{0};
};

// The u16 at the start of a frame's data (0 when it is shorter).
uint16_t FrameWord(const Frame& frame);

}  // namespace sim
