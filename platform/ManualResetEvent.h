// Stand-in for a Win32 manual-reset event object: any thread sets it, and it stays set until it
// is reset. A wait on a device may wait on the event as well (serial::SerialPort::Read), so that
// setting it ends that wait at once. On Linux an eventfd, readable while the event is set.
#pragma once

#include <atomic>
#include <mutex>

namespace waitable {

class ManualResetEvent {
  public:
    ManualResetEvent();
    ~ManualResetEvent();
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();    // SetEvent
    void Reset();  // ResetEvent
    bool IsSet() const { return set_; }
    // For poll(): readable while the event is set. -1 when the system had no descriptor to
    // spare; the event still works then, but it wakes no wait early.
    int Handle() const { return fd_; }

  private:
    std::mutex mutex_;  // Set and Reset change the flag and the descriptor together
    std::atomic<bool> set_{false};
    int fd_ = -1;
};

}  // namespace waitable
