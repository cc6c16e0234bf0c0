// Input: one byte choosing the part, then its bytes.
//  0: a hive file; what it parses to must write and parse back to the same text.
//  1: a persisted property state; loading it and saving gives 16 bytes that load back equal.
//  2: Invoke calls as (member id, flags, argument count, then per argument a type byte and
//     eight value bytes) up to the end. Members that open a port are left out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/Registry.h"

using namespace com;

namespace {

// FuzzInvoke skips the calls to these members, so a run does not depend on a serial device.
bool OpensAPort(DISPID id) {
    switch (id) {
        case zelnik::DownloadTrack:
        case zelnik::DownloadWaypoint:
        case zelnik::DownloadRoute:
        case zelnik::ReadProductID:
        case zelnik::UploadTrack:
        case zelnik::UploadWaypoint:
        case zelnik::UploadRoute:
        case zelnik::UploadSingleRoute:
        case zelnik::StartNMEAReceiving:
            return true;
        default:
            return false;
    }
}

void FuzzHive(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto hive = registry::HiveImage::Parse(registry::Hive::CurrentUser, text);
    const std::string once = hive.Serialize();
    // The input itself is no yardstick, since parsing arbitrary bytes need not keep them all; the
    // comparison is between the first written text and the second.
    const std::string twice =
        registry::HiveImage::Parse(registry::Hive::CurrentUser, once).Serialize();
    if (once != twice) __builtin_trap();
}

void FuzzState(CZelnikCtrl& ctrl, const uint8_t* data, size_t size) {
    // The result is ignored on purpose: whether or not the bytes are accepted, the control must
    // afterwards still save a full state.
    ctrl.Load(data, static_cast<uint32_t>(size));
    uint8_t first[16], second[16];
    uint32_t n = 0;
    if (Failed(ctrl.Save(first, sizeof first, &n, true)) || n != 16) __builtin_trap();
    ctrl.Load(first, n);
    if (Failed(ctrl.Save(second, sizeof second, &n, true)) || std::memcmp(first, second, 16) != 0)
        __builtin_trap();
}

void FuzzInvoke(CZelnikCtrl& ctrl, const uint8_t* data, size_t size) {
    size_t at = 0;
    // Each round takes a three-byte header and then nine bytes per argument; a tail shorter than a
    // header is dropped.
    while (at + 3 <= size) {
        const DISPID id = data[at] % 80;
        // Keeps the method, property get and property put bits, in any combination.
        const uint16_t flags = data[at + 1] & 7;
        const size_t count = data[at + 2] % 10;
        at += 3;
        VariantList args;
        // By-reference arguments point into these vectors, so they get their full size up front
        // and live until Invoke has returned.
        std::vector<int16_t> i2(count);
        std::vector<int32_t> i4(count);
        std::vector<double> r8(count);
        std::vector<BStr> texts(count);
        // When the data runs out early the call is made with the arguments read so far, fewer than
        // count.
        for (size_t i = 0; i < count && at + 9 <= size; ++i, at += 9) {
            uint64_t bits = 0;
            std::memcpy(&bits, data + at + 1, 8);
            VARIANT v;
            switch (data[at] % 10) {
                case 0:
                    v = MakeI2(static_cast<int16_t>(bits));
                    break;
                case 1:
                    v = MakeI4(static_cast<int32_t>(bits));
                    break;
                case 2:
                    // Copies the bit pattern, so NaN and infinities occur too.
                    std::memcpy(&v.dblVal, &bits, 8), v.vt = VT_R8;
                    break;
                case 3:
                    v = MakeBool(bits & 1);
                    break;
                case 4: {
                    // Four UTF-16 units, lowest bits first; zeros and unpaired surrogates can be
                    // among them.
                    const char16_t chars[4] = {char16_t(bits), char16_t(bits >> 16),
                                               char16_t(bits >> 32), char16_t(bits >> 48)};
                    texts[i] = BStr(std::u16string_view(chars, 4));
                    v = RefBstr(texts[i].ref());
                    break;
                }
                case 5:
                    v = RefI2(&(i2[i] = static_cast<int16_t>(bits)));
                    break;
                case 6:
                    v = RefI4(&(i4[i] = static_cast<int32_t>(bits)));
                    break;
                case 7:
                    // The value bytes go unused here; the referenced double starts at 0.
                    v = RefR8(&r8[i]);
                    break;
                case 8:
                    v = RefBstr(nullptr);
                    break;
                default:
                    // The type is the low 16 bits of the value, but the payload is set to zero, so
                    // no address is ever made from input bytes.
                    v.vt = static_cast<VARTYPE>(bits);
                    v.lVal = 0;
                    break;  // any type at all
            }
            args.Push(v);
        }
        // Decided only after the arguments are consumed, so the next call starts at the right
        // byte. Reading CommPort is still exercised; only setting it is skipped.
        if (OpensAPort(id) || ((flags & DISPATCH_PROPERTYPUT) && id == zelnik::CommPort)) continue;
        // A property put passes its new value as an argument named DISPID_PROPERTYPUT; without
        // arguments the named count has to stay 0.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS p{args.data(), (flags & DISPATCH_PROPERTYPUT) ? &named : nullptr,
                     static_cast<uint32_t>(args.size()),
                     (flags & DISPATCH_PROPERTYPUT) && args.size() ? 1u : 0u};
        VariantList result(1);
        uint32_t argErr = 0;
        ctrl.Invoke(id, flags, &p, &result[0], &argErr);
        // Reads the string's length so that a memory checker notices a returned string that has
        // already been freed.
        if (result[0].vt == VT_BSTR) (void)SysStringLen(result[0].bstrVal);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // One control serves the whole process, so state set by one input carries over to the next,
    // and a failure may depend on the inputs before it.
    static CZelnikCtrl* ctrl = CZelnikCtrl::Create();
    switch (data[0] % 3) {
        case 0:
            FuzzHive(data + 1, size - 1);
            break;
        case 1:
            FuzzState(*ctrl, data + 1, size - 1);
            break;
        default:
            FuzzInvoke(*ctrl, data + 1, size - 1);
            break;
    }
    return 0;
}
