#include "platform/ManualResetEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace waitable {

ManualResetEvent::ManualResetEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ManualResetEvent::~ManualResetEvent() {
    if (fd_ >= 0) close(fd_);
}

// The descriptor is readable only while the flag is set, so a wait it wakes always finds the
// flag set: the flag goes up before the descriptor and comes down after it.
void ManualResetEvent::Set() {
    std::lock_guard lock(mutex_);
    if (set_) return;
    set_ = true;
    const uint64_t one = 1;
    if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    if (!set_) return;
    uint64_t count = 0;
    if (fd_ >= 0) (void)!read(fd_, &count, sizeof count);
    set_ = false;
}

}  // namespace waitable
