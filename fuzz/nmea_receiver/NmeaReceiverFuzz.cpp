#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "control/nmea/NmeaReceiver.h"

namespace {

class NoEvents : public ZubEvents {
  public:
    void Receiving(int32_t, int32_t) override {}
    void ChangeTransferSpeed(int32_t) override {}
    void NMEAReceived(int16_t, double lat, double lon, double, int32_t, double, int16_t) override {
        // A position is always a real one.
        if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180)) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NoEvents events;
    std::atomic<bool> firstSeen{true};
    NmeaReceiver receiver(&events, firstSeen);
    // The first byte chooses the chunk size, as reads of a port split the stream anywhere.
    const size_t chunk = size > 0 ? data[0] % 97 + 1 : 1;
    std::span<const uint8_t> rest(data, size);
    while (!rest.empty()) {
        const size_t n = rest.size() < chunk ? rest.size() : chunk;
        receiver.Receive(rest.first(n));
        rest = rest.subspan(n);
    }
    for (int16_t i = 0; i < 30; ++i)
        receiver.GetSatelliteData(i, nullptr, nullptr, nullptr, nullptr);
    return 0;
}
