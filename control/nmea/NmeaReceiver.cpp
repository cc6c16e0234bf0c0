/*
 * Runs a worker thread that pulls bytes from a source, a serial port or one the caller supplies,
 * and pushes each chunk through the ring and the decoder until an event goes out. Opening stores
 * the source before the thread starts, and closing raises the stop flag, wakes the worker, joins
 * it and only then frees the source. That order lets the worker use the source without a lock.
 */
#include "control/nmea/NmeaReceiver.h"

#include <array>
#include <system_error>

#include "platform/LastError.h"
#include "platform/SerialPort.h"

namespace {

// What a receiver queued before the worker started is thrown away, up to this much (a source
// that never pauses must not keep the worker from starting).
constexpr int kDrainReads = 64;

class SerialSource : public NmeaByteSource {
  public:
    bool Open(int32_t port, int32_t baud) {
        // "COM1:" with its digit replaced: ports 1 to 9 only.
        if (port < 1 || port > 9) {
            lasterror::Set(lasterror::kFileNotFound);
            return false;
        }
        const char name[] = {'C', 'O', 'M', static_cast<char>('0' + port), ':', '\0'};
        serial::Dcb dcb;
        // The current settings are read first so that the fields not assigned below keep the
        // port's values.
        if (!port_.Open(name) || !port_.GetCommState(dcb)) return false;
        dcb.BaudRate = static_cast<uint32_t>(baud);
        dcb.ByteSize = 8;
        dcb.Parity = 0;
        // 0 is the DCB code for one stop bit.
        dcb.StopBits = 0;
        return port_.SetCommState(dcb);
    }

    Result Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override {
        const ptrdiff_t n = port_.Read(buffer, timeout);
        if (n < 0) return {Status::Failed, 0};
        // No bytes within the timeout is normal on a quiet line, so the worker polls again without
        // the pause a failure gets.
        if (n == 0) return {Status::TimedOut, 0};
        return {Status::Data, static_cast<size_t>(n)};
    }

  private:
    serial::SerialPort port_;
};

}  // namespace

NmeaReceiver::NmeaReceiver(ZubEvents* control, std::atomic<bool>& firstRmcSeen)
    : control_(control), firstRmcSeen_(firstRmcSeen) {}

NmeaReceiver::~NmeaReceiver() {
    Close();
}

bool NmeaReceiver::Open(int32_t port, int32_t baud) {
    if (source_) return false;
    auto serial = std::make_unique<SerialSource>();
    if (!serial->Open(port, baud)) {
        // Closing what never opened must not hide why the open failed.
        const uint32_t why = lasterror::Get();
        serial.reset();
        lasterror::Set(why);
        return false;
    }
    return Open(std::move(serial));
}

bool NmeaReceiver::Open(std::unique_ptr<NmeaByteSource> source) {
    // Assigning to a std::thread that is still joinable would terminate the process, hence the
    // last test.
    if (source_ || !source || worker_.joinable()) return false;
    source_ = std::move(source);
    // Close leaves the flag raised, so it is lowered before the new worker can look at it.
    stop_ = false;
    try {
        worker_ = std::thread(&NmeaReceiver::NmeaReceiveThread, this);
    } catch (const std::system_error& e) {
        source_.reset();
        lasterror::Set(lasterror::FromErrno(e.code().value()));
        return false;
    }
    return true;
}

void NmeaReceiver::Close() {
    {
        // Holding the mutex keeps the flag from changing between Pause's test and its wait, where
        // the notification would be lost.
        std::lock_guard lock(pauseMutex_);
        stop_ = true;
    }
    pauseWake_.notify_all();
    // On its own thread the worker ends once the event handler returns; the thread object
    // belongs to the owner's thread and is not touched here.
    if (IsWorkerThread()) return;
    // The worker may be inside a read on the source, so the source is freed only after the join.
    if (worker_.joinable()) worker_.join();
    source_.reset();
}

bool NmeaReceiver::GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                                    int16_t* signal) const {
    SatelliteEntry e;
    if (!decoder_.GetSatelliteData(n, e)) return false;
    if (prn) *prn = e.prn;
    if (elevation) *elevation = e.elevation;
    if (azimuth) *azimuth = e.azimuth;
    if (signal) *signal = e.signal;
    return true;
}

void NmeaReceiver::Receive(std::span<const uint8_t> bytes) {
    ring_.Append(bytes);
    // Emptying the ring of whole lines leaves at most 126 bytes, so the worker's next chunk fits:
    // 126 + 1024 = 1150 of 2047.
    for (int32_t n; (n = ring_.NextSentence(sentence_)) != 0;) {
        if (n < 0 || decoder_.Handle(sentence_) != NmeaSentence::Rmc) continue;
        // exchange answers the old value: false for the first accepted sentence, which is skipped,
        // and true from then on.
        if (!firstRmcSeen_.exchange(true)) continue;
        // Tested per sentence, because a handler may call Close while the chunk still holds more.
        if (!stop_) FireNMEAReceived();
    }
}

void NmeaReceiver::NmeaReceiveThread() {
    // Set before any event can fire, so that Close inside a handler recognises its own thread and
    // does not join itself.
    workerId_ = std::this_thread::get_id();
    Drain();
    std::array<uint8_t, 1024> buffer{};
    while (!stop_) {
        const NmeaByteSource::Result r = source_->Read(buffer, kPollTimeout);
        switch (r.status) {
            case NmeaByteSource::Status::Data:
                Receive(std::span(buffer).first(r.count));
                break;
            case NmeaByteSource::Status::TimedOut:
                break;
            case NmeaByteSource::Status::HungUp:
            case NmeaByteSource::Status::Failed:
                // A dead port answers at once, every time; rest instead of spinning.
                Pause(kRetryPause);
                break;
        }
    }
}

void NmeaReceiver::Drain() {
    std::array<uint8_t, 1024> buffer{};
    // At most 64 reads of 1024 bytes, 65536 in all, are dropped; a timeout or failure ends it
    // sooner.
    for (int i = 0; i < kDrainReads && !stop_; ++i) {
        if (source_->Read(buffer, std::chrono::milliseconds(0)).status !=
            NmeaByteSource::Status::Data)
            return;
    }
}

void NmeaReceiver::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    // The predicate ends the rest early on Close and resumes waiting after a spurious wake-up.
    pauseWake_.wait_for(lock, duration, [this] { return stop_.load(); });
}

void NmeaReceiver::FireNMEAReceived() {
    if (!control_) return;
    const NmeaFix& f = decoder_.Fix();
    control_->NMEAReceived(static_cast<int16_t>(f.valid), f.latitude, f.longitude, f.altitude,
                           f.time, f.speed, static_cast<int16_t>(f.course));
}
