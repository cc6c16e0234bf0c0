// A byte source the test feeds by hand, and an event sink that records NMEAReceived.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/base/ZubEvents.h"
#include "control/nmea/NmeaByteSource.h"

// Polls `done` until it holds or `limit` has passed; true when it holds.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class FakeSource : public NmeaByteSource {
  public:
    // Shared with the test so that it outlives the source the receiver destroys.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::string> chunks;
        // Read looks at this before the queue, so chunks already pushed stay there while it is not
        // Data. It is read under mutex, and a Read already waiting does not notice a change.
        NmeaByteSource::Status answer = NmeaByteSource::Status::Data;  // when not Data: always this
        std::atomic<int> reads{0};
        std::atomic<bool> destroyed{false};
        std::atomic<bool> listening{false};  // the receiver waits for bytes: its drain is over

        // Bytes pushed after this are decoded, not drained.
        bool WaitUntilListening() {
            return WaitUntil([this] { return listening.load(); });
        }

        void Push(std::string chunk) {
            {
                std::lock_guard lock(mutex);
                chunks.push_back(std::move(chunk));
            }
            wake.notify_all();
        }
        bool Empty() {
            std::lock_guard lock(mutex);
            return chunks.empty();
        }
    };

    explicit FakeSource(Shared& shared) : shared_(shared) {}
    ~FakeSource() override { shared_.destroyed = true; }

    Result Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override {
        ++shared_.reads;
        // A read with zero timeout is a drain poll and leaves the flag alone. Once set, it is
        // never cleared.
        if (timeout.count() > 0) shared_.listening = true;
        std::unique_lock lock(shared_.mutex);
        if (shared_.answer != Status::Data) return {shared_.answer, 0};
        // The predicate covers spurious wakeups and chunks pushed before the wait began. With a
        // zero timeout it amounts to one look at the queue.
        if (!shared_.wake.wait_for(lock, timeout, [&] { return !shared_.chunks.empty(); }))
            return {Status::TimedOut, 0};
        std::string& front = shared_.chunks.front();
        // One read never joins chunks: a 10-byte chunk read through a 4-byte buffer comes out as
        // 4, 4 and 2 bytes, and the next chunk waits for its own read.
        const size_t n = std::min(buffer.size(), front.size());
        std::memcpy(buffer.data(), front.data(), n);
        front.erase(0, n);
        if (front.empty()) shared_.chunks.pop_front();
        return {Status::Data, n};
    }

  private:
    Shared& shared_;
};

struct NmeaEvent {
    int16_t valid;
    double lat, lon, alt;
    int32_t t;
    double vel;
    int16_t dir;
};

class EventLog : public ZubEvents {
  public:
    void Receiving(int32_t, int32_t) override {}
    void ChangeTransferSpeed(int32_t) override {}
    void NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t t, double vel,
                      int16_t dir) override {
        // Called before the mutex is taken, so the handler may itself call Events() without a
        // deadlock; it will not find the current event there yet.
        if (onEvent) onEvent();
        {
            std::lock_guard lock(mutex_);
            events_.push_back({valid, lat, lon, alt, t, vel, dir});
        }
        wake_.notify_all();
    }

    bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // More events than asked for also satisfy this, so a test that needs an exact number has
        // to check Events() as well. False means the limit passed first.
        return wake_.wait_for(lock, limit, [&] { return events_.size() >= count; });
    }
    std::vector<NmeaEvent> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    std::function<void()> onEvent;  // runs on the receiver's thread, before the event is kept

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<NmeaEvent> events_;
};
