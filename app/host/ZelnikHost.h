// TZelnik: the map program's wrapper of the Zelnik control. It creates the control by class id
// (the control must be registered; it is never loaded by file name), hands it its stored
// properties, subscribes to its events and offers every member as a typed method that makes one
// Invoke by member id. A call that fails answers 0, 0.0, false or an empty text; nothing is
// thrown. Texts are UTF-16; the callers convert them to Shift-JIS.
//
// Calls may come from several threads at once (a transfer on a worker thread, its abort from
// the user interface thread); the wrapper keeps no state per call. Every call writes one line
// to the debug output:
// "Inv(<id>) OK|FL, 0x<status>, retVT(0x<result type>), ErrArg(<bad argument>)".
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComInterfaces.h"

class TZelnik {
  public:
    // Event handlers, run on the thread that raised the event: Receiving and
    // ChangeTransferSpeed on the thread inside a transfer call, NMEAReceived on the control's
    // NMEA thread. Set them before Create.
    std::function<void(int32_t nReceived, int32_t nTotal)> OnReceiving;
    std::function<void(int16_t valid, double lat, double lon, double alt, int32_t t, double vel,
                       int16_t dir)>
        OnNMEAReceived;
    std::function<void(int32_t newSpeed)> OnChangeTransferSpeed;

    TZelnik();
    // Disconnects from the events (no handler runs after this) and releases the control.
    ~TZelnik();
    TZelnik(const TZelnik&) = delete;
    TZelnik& operator=(const TZelnik&) = delete;

    // Creates the control, loads `storedState` into it (every default when empty) and connects
    // the events. The answer of the creation; on failure every call answers its empty value.
    com::HRESULT Create(std::span<const uint8_t> storedState = {});
    // The same with a control made elsewhere (tests make theirs directly).
    com::HRESULT Attach(com::IDispatch* control, std::span<const uint8_t> storedState = {});
    bool IsCreated() const { return static_cast<bool>(dispatch_); }
    // The control's properties in its own persisted form; empty without a control.
    std::vector<uint8_t> SaveState();

    // ---- Properties ----
    int32_t GetBaudRate();
    void SetBaudRate(int32_t v);
    int16_t GetCommPort();
    void SetCommPort(int16_t v);
    int16_t GetParity();
    void SetParity(int16_t v);
    int16_t GetDataLength();
    void SetDataLength(int16_t v);
    int16_t GetStopBit();
    void SetStopBit(int16_t v);

    // ---- Methods, in interface order ----
    int32_t DownloadTrack();
    int32_t GetVersion();
    int32_t GetTrackCount();
    int32_t DownloadWaypoint();
    int32_t GetWaypointCount();
    std::u16string GetWaypointID(int32_t no);
    std::u16string GetWaypointComment(int32_t no);
    double GetWaypointLatitude(int32_t no);
    double GetWaypointLongitude(int32_t no);
    int32_t DownloadRoute();
    int32_t GetRouteCount();
    int32_t GetRouteWaypointCount(int32_t no);
    std::u16string ReadProductID(int32_t& id, int32_t& ver);
    std::u16string GetTrackName(int32_t tno);
    bool UploadTrack();
    int32_t GetTrackSegmentCount(int32_t tno);
    bool GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double& lat, double& lon,
                          double& alt);
    bool UploadWaypoint();
    bool UploadRoute();
    bool AddTrackSegment(int32_t tno);
    bool AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt, int32_t t);
    void DeleteTrackAll();
    void DeleteWaypointAll();
    void DeleteRouteAll();
    bool AddTrack(std::u16string_view name);
    bool AddRoute(std::u16string_view name);
    bool AddWaypoint(std::u16string_view name, std::u16string_view comment, double lat, double lon,
                     double alt, int16_t smbl, int16_t dspl, double dst);
    bool AddRouteWaypoint(int32_t rno, std::u16string_view name, std::u16string_view comment,
                          double lat, double lon, double alt, int16_t smbl, int16_t dspl,
                          double dst);
    int32_t GetDatumCount();
    void SelectDatum(int32_t no);
    std::u16string GetDatumName();
    bool StartNMEAReceiving();
    void StopNMEAReceiving();
    int32_t GetNumSatellite();
    bool GetSatelliteData(int16_t n, int16_t& prn, int16_t& elevation, int16_t& azimuth,
                          int16_t& signal);
    bool UploadSingleRoute(int16_t rno);
    bool SetProductID(int32_t id);
    bool TransformDatumWGS84IntoLocal(double inLat, double inLon, double inAlt, double& outLat,
                                      double& outLon, double& outAlt);
    bool TransformDatumLocalIntoWGS84(double inLat, double inLon, double inAlt, double& outLat,
                                      double& outLon, double& outAlt);
    int32_t GetTrackDataCount(int32_t tno);
    int32_t GetTrackSegmentDataCount(int32_t tno, int32_t sno);
    std::u16string GetRouteName(int32_t rno);
    double GetWaypointAltitude(int32_t no);
    double GetRouteWaypointLatitude(int32_t rno, int32_t wno);
    double GetRouteWaypointLongitude(int32_t rno, int32_t wno);
    double GetRouteWaypointAltitude(int32_t rno, int32_t wno);
    std::u16string GetRouteWaypointID(int32_t rno, int32_t wno);
    std::u16string GetRouteWaypointComment(int32_t rno, int32_t wno);
    double GetWaypointDst(int32_t no);
    int16_t GetWaypointSmbl(int32_t no);
    int16_t GetWaypointDspl(int32_t no);
    double GetRouteWaypointDst(int32_t rno, int32_t wno);
    int16_t GetRouteWaypointSmbl(int32_t rno, int32_t wno);
    int16_t GetRouteWaypointDspl(int32_t rno, int32_t wno);
    void AbortTransfer();
    double CalcDistance(double lat1, double lon1, double lat2, double lon2);
    std::u16string GetEntryDatumName(int32_t no);
    std::u16string GetEntryDatumName2(int32_t no);
    int32_t GetSelectedDatumNumber();
    double GetMapDatumDeltaA();
    double GetMapDatumDeltaF();
    double GetMapDatumDeltaX();
    double GetMapDatumDeltaY();
    double GetMapDatumDeltaZ();
    int32_t GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno);
    int32_t GetWaypointSymbolCount();
    std::u16string GetWaypointSymbolName(int32_t no);
    std::u16string toWaypointSymbolName(int32_t no);
    int32_t toWaypointSymbolNo(std::u16string_view name);
    int32_t SelectDatumByName(std::u16string_view mapDatumName);
    int32_t GetErrorCode();
    void SetLimitSpeed(int32_t speed);

  private:
    class EventSink;
    struct Result;

    // One Invoke; `args` are in call order. The result is empty when the call failed.
    Result Call(com::DISPID id, uint16_t flags, std::vector<com::VARIANT> args);
    Result Method(com::DISPID id, std::vector<com::VARIANT> args = {});
    void Put(com::DISPID id, com::VARIANT value);
    bool CallBool(com::DISPID id, std::vector<com::VARIANT> args = {});
    int32_t CallI4(com::DISPID id, std::vector<com::VARIANT> args = {});
    int16_t CallI2(com::DISPID id, std::vector<com::VARIANT> args = {});
    double CallR8(com::DISPID id, std::vector<com::VARIANT> args = {});
    std::u16string CallText(com::DISPID id, std::vector<com::VARIANT> args = {});

    com::ComPtr<com::IDispatch> dispatch_;
    com::ComPtr<com::IConnectionPoint> connection_;
    EventSink* sink_ = nullptr;
    uint32_t cookie_ = 0;
};
