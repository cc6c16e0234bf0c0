/*
 * Passes the newest fix from one thread to another: Post stores it and queues deliver only when
 * none is waiting, and deliver calls show_ outside the lock, so Post does not wait for a redraw.
 */
#include "app/frame/NmeaFanOut.h"

NmeaFanOut::NmeaFanOut(std::function<void(const NmeaFix&)> show, QObject* parent)
    : QObject(parent), show_(std::move(show)) {}

void NmeaFanOut::Post(int16_t valid, const NmeaFix& fix) {
    if (valid == 0) return;
    bool post = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        // With three fixes before one delivery, two are counted here and the third is shown.
        if (pending_) ++skipped_;
        newest_ = fix;
        post = !pending_;
        pending_ = true;
    }
    if (post) QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

void NmeaFanOut::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    pending_ = false;
}

void NmeaFanOut::Reopen() {
    std::lock_guard lock(mutex_);
    closed_ = false;
}

int NmeaFanOut::Skipped() const {
    std::lock_guard lock(mutex_);
    return skipped_;
}

void NmeaFanOut::deliver() {
    NmeaFix fix;
    {
        std::lock_guard lock(mutex_);
        if (!pending_ || closed_) return;
        pending_ = false;
        fix = newest_;
    }
    if (show_) show_(fix);
}
