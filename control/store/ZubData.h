// The one data object behind the control: receiver model, record formats, transfer settings,
// the datum, the three stores and the NMEA receiver. Each group of operations is implemented in
// its own source file (named in its section below).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "control/base/ZubEvents.h"
#include "control/link/DeviceLink.h"
#include "control/store/GpsStore.h"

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

    // ---- Model table and small setters (store/ZubData.cpp) ----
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

    // ---- Receiver link (store/ZubDataLink.cpp) ----
    // A new link for the port (below 1 USB, else COMn) that waits as `timeouts` say (as a rule
    // linkTimeouts); the link of a running transfer also stops waiting once abortFlag is set.
    std::unique_ptr<DeviceLink> CreateLink(int32_t port, bool watchAbort,
                                           const LinkTimeouts& timeouts) const;
    LinkTimeouts linkTimeouts;
    // The USB link's driver; when empty the link uses libusb. Tests put a simulated receiver here.
    std::function<std::unique_ptr<garminusb::Driver>()> usbDriver;

    // ---- Product identification (garmin/ProductId.cpp) ----
    // Asks the receiver for its product data and protocol capabilities and records them.
    // 1 on success (lastError 0), 0 on failure; the out-parameters are -1 and the description
    // empty unless product data arrived. The description is cut to its buffer less one byte.
    int32_t ReadProductID(const PortSettings& port, int32_t& productIdOut,
                          int32_t& softwareVersionOut, std::span<char> description);

    // ---- Abort and speed negotiation (garmin/SpeedNegotiation.cpp) ----
    // Every transfer clears abortFlag, then opens its link at NegotiateSpeed(port), and after
    // closing it calls ResetSpeed with that rate when it is above 9600. Each step runs in a
    // TransferFrame of its own (garmin/TransferFrame.h), which keeps its error in lastError:
    // 0 after a success.
    void SendAbortTransfer(DeviceLink& link);  // on the running transfer's link; outcome ignored
    // The highest rate the receiver offers up to limitSpeed, once the receiver has switched
    // to it (ChangeTransferSpeed fired); port.baudRate when nothing was negotiated.
    int32_t NegotiateSpeed(const PortSettings& port);
    // Sends the receiver back to 9600 (port.baudRate is the rate in use) and fires
    // ChangeTransferSpeed(9600) whatever it answered. A receiver that has stopped answering
    // is asked once, not for the whole call deadline; after an abort the ACK is not waited for.
    void ResetSpeed(const PortSettings& port, bool receiverSilent = false);
    // The rates the receiver lists, snapped to the standard rates (0 for one that fits none);
    // the number stored, at most rates.size().
    int32_t QuerySupportedSpeeds(const PortSettings& port, std::span<int32_t> rates);
    bool RequestSpeed(const PortSettings& port, int32_t rate);  // asked at port.baudRate
    bool ConfirmSpeed(const PortSettings& port);                // checked at port.baudRate
    bool SendSpeedReset(const PortSettings& port, bool receiverSilent = false);  // at port.baudRate
    // How long the receiver needs to switch its rate after accepting a new one.
    std::chrono::milliseconds speedSwitchDelay{500};
    // One whole transfer around `exchange` (garmin/TransferFrame.cpp): clears abortFlag,
    // negotiates the rate, opens a link that watches abortFlag, runs the exchange on it, keeps
    // its error (0 after a success), closes the link and resets the rate; the reset's own error
    // does not replace the transfer's. The exchange's result, or 0 when the link did not open.
    int32_t NegotiatedTransfer(const PortSettings& port,
                               const std::function<int32_t(DeviceLink&)>& exchange);

    // ---- Track transfer (garmin/TrackTransfer.cpp) ----
    // Replaces the track store with the receiver's track logs: 1 on success; 0 with the store
    // as it was when the transfer failed or was aborted (a model with track headers that sent
    // none leaves it empty). Receiving fires every ten packets.
    int32_t DownloadTrack(const PortSettings& port);
    // Sends every track of the store: 1 only when every record was acknowledged and the
    // transfer was not aborted; the closing packet is sent in any case once it began.
    int32_t UploadTrack(const PortSettings& port);

    // ---- Waypoint transfer (garmin/WaypointTransfer.cpp) ----
    // Replaces the waypoint store with the receiver's waypoints: 1 when at least the announced
    // number arrived; a failed or aborted download answers 0 and leaves the store as it was.
    int32_t DownloadWaypoint(const PortSettings& port);
    // Sends every stored waypoint: 1 only when every record and the closing packet were
    // acknowledged and no abort came.
    int32_t UploadWaypoint(const PortSettings& port);

    // ---- Route transfer (garmin/RouteTransfer.cpp) ----
    // Replaces the route store with the receiver's routes: 1 when the whole transfer arrived
    // with at least one route and every route was built; otherwise 0 with the store unchanged.
    int32_t DownloadRoute(const PortSettings& port);
    // Sends every stored route; 1 only when every record and the closing packet were
    // acknowledged and no abort came (the closing packet is sent in every case).
    int32_t UploadRoute(const PortSettings& port);
    // Sends route rno in a transfer of its own; 0 without touching the port when rno is out of
    // range, and 0 without a closing packet after a refused record or an abort.
    int32_t UploadSingleRoute(int32_t rno, const PortSettings& port);

    // ---- Datum forwarders (store/ZubDataDatum.cpp) ----
    // The selected datum of MapDatum.h. Without a datum (its creation failed) the count is 0,
    // the selected index -1, a selection by name answers 0, the names read "ERROR", the
    // parameters and distances are 0 and the transforms copy their inputs and answer false.
    int32_t GetDatumCount() const;
    void SelectDatum(int32_t no);
    int32_t SelectDatumByName(const char* name);  // null selects the fallback "Tokyo"
    int32_t GetSelectedDatumNumber() const;
    // Names by the copy-out rule of TextField.h: a null buffer asks for the length.
    int32_t GetDatumName(char* buffer, int32_t size) const;
    int32_t GetEntryDatumName(int32_t no, char* buffer, int32_t size) const;
    int32_t GetEntryDatumName2(int32_t no, char* buffer, int32_t size) const;  // ellipsoid
    // False, with the inputs copied to the outputs, when there is no datum or the shift has
    // no finite result.
    bool TransformDatumWGS84IntoLocal(double lat, double lon, double alt, double& outLat,
                                      double& outLon, double& outAlt) const;
    bool TransformDatumLocalIntoWGS84(double lat, double lon, double alt, double& outLat,
                                      double& outLon, double& outAlt) const;
    double CalcDistance(double lat1, double lon1, double lat2, double lon2) const;  // metres
    double GetMapDatumDeltaA() const;
    double GetMapDatumDeltaF() const;
    double GetMapDatumDeltaX() const;
    double GetMapDatumDeltaY() const;
    double GetMapDatumDeltaZ() const;

    // ---- Waypoint symbols (store/ZubDataSymbols.cpp) ----
    // The look-ups of WaypointSymbols.h with the current waypoint type; a null text is "none".
    int32_t GetWaypointSymbolCount() const;
    const char* GetWaypointSymbolName(int32_t no) const;   // `no` is a row index
    const char* toWaypointSymbolName(int32_t code) const;  // `code` is a symbol code
    int32_t toWaypointSymbolNo(const char* name) const;

    // ---- Stores (store/ZubDataStores.cpp) ----
    // Positions are kept in WGS 84 and cross this interface in the selected datum. A track
    // point's altitude is shifted both ways; a waypoint's altitude passes unshifted. Indexes
    // out of range change nothing and give the answers noted. Texts are cut to their fields
    // (23 or 63 bytes) on a character boundary; null texts are empty. An append that cannot
    // get memory shows "Memory allocation", leaves the store as it was and answers false.
    int32_t GetTrackCount() const { return static_cast<int32_t>(tracks.size()); }
    int32_t GetWaypointCount() const { return static_cast<int32_t>(waypoints.size()); }
    int32_t GetRouteCount() const { return static_cast<int32_t>(routes.size()); }

    bool AddTrack(const char* name);
    bool AddTrackSegment(int32_t tno);  // false: no such track
    bool AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt,
                      uint32_t time);  // false: no such track or segment
    void DeleteTrackAll();
    int32_t GetTrackSegmentCount(int32_t tno) const;                   // 0
    int32_t GetTrackDataCount(int32_t tno) const;                      // 0; all segments
    int32_t GetTrackSegmentDataCount(int32_t tno, int32_t sno) const;  // 0
    const char* GetTrackName(int32_t tno) const;                       // null
    // Out of range: false with the three outputs 0.
    bool GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double& lat, double& lon,
                          double& alt) const;
    uint32_t GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno) const;  // 0

    // `dspl` keeps its low 8 bits; `dst` is narrowed to float.
    bool AddWaypoint(const char* ident, const char* comment, double lat, double lon, double alt,
                     uint16_t smbl, int32_t dspl, double dst);
    void DeleteWaypointAll();
    const char* GetWaypointID(int32_t no) const;       // null
    const char* GetWaypointComment(int32_t no) const;  // null
    // Out of range: false with the three outputs -9999.9.
    bool GetWaypointPosition(int32_t no, double& lat, double& lon, double& alt) const;
    float GetWaypointDst(int32_t no) const;      // -1
    uint16_t GetWaypointSmbl(int32_t no) const;  // 0
    int16_t GetWaypointDspl(int32_t no) const;   // -1

    bool AddRoute(const char* name);
    bool AddRouteWaypoint(int32_t rno, const char* ident, const char* comment, double lat,
                          double lon, double alt, uint16_t smbl, int32_t dspl,
                          double dst);  // false: no such route
    void DeleteRouteAll();
    int32_t GetRouteWaypointCount(int32_t rno) const;                     // 0
    const char* GetRouteName(int32_t rno) const;                          // null
    const char* GetRouteWaypointID(int32_t rno, int32_t wno) const;       // null
    const char* GetRouteWaypointComment(int32_t rno, int32_t wno) const;  // null
    // Out of range: false with the three outputs -9999.9.
    bool GetRouteWaypointPosition(int32_t rno, int32_t wno, double& lat, double& lon,
                                  double& alt) const;
    float GetRouteWaypointDst(int32_t rno, int32_t wno) const;      // -1
    uint16_t GetRouteWaypointSmbl(int32_t rno, int32_t wno) const;  // 0
    int16_t GetRouteWaypointDspl(int32_t rno, int32_t wno) const;   // 0, unlike the waypoints

    // ---- NMEA receiver (store/ZubDataNmea.cpp) ----
    // False while a receiver exists. Otherwise creates one on COM`port` at `baud` and answers
    // true, also when the port did not open (no event then arrives until the stop); lastError
    // is 0 when it opened, else why not (5: another program holds it). Parity, data length and
    // stop bits are not used: the receiver always reads 8 data bits, no parity.
    bool StartNMEAReceiving(int16_t port, int32_t baud, int32_t parity, int32_t dataLength,
                            int32_t stopBits);
    // Stops and deletes the receiver. From inside its own NMEAReceived handler the receiver
    // cannot wait for its thread; it is then kept in `nmeaStopped` until the next start or stop
    // from another thread, or the destruction.
    void StopNMEAReceiving();
    int32_t GetNumSatellite() const;  // satellites in view; 0 without a receiver
    // False, leaving the outputs untouched, without a receiver or for n outside the table.
    bool GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                          int16_t* signal) const;
    // The first "$GPRMC" this control receives fires nothing; later receivers fire from theirs.
    std::atomic<bool> nmeaFirstRmcSeen{false};
    std::unique_ptr<NmeaReceiver> nmeaStopped;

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
    // Set by another thread while a transfer runs; the transfer's link waits on it too.
    waitable::ManualResetEvent abortFlag;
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
