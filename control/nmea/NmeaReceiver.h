// Follows a receiver that streams NMEA 0183 sentences: one worker thread reads the port,
// cuts the text into sentences, decodes them and fires NMEAReceived for each "$GPRMC"
// (only the "$GP" talker is followed).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "control/base/ZubEvents.h"
#include "control/nmea/NmeaByteSource.h"
#include "control/nmea/NmeaDecoder.h"
#include "control/nmea/NmeaRing.h"

class NmeaReceiver {
  public:
    // `firstRmcSeen` belongs to the owning control and outlives the receiver: the very first
    // "$GPRMC" a control receives fires nothing, later receivers of the same control fire
    // from their first one on.
    NmeaReceiver(ZubEvents* control, std::atomic<bool>& firstRmcSeen);
    ~NmeaReceiver();  // Close, also when the worker is still running
    NmeaReceiver(const NmeaReceiver&) = delete;
    NmeaReceiver& operator=(const NmeaReceiver&) = delete;

    // Opens serial port COMn (n = 1 to 9) at `baud`, 8 data bits, no parity, one stop bit, and
    // starts the worker. False, with nothing left open, when a port is open already or this one
    // cannot be opened or set up (the platform's last error says why).
    bool Open(int32_t port, int32_t baud);
    // Starts the worker on an already open source (false when one is open already).
    bool Open(std::unique_ptr<NmeaByteSource> source);
    // Stops the worker and closes the port. Called from inside the event handler it only asks
    // the worker to end once the handler returns; the destructor of a receiver must then run on
    // another thread.
    void Close();
    bool IsOpen() const { return source_ != nullptr; }
    // True on the receiver's own worker thread (inside its event handler).
    bool IsWorkerThread() const { return workerId_.load() == std::this_thread::get_id(); }

    int32_t GetNumSatellite() const { return decoder_.GetNumSatellite(); }
    bool GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                          int16_t* signal) const;

    // What the worker does with every chunk it reads: ring, sentences, decoding, events.
    // Public so that the decoding can be driven without a port or thread.
    void Receive(std::span<const uint8_t> bytes);
    const NmeaFix& Fix() const { return decoder_.Fix(); }

    // How long the worker waits for bytes before it looks at the run flag again, and how long it
    // rests after the port hung up or failed (so a dead port never spins the processor).
    static constexpr std::chrono::milliseconds kPollTimeout{50};
    static constexpr std::chrono::milliseconds kRetryPause{200};

  private:
    void NmeaReceiveThread();
    void Drain();
    void Pause(std::chrono::milliseconds duration);
    void FireNMEAReceived();

    ZubEvents* control_;
    std::atomic<bool>& firstRmcSeen_;
    std::unique_ptr<NmeaByteSource> source_;
    std::atomic<bool> stop_{false};            // raised by Close; the worker ends and fires no more
    std::thread worker_;                       // touched only by the owner's thread
    std::atomic<std::thread::id> workerId_{};  // set by the worker itself as it starts
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;

    // Touched only by the worker (or by Receive's caller when there is no worker).
    NmeaRing ring_;
    std::string sentence_;
    NmeaDecoder decoder_;
};
