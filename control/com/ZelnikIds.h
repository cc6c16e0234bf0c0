// The control's identity as its hosts see it: class ids, interface ids, the ProgID and the
// member ids of the dispatch interface _DZelnik and the event interface _DZelnikEvents. This is
// all a host needs to know of the control; it reaches everything else through Invoke.
#pragma once

#include "control/com/ZelnikMembers.h"
#include "platform/ComTypes.h"

namespace zelnik {

// coclass Zelnik
inline constexpr com::CLSID CLSID_Zelnik{
    0x53B4AE9C, 0xC8C2, 0x44E5, {0x95, 0xD1, 0x83, 0x20, 0x83, 0xE7, 0x07, 0x37}};
inline constexpr com::IID IID__DZelnik{
    0x89789D1B, 0x9043, 0x440B, {0xA7, 0xD7, 0x4D, 0xD7, 0xA8, 0x0B, 0xD7, 0xA6}};
inline constexpr com::IID IID__DZelnikEvents{
    0x3E7924B2, 0x906D, 0x4890, {0xAD, 0x3C, 0x2C, 0x67, 0xDA, 0xFE, 0x84, 0x17}};
// Type library ZELNIKLib, version 6.2.
inline constexpr com::GUID LIBID_ZELNIKLib{
    0x28B48F0B, 0x51C5, 0x40DD, {0xBE, 0xF2, 0xB9, 0x88, 0x80, 0x3E, 0x8D, 0x1E}};
inline constexpr com::CLSID CLSID_ZelnikPropPage{
    0x37F10023, 0xEAEB, 0x4EF1, {0x9A, 0x6E, 0x5A, 0xC6, 0xBA, 0xA3, 0x49, 0x7D}};

inline constexpr const char* kProgId = "ZELNIK.ZelnikCtrl.1";
inline constexpr const char* kPropPageProgId = "ZELNIK.ZelnikPropPage.1";
inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 2;
inline constexpr int32_t kVersion = kVersionMajor * 65536 + kVersionMinor;  // 0x60002

// Members of _DZelnik: the five properties, then the methods in interface order.
#define ZELNIK_MEMBER_ID(name) name,
enum Dispid : com::DISPID {
    NoMember = 0,  // ids start at 1
    ZELNIK_PROPERTIES(ZELNIK_MEMBER_ID) ZELNIK_METHODS(ZELNIK_MEMBER_ID)
};
#undef ZELNIK_MEMBER_ID
static_assert(BaudRate == 1 && DownloadTrack == 6 && GetErrorCode == 76 && SetLimitSpeed == 77,
              "5 properties and 72 methods");

// Members of _DZelnikEvents.
enum EventDispid : com::DISPID {
    Receiving = 1,
    NMEAReceived = 2,
    ChangeTransferSpeed = 3,
};

}  // namespace zelnik
