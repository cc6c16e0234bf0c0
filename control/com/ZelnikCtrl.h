// CZelnikCtrl, the control: five persisted serial-link properties and the 72 methods of the
// dispatch interface _DZelnik, each forwarded to the control's one ZubData object, and the three
// events of _DZelnikEvents fired to every sink the host connected.
//
// The methods are offered twice: as plain member functions (in interface order, with the
// automation types of the interface: BOOL as bool, BSTR results as UTF-16 text, BSTR*
// arguments as UTF-16 views) and through Invoke by member id (ZelnikDispatch.cpp). Texts cross
// as UTF-16 and live inside as code page 932.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/base/ZubEvents.h"
#include "control/store/ZubData.h"
#include "platform/ComInterfaces.h"
#include "platform/ConnectionPoint.h"

class CZelnikCtrl final : public com::IDispatch,
                          public com::IConnectionPointContainer,
                          public com::IPersistPropertyState,
                          public ZubEvents {
  public:
    // Makes the data object; null stands for a creation that failed (memory exhausted).
    using DataFactory = std::unique_ptr<ZubData> (*)(ZubEvents* control);
    static std::unique_ptr<ZubData> CreateData(ZubEvents* control);

    // A new control holding one reference for the caller. Tests pass a factory that fails to
    // get a control without `data`.
    static CZelnikCtrl* Create(DataFactory makeData = CreateData);
    // Controls alive in the process (the module may unload at 0).
    static long LiveObjects() { return liveObjects_; }

    bool HasData() const { return data != nullptr; }

    // ---- IUnknown, IDispatch, IConnectionPointContainer, IPersistPropertyState ----
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override;
    com::HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count,
                               com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID id, uint16_t flags, com::DISPPARAMS* params,
                        com::VARIANT* result, uint32_t* argErr) override;
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override;
    com::HRESULT InitNew() override;
    com::HRESULT Load(const uint8_t* bytes, uint32_t size) override;
    com::HRESULT Save(uint8_t* buffer, uint32_t capacity, uint32_t* size, bool clearDirty) override;
    com::HRESULT IsDirty() override { return modified_ ? com::S_OK : com::S_FALSE; }

    // ---- ZubEvents: raised by the transfers and the NMEA receiver ----
    void Receiving(int32_t nReceived, int32_t nTotal) override;
    void NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t t, double vel,
                      int16_t dir) override;
    void ChangeTransferSpeed(int32_t newSpeed) override;

    // ---- Properties (a write stores the value unchecked and marks the control modified) ----
    int32_t GetBaudRate() const { return baudRate_; }
    void SetBaudRate(int32_t v);
    int16_t GetCommPort() const { return commPort_; }
    void SetCommPort(int16_t v);
    int16_t GetParity() const { return parity_; }
    void SetParity(int16_t v);
    int16_t GetDataLength() const { return dataLength_; }
    void SetDataLength(int16_t v);
    int16_t GetStopBit() const { return stopBit_; }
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
    std::u16string ReadProductID(int32_t* id, int32_t* ver);
    std::u16string GetTrackName(int32_t tno);
    bool UploadTrack();
    int32_t GetTrackSegmentCount(int32_t tno);
    bool GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double* lat, double* lon,
                          double* alt);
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
    bool GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                          int16_t* signal);
    bool UploadSingleRoute(int16_t rno);
    bool SetProductID(int32_t id);
    bool TransformDatumWGS84IntoLocal(double inLat, double inLon, double inAlt, double* outLat,
                                      double* outLon, double* outAlt);
    bool TransformDatumLocalIntoWGS84(double inLat, double inLon, double inAlt, double* outLat,
                                      double* outLon, double* outAlt);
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
    explicit CZelnikCtrl(DataFactory makeData);
    ~CZelnikCtrl();
    CZelnikCtrl(const CZelnikCtrl&) = delete;
    CZelnikCtrl& operator=(const CZelnikCtrl&) = delete;

    PortSettings Settings() const;
    void SetDefaults();
    bool WaypointInRange(int32_t no) const;
    bool RouteWaypointInRange(int32_t rno, int32_t wno) const;
    // One coordinate (0 latitude, 1 longitude, 2 altitude) of a stored position in the
    // selected datum; -9999.9 for an index out of range.
    double WaypointCoordinate(int32_t no, int axis);
    double RouteWaypointCoordinate(int32_t rno, int32_t wno, int axis);

    static std::atomic<long> liveObjects_;

    std::atomic<uint32_t> refs_{1};
    com::ConnectionPoint events_;
    bool modified_ = false;
    // The properties.
    int32_t baudRate_ = 9600;
    int16_t commPort_ = 1;
    int16_t parity_ = 0;
    int16_t dataLength_ = 8;
    int16_t stopBit_ = 0;
    // Null when its creation failed; every method then gives its no-data answer.
    std::unique_ptr<ZubData> data;
};
