// Records the control's events for the tests.
#pragma once

#include <utility>
#include <vector>

#include "control/base/ZubEvents.h"
#include "control/store/ZubData.h"

class RecordingEvents : public ZubEvents {
  public:
    void Receiving(int32_t nReceived, int32_t nTotal) override {
        receiving.emplace_back(nReceived, nTotal);
        // The user presses Cancel once the progress count reaches `abortAt`.
        if (cancel && abortAt >= 0 && nReceived >= abortAt) cancel->AbortTransfer();
    }
    void NMEAReceived(int16_t, double, double, double, int32_t, double, int16_t) override {
        ++nmea;
    }
    void ChangeTransferSpeed(int32_t newSpeed) override { speeds.push_back(newSpeed); }

    std::vector<std::pair<int32_t, int32_t>> receiving;
    std::vector<int32_t> speeds;
    int nmea = 0;
    ZubData* cancel = nullptr;
    int32_t abortAt = -1;
};
