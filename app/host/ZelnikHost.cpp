/*
 * Drives the control through late-bound IDispatch calls and turns its events back into typed
 * callbacks. A typed member packs its arguments into VARIANTs and passes them with a member id to
 * the helper for its result type; the helpers all end in Call, which makes the Invoke, logs it and
 * frees the arguments. The helper then converts the result, and a failure becomes an empty value.
 * In the other direction Attach registers an EventSink at the control's connection point, and the
 * sink converts the event arguments and runs the owner's handlers. Create or Attach must succeed
 * before calls reach a control, and the destructor ends the subscription before it releases the
 * control.
 */
#include "app/host/ZelnikHost.h"

#include <atomic>
#include <new>

#include "CommonLib/NumberText.h"
#include "control/com/ZelnikIds.h"
#include "platform/ComServer.h"
#include "platform/DebugOutput.h"
#include "platform/RefCounted.h"

using namespace com;

// Status and return value of one Invoke. It owns the VARIANT, so a returned text lives only as
// long as the Result; CallText copies it out before the Result goes.
struct TZelnik::Result {
    HRESULT hr = E_FAIL;
    VARIANT value;
    Result() = default;
    // Takes the value over and resets the source to empty. Without the reset both destructors
    // would clear the same VARIANT and free a returned text twice.
    Result(Result&& o) noexcept : hr(o.hr), value(o.value) { VariantInit(&o.value); }
    // Assignment would first have to clear the value already held; nothing here needs it, so it is
    // ruled out.
    Result& operator=(Result&&) = delete;
    ~Result() { VariantClear(&value); }
};

// Receives the control's events and hands them to the wrapper's handlers.
class TZelnik::EventSink final : public RefCounted<IDispatch> {
  public:
    // Keeps a plain reference to the wrapper and no ownership. The control may hold the sink by
    // its reference count, so the wrapper has to unsubscribe before it dies.
    explicit EventSink(TZelnik& owner) : owner_(owner) {}

    // The event interface is a dispinterface and adds no functions of its own to IDispatch, so
    // this one object can answer for all three ids.
    HRESULT QueryInterface(const IID& iid, void** out) override {
        return Answer(iid, {IID_IUnknown, IID_IDispatch, zelnik::IID__DZelnikEvents}, out);
    }
    // Events arrive by numeric member id through Invoke, so there are no names to look up.
    HRESULT GetIDsOfNames(const char16_t* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }

    HRESULT Invoke(DISPID id, uint16_t, DISPPARAMS* p, VARIANT*, uint32_t*) override {
        // An event without arguments may carry a null array, so the array is demanded only when
        // the count is above zero.
        if (!p || (p->cArgs > 0 && !p->rgvarg)) return E_INVALIDARG;
        // Arguments arrive last to first.
        auto arg = [&](uint32_t i) -> const VARIANT& { return p->rgvarg[p->cArgs - 1 - i]; };
        // The ids are those of the event interface. Each case checks the argument count first,
        // because the index in arg is unsigned and would wrap for a missing argument. With two
        // arguments arg(0) reads rgvarg[1] and arg(1) reads rgvarg[0].
        switch (id) {
            case zelnik::Receiving: {
                int32_t n = 0, total = 0;
                if (p->cArgs != 2 || Failed(VariantToI4(arg(0), n)) ||
                    Failed(VariantToI4(arg(1), total)))
                    return DISP_E_TYPEMISMATCH;
                // A handler that is not set is no error: the event is dropped and the control
                // still gets S_OK.
                if (owner_.OnReceiving) owner_.OnReceiving(n, total);
                return S_OK;
            }
            case zelnik::NMEAReceived: {
                int16_t valid = 0, dir = 0;
                int32_t t = 0;
                double lat = 0, lon = 0, alt = 0, vel = 0;
                // All seven values are converted before the handler runs, so it gets a complete
                // position or is not called at all. Here arg(0), the valid flag, is rgvarg[6] and
                // arg(6), the direction, is rgvarg[0].
                if (p->cArgs != 7 || Failed(VariantToI2(arg(0), valid)) ||
                    Failed(VariantToR8(arg(1), lat)) || Failed(VariantToR8(arg(2), lon)) ||
                    Failed(VariantToR8(arg(3), alt)) || Failed(VariantToI4(arg(4), t)) ||
                    Failed(VariantToR8(arg(5), vel)) || Failed(VariantToI2(arg(6), dir)))
                    return DISP_E_TYPEMISMATCH;
                if (owner_.OnNMEAReceived) owner_.OnNMEAReceived(valid, lat, lon, alt, t, vel, dir);
                return S_OK;
            }
            case zelnik::ChangeTransferSpeed: {
                int32_t speed = 0;
                if (p->cArgs != 1 || Failed(VariantToI4(arg(0), speed))) return DISP_E_TYPEMISMATCH;
                if (owner_.OnChangeTransferSpeed) owner_.OnChangeTransferSpeed(speed);
                return S_OK;
            }
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

  private:
    // Private, so the sink cannot live on the stack or be deleted from outside; its lifetime ends
    // through Release.
    ~EventSink() override = default;
    TZelnik& owner_;
};

TZelnik::TZelnik() = default;

// Unsubscribing comes first because the sink refers to this object and its handlers. The members
// it uses are set together at the end of Attach, so after a failed Attach there is nothing to
// undo.
TZelnik::~TZelnik() {
    // Unadvise returns once no event is running in our sink on another thread.
    if (connection_ && cookie_) connection_->Unadvise(cookie_);
    connection_.Reset();
    // Gives up the wrapper's own reference, the one from creating the sink in Attach.
    if (sink_) sink_->Release();
    dispatch_.Reset();
}

// A second call answers S_FALSE, which counts as success, and ignores its `storedState`. When
// Attach fails, its error is passed on and dispatch_ stays empty, so Create can be tried again.
HRESULT TZelnik::Create(std::span<const uint8_t> storedState) {
    if (dispatch_) return S_FALSE;
    ComPtr<IDispatch> dispatch;
    HRESULT hr = CoCreateInstance(zelnik::CLSID_Zelnik, zelnik::IID__DZelnik, dispatch.put_void());
    if (Failed(hr)) return hr;
    return Attach(dispatch.get(), storedState);
}

// Works on locals and fills the members only after the last step that can fail. IsCreated
// therefore turns true only for a control that has its properties and its event connection.
HRESULT TZelnik::Attach(IDispatch* control, std::span<const uint8_t> storedState) {
    if (dispatch_) return S_FALSE;
    if (!control) return E_POINTER;
    ComPtr<IDispatch> dispatch(control);
    HRESULT hr = S_OK;
    ComPtr<IPersistPropertyState> persist;
    // Persistence is optional: a control without this interface is used as it is and `storedState`
    // is ignored. If the interface is there, a failing InitNew or Load ends the attach.
    if (Succeeded(dispatch->QueryInterface(IID_IPersistPropertyState, persist.put_void()))) {
        hr = storedState.empty()
                 ? persist->InitNew()
                 : persist->Load(storedState.data(), static_cast<uint32_t>(storedState.size()));
        if (Failed(hr)) return hr;
    }
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> connection;
    // Events are not optional, unlike persistence: a control without this connection point is
    // refused.
    hr = dispatch->QueryInterface(IID_IConnectionPointContainer, container.put_void());
    if (Succeeded(hr))
        hr = container->FindConnectionPoint(zelnik::IID__DZelnikEvents, connection.put());
    if (Failed(hr)) return hr;
    auto* sink = new (std::nothrow) EventSink(*this);
    if (!sink) return E_OUTOFMEMORY;
    // The cookie goes straight into the member, but on failure it has no effect, because the
    // destructor looks at connection_ first and that is still empty.
    hr = connection->Advise(sink, &cookie_);
    if (Failed(hr)) {
        // The sink was not handed to sink_ yet, so the creation reference has to be dropped here.
        sink->Release();
        return hr;
    }
    sink_ = sink;
    connection_ = std::move(connection);
    dispatch_ = std::move(dispatch);
    return S_OK;
}

// Asks for the size with a null buffer, then saves into a buffer of that size. An empty answer
// covers no control, no persistence interface and a failed save alike; given back to Attach, it
// leads to InitNew instead of Load.
std::vector<uint8_t> TZelnik::SaveState() {
    ComPtr<IPersistPropertyState> persist;
    if (!dispatch_ ||
        Failed(dispatch_->QueryInterface(IID_IPersistPropertyState, persist.put_void())))
        return {};
    uint32_t size = 0;
    if (Failed(persist->Save(nullptr, 0, &size, false))) return {};
    std::vector<uint8_t> bytes(size);
    if (Failed(persist->Save(bytes.data(), size, &size, true))) return {};
    // The second call reports the size again, and the vector follows that figure.
    bytes.resize(size);
    return bytes;
}

// The one place where the wrapper invokes the control. Everything it needs is local, so a call on
// one thread does not disturb the data of a call still under way on another.
TZelnik::Result TZelnik::Call(DISPID id, uint16_t flags, std::vector<VARIANT> args) {
    Result r;
    uint32_t argErr = 0;
    // DISPPARAMS holds the arguments last to first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<uint32_t>(reversed.size()), 0};
    // IDispatch wants the new value of a property put as a named argument with the id
    // DISPID_PROPERTYPUT. The value is the only argument, so one name covers it.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    // Without a control the call is not made and the status is E_POINTER, which the helpers treat
    // like any other failure.
    r.hr = dispatch_ ? dispatch_->Invoke(id, flags, &params, &r.value, &argErr) : E_POINTER;
    // Cleared before the line is written, so a failed call logs an empty result type and its
    // caller cannot pick up a leftover value.
    if (Failed(r.hr)) VariantClear(&r.value);
    // ErrArg counts in the reversed array, so 0 means the last argument. For AddWaypoint with its
    // eight arguments, 7 is the name and 0 is `dst`. The line is written after Invoke returns, so
    // an abort can appear before the transfer it ended.
    debugout::Write(numtext::Format("Inv(%d) %s, 0x%lX, retVT(0x%X), ErrArg(%d)\n", id,
                                    Succeeded(r.hr) ? "OK" : "FL",
                                    static_cast<unsigned long>(static_cast<uint32_t>(r.hr)),
                                    r.value.vt, static_cast<int>(argErr)));
    // Only `args` is cleared. The reversed vector holds plain copies of the same VARIANTs, and
    // clearing those too would free a text twice. By-reference arguments lose only the pointer;
    // the caller's variable or BStr stays intact.
    for (auto& v : args) VariantClear(&v);  // texts passed by value belong to us
    return r;
}

TZelnik::Result TZelnik::Method(DISPID id, std::vector<VARIANT> args) {
    return Call(id, DISPATCH_METHOD, std::move(args));
}

// The result is dropped, so a value the control refuses shows only in the debug output; a caller
// who must know has to read the property back.
void TZelnik::Put(DISPID id, VARIANT value) {
    Call(id, DISPATCH_PROPERTYPUT, {value});
}

// False means the call failed, the result was no boolean, or the control itself answered false;
// the caller cannot tell these apart.
bool TZelnik::CallBool(DISPID id, std::vector<VARIANT> args) {
    Result r = Method(id, std::move(args));
    bool v = false;
    return Succeeded(r.hr) && Succeeded(VariantToBool(r.value, v)) && v;
}

// A count of 0 may also be a failed call. On a failed conversion `v` is ignored and 0 returned,
// whatever was left in it.
int32_t TZelnik::CallI4(DISPID id, std::vector<VARIANT> args) {
    Result r = Method(id, std::move(args));
    int32_t v = 0;
    return Succeeded(r.hr) && Succeeded(VariantToI4(r.value, v)) ? v : 0;
}

int16_t TZelnik::CallI2(DISPID id, std::vector<VARIANT> args) {
    Result r = Method(id, std::move(args));
    int16_t v = 0;
    return Succeeded(r.hr) && Succeeded(VariantToI2(r.value, v)) ? v : 0;
}

double TZelnik::CallR8(DISPID id, std::vector<VARIANT> args) {
    Result r = Method(id, std::move(args));
    double v = 0;
    return Succeeded(r.hr) && Succeeded(VariantToR8(r.value, v)) ? v : 0.0;
}

// Copies the text out of the result, which is freed when this returns.
std::u16string TZelnik::CallText(DISPID id, std::vector<VARIANT> args) {
    Result r = Method(id, std::move(args));
    std::u16string v;
    if (Failed(r.hr) || Failed(VariantToText(r.value, v))) return {};
    return v;
}

// ---- Properties ----

int32_t TZelnik::GetBaudRate() {
    return CallI4(zelnik::BaudRate);
}
void TZelnik::SetBaudRate(int32_t v) {
    Put(zelnik::BaudRate, MakeI4(v));
}
int16_t TZelnik::GetCommPort() {
    return CallI2(zelnik::CommPort);
}
void TZelnik::SetCommPort(int16_t v) {
    Put(zelnik::CommPort, MakeI2(v));
}
int16_t TZelnik::GetParity() {
    return CallI2(zelnik::Parity);
}
void TZelnik::SetParity(int16_t v) {
    Put(zelnik::Parity, MakeI2(v));
}
int16_t TZelnik::GetDataLength() {
    return CallI2(zelnik::DataLength);
}
void TZelnik::SetDataLength(int16_t v) {
    Put(zelnik::DataLength, MakeI2(v));
}
int16_t TZelnik::GetStopBit() {
    return CallI2(zelnik::StopBit);
}
void TZelnik::SetStopBit(int16_t v) {
    Put(zelnik::StopBit, MakeI2(v));
}

// ---- Methods ----

int32_t TZelnik::DownloadTrack() {
    return CallI4(zelnik::DownloadTrack);
}
int32_t TZelnik::GetVersion() {
    return CallI4(zelnik::GetVersion);
}
int32_t TZelnik::GetTrackCount() {
    return CallI4(zelnik::GetTrackCount);
}
int32_t TZelnik::DownloadWaypoint() {
    return CallI4(zelnik::DownloadWaypoint);
}
int32_t TZelnik::GetWaypointCount() {
    return CallI4(zelnik::GetWaypointCount);
}
std::u16string TZelnik::GetWaypointID(int32_t no) {
    return CallText(zelnik::GetWaypointID, {MakeI4(no)});
}
std::u16string TZelnik::GetWaypointComment(int32_t no) {
    return CallText(zelnik::GetWaypointComment, {MakeI4(no)});
}
double TZelnik::GetWaypointLatitude(int32_t no) {
    return CallR8(zelnik::GetWaypointLatitude, {MakeI4(no)});
}
double TZelnik::GetWaypointLongitude(int32_t no) {
    return CallR8(zelnik::GetWaypointLongitude, {MakeI4(no)});
}
int32_t TZelnik::DownloadRoute() {
    return CallI4(zelnik::DownloadRoute);
}
int32_t TZelnik::GetRouteCount() {
    return CallI4(zelnik::GetRouteCount);
}
int32_t TZelnik::GetRouteWaypointCount(int32_t no) {
    return CallI4(zelnik::GetRouteWaypointCount, {MakeI4(no)});
}

// The control writes `id` and `ver` through pointers during the call. The wrapper does not set
// them on failure, so give them a known value beforehand and check the text for empty.
std::u16string TZelnik::ReadProductID(int32_t& id, int32_t& ver) {
    return CallText(zelnik::ReadProductID, {RefI4(&id), RefI4(&ver)});
}

std::u16string TZelnik::GetTrackName(int32_t tno) {
    return CallText(zelnik::GetTrackName, {MakeI4(tno)});
}
bool TZelnik::UploadTrack() {
    return CallBool(zelnik::UploadTrack);
}
int32_t TZelnik::GetTrackSegmentCount(int32_t tno) {
    return CallI4(zelnik::GetTrackSegmentCount, {MakeI4(tno)});
}

// The three outputs are meaningful only when this returns true; the wrapper leaves them as they
// are if the call fails.
bool TZelnik::GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double& lat, double& lon,
                               double& alt) {
    return CallBool(zelnik::GetTrackPosition,
                    {MakeI4(tno), MakeI4(sno), MakeI4(dno), RefR8(&lat), RefR8(&lon), RefR8(&alt)});
}

bool TZelnik::UploadWaypoint() {
    return CallBool(zelnik::UploadWaypoint);
}
bool TZelnik::UploadRoute() {
    return CallBool(zelnik::UploadRoute);
}
bool TZelnik::AddTrackSegment(int32_t tno) {
    return CallBool(zelnik::AddTrackSegment, {MakeI4(tno)});
}

bool TZelnik::AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt,
                           int32_t t) {
    return CallBool(zelnik::AddTrackData,
                    {MakeI4(tno), MakeI4(sno), MakeR8(lat), MakeR8(lon), MakeR8(alt), MakeI4(t)});
}

// Like the other calls without a return value, this drops the status, so a failure is seen only in
// the debug output.
void TZelnik::DeleteTrackAll() {
    Method(zelnik::DeleteTrackAll);
}
void TZelnik::DeleteWaypointAll() {
    Method(zelnik::DeleteWaypointAll);
}
void TZelnik::DeleteRouteAll() {
    Method(zelnik::DeleteRouteAll);
}

// The control takes names by reference to a BSTR. The local BStr owns the copy, has to outlive the
// call, and frees it afterwards.
bool TZelnik::AddTrack(std::u16string_view name) {
    BStr text(name);
    return CallBool(zelnik::AddTrack, {RefBstr(text.ref())});
}

bool TZelnik::AddRoute(std::u16string_view name) {
    BStr text(name);
    return CallBool(zelnik::AddRoute, {RefBstr(text.ref())});
}

bool TZelnik::AddWaypoint(std::u16string_view name, std::u16string_view comment, double lat,
                          double lon, double alt, int16_t smbl, int16_t dspl, double dst) {
    BStr n(name), c(comment);
    return CallBool(zelnik::AddWaypoint,
                    {RefBstr(n.ref()), RefBstr(c.ref()), MakeR8(lat), MakeR8(lon), MakeR8(alt),
                     MakeI2(smbl), MakeI2(dspl), MakeR8(dst)});
}

// The same arguments as AddWaypoint with the route number in front, which makes nine; the order
// must match the control's signature, since nothing here checks it.
bool TZelnik::AddRouteWaypoint(int32_t rno, std::u16string_view name, std::u16string_view comment,
                               double lat, double lon, double alt, int16_t smbl, int16_t dspl,
                               double dst) {
    BStr n(name), c(comment);
    return CallBool(zelnik::AddRouteWaypoint,
                    {MakeI4(rno), RefBstr(n.ref()), RefBstr(c.ref()), MakeR8(lat), MakeR8(lon),
                     MakeR8(alt), MakeI2(smbl), MakeI2(dspl), MakeR8(dst)});
}

int32_t TZelnik::GetDatumCount() {
    return CallI4(zelnik::GetDatumCount);
}
void TZelnik::SelectDatum(int32_t no) {
    Method(zelnik::SelectDatum, {MakeI4(no)});
}
std::u16string TZelnik::GetDatumName() {
    return CallText(zelnik::GetDatumName);
}
bool TZelnik::StartNMEAReceiving() {
    return CallBool(zelnik::StartNMEAReceiving);
}
void TZelnik::StopNMEAReceiving() {
    Method(zelnik::StopNMEAReceiving);
}
int32_t TZelnik::GetNumSatellite() {
    return CallI4(zelnik::GetNumSatellite);
}

bool TZelnik::GetSatelliteData(int16_t n, int16_t& prn, int16_t& elevation, int16_t& azimuth,
                               int16_t& signal) {
    return CallBool(zelnik::GetSatelliteData,
                    {MakeI2(n), RefI2(&prn), RefI2(&elevation), RefI2(&azimuth), RefI2(&signal)});
}

// The route number is 16 bits wide here and 32 in the other route calls, so an index above 32767
// does not survive the narrowing.
bool TZelnik::UploadSingleRoute(int16_t rno) {
    return CallBool(zelnik::UploadSingleRoute, {MakeI2(rno)});
}
bool TZelnik::SetProductID(int32_t id) {
    return CallBool(zelnik::SetProductID, {MakeI4(id)});
}

// The inputs are copied before the call, so the same variables may serve as input and output.
bool TZelnik::TransformDatumWGS84IntoLocal(double inLat, double inLon, double inAlt, double& outLat,
                                           double& outLon, double& outAlt) {
    return CallBool(zelnik::TransformDatumWGS84IntoLocal,
                    {MakeR8(inLat), MakeR8(inLon), MakeR8(inAlt), RefR8(&outLat), RefR8(&outLon),
                     RefR8(&outAlt)});
}

bool TZelnik::TransformDatumLocalIntoWGS84(double inLat, double inLon, double inAlt, double& outLat,
                                           double& outLon, double& outAlt) {
    return CallBool(zelnik::TransformDatumLocalIntoWGS84,
                    {MakeR8(inLat), MakeR8(inLon), MakeR8(inAlt), RefR8(&outLat), RefR8(&outLon),
                     RefR8(&outAlt)});
}

int32_t TZelnik::GetTrackDataCount(int32_t tno) {
    return CallI4(zelnik::GetTrackDataCount, {MakeI4(tno)});
}
int32_t TZelnik::GetTrackSegmentDataCount(int32_t tno, int32_t sno) {
    return CallI4(zelnik::GetTrackSegmentDataCount, {MakeI4(tno), MakeI4(sno)});
}
std::u16string TZelnik::GetRouteName(int32_t rno) {
    return CallText(zelnik::GetRouteName, {MakeI4(rno)});
}
double TZelnik::GetWaypointAltitude(int32_t no) {
    return CallR8(zelnik::GetWaypointAltitude, {MakeI4(no)});
}
double TZelnik::GetRouteWaypointLatitude(int32_t rno, int32_t wno) {
    return CallR8(zelnik::GetRouteWaypointLatitude, {MakeI4(rno), MakeI4(wno)});
}
double TZelnik::GetRouteWaypointLongitude(int32_t rno, int32_t wno) {
    return CallR8(zelnik::GetRouteWaypointLongitude, {MakeI4(rno), MakeI4(wno)});
}
double TZelnik::GetRouteWaypointAltitude(int32_t rno, int32_t wno) {
    return CallR8(zelnik::GetRouteWaypointAltitude, {MakeI4(rno), MakeI4(wno)});
}
std::u16string TZelnik::GetRouteWaypointID(int32_t rno, int32_t wno) {
    return CallText(zelnik::GetRouteWaypointID, {MakeI4(rno), MakeI4(wno)});
}
std::u16string TZelnik::GetRouteWaypointComment(int32_t rno, int32_t wno) {
    return CallText(zelnik::GetRouteWaypointComment, {MakeI4(rno), MakeI4(wno)});
}
double TZelnik::GetWaypointDst(int32_t no) {
    return CallR8(zelnik::GetWaypointDst, {MakeI4(no)});
}
int16_t TZelnik::GetWaypointSmbl(int32_t no) {
    return CallI2(zelnik::GetWaypointSmbl, {MakeI4(no)});
}
int16_t TZelnik::GetWaypointDspl(int32_t no) {
    return CallI2(zelnik::GetWaypointDspl, {MakeI4(no)});
}
double TZelnik::GetRouteWaypointDst(int32_t rno, int32_t wno) {
    return CallR8(zelnik::GetRouteWaypointDst, {MakeI4(rno), MakeI4(wno)});
}
int16_t TZelnik::GetRouteWaypointSmbl(int32_t rno, int32_t wno) {
    return CallI2(zelnik::GetRouteWaypointSmbl, {MakeI4(rno), MakeI4(wno)});
}
int16_t TZelnik::GetRouteWaypointDspl(int32_t rno, int32_t wno) {
    return CallI2(zelnik::GetRouteWaypointDspl, {MakeI4(rno), MakeI4(wno)});
}
// Takes no lock and does not wait for a running call, so it can reach the control while a transfer
// call on another thread has not yet returned.
void TZelnik::AbortTransfer() {
    Method(zelnik::AbortTransfer);
}
double TZelnik::CalcDistance(double lat1, double lon1, double lat2, double lon2) {
    return CallR8(zelnik::CalcDistance, {MakeR8(lat1), MakeR8(lon1), MakeR8(lat2), MakeR8(lon2)});
}
std::u16string TZelnik::GetEntryDatumName(int32_t no) {
    return CallText(zelnik::GetEntryDatumName, {MakeI4(no)});
}
std::u16string TZelnik::GetEntryDatumName2(int32_t no) {
    return CallText(zelnik::GetEntryDatumName2, {MakeI4(no)});
}
int32_t TZelnik::GetSelectedDatumNumber() {
    return CallI4(zelnik::GetSelectedDatumNumber);
}
double TZelnik::GetMapDatumDeltaA() {
    return CallR8(zelnik::GetMapDatumDeltaA);
}
double TZelnik::GetMapDatumDeltaF() {
    return CallR8(zelnik::GetMapDatumDeltaF);
}
double TZelnik::GetMapDatumDeltaX() {
    return CallR8(zelnik::GetMapDatumDeltaX);
}
double TZelnik::GetMapDatumDeltaY() {
    return CallR8(zelnik::GetMapDatumDeltaY);
}
double TZelnik::GetMapDatumDeltaZ() {
    return CallR8(zelnik::GetMapDatumDeltaZ);
}
int32_t TZelnik::GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno) {
    return CallI4(zelnik::GetTrackGarminTime, {MakeI4(tno), MakeI4(sno), MakeI4(dno)});
}
int32_t TZelnik::GetWaypointSymbolCount() {
    return CallI4(zelnik::GetWaypointSymbolCount);
}
std::u16string TZelnik::GetWaypointSymbolName(int32_t no) {
    return CallText(zelnik::GetWaypointSymbolName, {MakeI4(no)});
}
std::u16string TZelnik::toWaypointSymbolName(int32_t no) {
    return CallText(zelnik::toWaypointSymbolName, {MakeI4(no)});
}
// A failed call answers 0 as well, so 0 alone does not prove that the name was found.
int32_t TZelnik::toWaypointSymbolNo(std::u16string_view name) {
    BStr text(name);
    return CallI4(zelnik::toWaypointSymbolNo, {RefBstr(text.ref())});
}
int32_t TZelnik::SelectDatumByName(std::u16string_view mapDatumName) {
    BStr text(mapDatumName);
    return CallI4(zelnik::SelectDatumByName, {RefBstr(text.ref())});
}
// This is an Invoke of its own, and 0 is also the answer when that Invoke fails or there is no
// control.
int32_t TZelnik::GetErrorCode() {
    return CallI4(zelnik::GetErrorCode);
}
void TZelnik::SetLimitSpeed(int32_t speed) {
    Method(zelnik::SetLimitSpeed, {MakeI4(speed)});
}
