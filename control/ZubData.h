// The one data object behind the control: receiver model, record formats, transfer settings,
// the datum, the three stores and the NMEA receiver. Each group of operations is implemented in
// its own source file (named in its section below).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "control/GpsStore.h"
#include "control/ZubEvents.h"

class MapDatum;
class NmeaReceiver;

// The five serial settings the control's properties carry, passed to every receiver operation.
struct PortSettings {
    int32_t commPort = 1;  // below 1: USB; otherwise COMn
    int32_t baudRate = 9600;
    int32_t parity = 0;  // Win32 DCB code: 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t dataLength = 8;
    int32_t stopBit = 0;  // Win32 DCB code: 0 one, 1 one and a half, 2 two
};

class ZubData {
  public:
    explicit ZubData(ZubEvents* control);
    ~ZubData();
    ZubData(const ZubData&) = delete;
    ZubData& operator=(const ZubData&) = delete;

    // ---- Model table and small setters (ZubData.cpp) ----
    void AbortTransfer();
    int32_t GetWaypointType() const;
    int32_t GetRouteHeaderType() const;
    int32_t GetTrackPointType() const { return trackPointType; }
    int32_t GetTrackHeaderType() const { return trackHeaderType; }
    int32_t GetCharsetKind() const;
    int32_t CanChangeSpeed() const;
    bool UsesTrackHeaders() const;
    bool SetModelWaypointType(int32_t type);
    bool SetProductID(int32_t id);
    void SetLimitSpeed(int32_t speed) { limitSpeed = speed; }

    // ---- Product identification (ProductId.cpp) ----

    // ---- Abort and speed negotiation (SpeedNegotiation.cpp) ----

    // ---- Track transfer (TrackTransfer.cpp) ----

    // ---- Waypoint transfer (WaypointTransfer.cpp) ----

    // ---- Route transfer (RouteTransfer.cpp) ----

    // ---- Datum forwarders (ZubDataDatum.cpp) ----

    // ---- Waypoint symbols (ZubDataSymbols.cpp) ----
    // The look-ups of WaypointSymbols.h with the current waypoint type; a null text is "none".
    int32_t GetWaypointSymbolCount() const;
    const char* GetWaypointSymbolName(int32_t no) const;   // `no` is a row index
    const char* toWaypointSymbolName(int32_t code) const;  // `code` is a symbol code
    int32_t toWaypointSymbolNo(const char* name) const;

    // ---- Stores (ZubDataStores.cpp) ----

    // ---- NMEA receiver (ZubDataNmea.cpp) ----

    // Fields, public as the transfer code reads and writes them directly.
    ZubEvents* control;
    int32_t lastError = 0;
    int32_t productId = 119;  // "GPS III Plus"
    int32_t softwareVersion = 0;
    int32_t capWaypointType = -1;
    int32_t capRouteHeaderType = -1;
    int32_t trackPointType = 4300;
    int32_t trackHeaderType = 4310;
    // The waypoint type an identification chose for one model (the eMap announcing D109),
    // kept here so that it holds for this object only; 0 when none.
    int32_t modelOverrideProductId = 0;
    int32_t modelOverrideWaypointType = 0;
    std::atomic<int32_t> abortFlag{0};  // set by another thread while a transfer runs
    std::unique_ptr<MapDatum> datum;
    // The stores; their counts are the vectors' sizes.
    std::vector<GpsTrack> tracks;
    int32_t trackValid = 0;
    std::vector<GpsWaypoint> waypoints;
    std::vector<GpsRoute> routes;
    int32_t routeValid = 0;
    int32_t limitSpeed = 9600;
    int32_t nmeaActive = 0;
    std::unique_ptr<NmeaReceiver> nmeaReceiver;
};
