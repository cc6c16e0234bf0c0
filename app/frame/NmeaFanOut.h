// Live positions from the control's NMEA thread to the map windows on the UI thread. The thread
// only leaves the newest fix here; the UI thread takes it when it gets to it, so a slow redraw
// skips positions instead of queueing them. Fixes the receiver marks invalid never arrive.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <mutex>

struct NmeaFix {
    double latitude = 0;  // WGS 84, as the receiver sends it
    double longitude = 0;
    double altitude = 0;
    int16_t heading = 0;
};

class NmeaFanOut : public QObject {
    Q_OBJECT

  public:
    // `show` runs on the UI thread with the newest fix.
    explicit NmeaFanOut(std::function<void(const NmeaFix&)> show, QObject* parent = nullptr);

    // Any thread. `valid` 0 (no fix) is dropped.
    void Post(int16_t valid, const NmeaFix& fix);
    // From now on nothing more is shown, not even a fix already posted. UI thread.
    void Close();
    void Reopen();
    // Fixes replaced by a newer one before they were shown.
    int Skipped() const;

  private:
    Q_INVOKABLE void deliver();

    std::function<void(const NmeaFix&)> show_;

    mutable std::mutex mutex_;
    NmeaFix newest_;
    bool pending_ = false;
    bool closed_ = false;
    int skipped_ = 0;
};
