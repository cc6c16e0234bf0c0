#include <new>

#include "control/nmea/NmeaReceiver.h"
#include "control/store/ZubData.h"
#include "platform/LastError.h"

bool ZubData::StartNMEAReceiving(int16_t port, int32_t baud, int32_t, int32_t, int32_t) {
    if (nmeaReceiver) return false;
    if (nmeaStopped && !nmeaStopped->IsWorkerThread()) nmeaStopped.reset();
    try {
        nmeaReceiver = std::make_unique<NmeaReceiver>(control, nmeaFirstRmcSeen);
    } catch (const std::bad_alloc&) {
        return false;
    }
    nmeaActive = 1;
    // The answer stays true either way; the error code tells the client whether the port opened.
    const bool opened = nmeaReceiver->Open(port, baud);
    const uint32_t why = lasterror::Get();
    lastError = opened ? 0 : static_cast<int32_t>(why != 0 ? why : lasterror::kGenFailure);
    return true;
}

void ZubData::StopNMEAReceiving() {
    if (nmeaStopped && !nmeaStopped->IsWorkerThread()) nmeaStopped.reset();
    if (!nmeaReceiver) return;
    nmeaActive = 0;
    // A thread cannot join itself, so the worker must not destroy its own receiver here.
    if (nmeaReceiver->IsWorkerThread()) {
        nmeaReceiver->Close();  // only asks the worker to end once the handler returns
        nmeaStopped = std::move(nmeaReceiver);
    } else {
        nmeaReceiver.reset();  // joins the worker, then closes the port
    }
}

int32_t ZubData::GetNumSatellite() const {
    return nmeaReceiver ? nmeaReceiver->GetNumSatellite() : 0;
}

bool ZubData::GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                               int16_t* signal) const {
    return nmeaReceiver && nmeaReceiver->GetSatelliteData(n, prn, elevation, azimuth, signal);
}
