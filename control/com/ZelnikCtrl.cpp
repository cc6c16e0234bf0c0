// The control object: creation and destruction, interfaces, properties, persisted state and
// events. The methods are in ZelnikMethods.cpp, the dispatch table in ZelnikDispatch.cpp.
#include "control/com/ZelnikCtrl.h"

#include <new>
#include <vector>

#include "CommonLib/ByteOrder.h"
#include "control/com/ZelnikIds.h"

using namespace com;

std::atomic<long> CZelnikCtrl::liveObjects_{0};

std::unique_ptr<ZubData> CZelnikCtrl::CreateData(ZubEvents* control) {
    try {
        return std::make_unique<ZubData>(control);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CZelnikCtrl* CZelnikCtrl::Create(DataFactory makeData) {
    return new (std::nothrow) CZelnikCtrl(makeData ? makeData : CreateData);
}

CZelnikCtrl::CZelnikCtrl(DataFactory makeData)
    : events_(*static_cast<IDispatch*>(this), zelnik::IID__DZelnikEvents) {
    ++liveObjects_;
    data = makeData(this);
}

CZelnikCtrl::~CZelnikCtrl() {
    // The data object goes first: it stops the NMEA receiver, whose thread fires through us.
    data.reset();
    events_.DisconnectAll();
    --liveObjects_;
}

uint32_t CZelnikCtrl::Release() {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT CZelnikCtrl::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == zelnik::IID__DZelnik)
        *out = static_cast<IDispatch*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IPersistPropertyState)
        *out = static_cast<IPersistPropertyState*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT CZelnikCtrl::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != zelnik::IID__DZelnikEvents) return CONNECT_E_NOCONNECTION;
    *out = &events_;
    events_.AddRef();
    return S_OK;
}

// ---- Properties ----

void CZelnikCtrl::SetBaudRate(int32_t v) {
    baudRate_ = v;
    modified_ = true;
}
void CZelnikCtrl::SetCommPort(int16_t v) {
    commPort_ = v;
    modified_ = true;
}
void CZelnikCtrl::SetParity(int16_t v) {
    parity_ = v;
    modified_ = true;
}
void CZelnikCtrl::SetDataLength(int16_t v) {
    dataLength_ = v;
    modified_ = true;
}
void CZelnikCtrl::SetStopBit(int16_t v) {
    stopBit_ = v;
    modified_ = true;
}

PortSettings CZelnikCtrl::Settings() const {
    return PortSettings{commPort_, baudRate_, parity_, dataLength_, stopBit_};
}

// ---- Persisted state ----
// The byte form, little-endian: version i32 (0x60002), BaudRate i32, CommPort i16, Parity i16,
// DataLength i16, StopBit i16. A value missing at the end takes its default; state written by
// an older version reads the same way.

void CZelnikCtrl::SetDefaults() {
    baudRate_ = 9600;
    commPort_ = 1;
    parity_ = 0;
    dataLength_ = 8;
    stopBit_ = 0;
}

HRESULT CZelnikCtrl::InitNew() {
    SetDefaults();
    modified_ = false;
    return S_OK;
}

HRESULT CZelnikCtrl::Load(const uint8_t* bytes, uint32_t size) {
    if (!bytes && size > 0) return E_POINTER;
    SetDefaults();
    le::Reader in(std::span<const uint8_t>(bytes, size));
    if (in.Has(4)) in.I32();  // the version: every version so far has this layout
    if (in.Has(4)) baudRate_ = in.I32();
    for (int16_t* field : {&commPort_, &parity_, &dataLength_, &stopBit_})
        if (in.Has(2)) *field = in.I16();
    modified_ = false;
    return S_OK;
}

HRESULT CZelnikCtrl::Save(uint8_t* buffer, uint32_t capacity, uint32_t* size, bool clearDirty) {
    if (!size) return E_POINTER;
    std::vector<uint8_t> bytes;
    le::Writer out(bytes);
    out.I32(zelnik::kVersion);
    out.I32(baudRate_);
    for (int16_t field : {commPort_, parity_, dataLength_, stopBit_}) out.I16(field);
    *size = static_cast<uint32_t>(bytes.size());
    if (!buffer) return S_OK;
    if (capacity < bytes.size()) return E_INVALIDARG;
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (clearDirty) modified_ = false;
    return S_OK;
}

// ---- Events: delivered at once to every connected sink, on the raising thread ----

void CZelnikCtrl::Receiving(int32_t nReceived, int32_t nTotal) {
    const VARIANT args[] = {MakeI4(nTotal), MakeI4(nReceived)};
    events_.Fire(zelnik::Receiving, args, 2);
}

void CZelnikCtrl::NMEAReceived(int16_t valid, double lat, double lon, double alt, int32_t t,
                               double vel, int16_t dir) {
    const VARIANT args[] = {MakeI2(dir), MakeR8(vel), MakeI4(t),    MakeR8(alt),
                            MakeR8(lon), MakeR8(lat), MakeI2(valid)};
    events_.Fire(zelnik::NMEAReceived, args, 7);
}

void CZelnikCtrl::ChangeTransferSpeed(int32_t newSpeed) {
    const VARIANT args[] = {MakeI4(newSpeed)};
    events_.Fire(zelnik::ChangeTransferSpeed, args, 1);
}
