// The three events the control raises. The control class implements this and hands itself to
// ZubData; transfers and the NMEA receiver fire through it. Tests implement it to record events.
#pragma once

#include <cstdint>

class ZubEvents {
  public:
    virtual ~ZubEvents() = default;
    // Transfer progress; raised on the thread that runs the transfer.
    virtual void Receiving(int32_t nReceived, int32_t nTotal) = 0;
    // A position sentence was decoded; raised on the NMEA receiver's worker thread.
    virtual void NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t t,
                              double vel, int16_t dir) = 0;
    // The serial speed changed (after a confirmed negotiation, and after the reset to 9600).
    virtual void ChangeTransferSpeed(int32_t newSpeed) = 0;
};
