/*
 * Builds, copies, clears and converts tagged values. Numeric conversions go through NumberOf,
 * which widens to a double, exact for 16- and 32-bit integers; integer targets then pass through
 * ToInteger for rounding and range. Make sets the tag and its matching union member together. A
 * BSTR held by value is owned, so VariantClear frees it and VariantCopy duplicates it, while a
 * reference needs its variable to stay alive.
 */
#include "platform/Variant.h"

#include <cmath>
#include <limits>

namespace com {
namespace {

// The numeric content of a variant as a double, by value or by reference.
HRESULT NumberOf(const VARIANT& v, double& out) {
    switch (v.vt) {
        case VT_I2:
            out = v.iVal;
            return S_OK;
        case VT_I4:
            out = v.lVal;
            return S_OK;
        case VT_R8:
            out = v.dblVal;
            return S_OK;
        // True is stored as -1, so converting it to an integer or a double gives -1, not 1.
        case VT_BOOL:
            out = v.boolVal;
            return S_OK;
        case VT_I2 | VT_BYREF:
            return v.piVal ? (out = *v.piVal, S_OK) : E_POINTER;
        case VT_I4 | VT_BYREF:
            return v.plVal ? (out = *v.plVal, S_OK) : E_POINTER;
        case VT_R8 | VT_BYREF:
            return v.pdblVal ? (out = *v.pdblVal, S_OK) : E_POINTER;
        case VT_BOOL | VT_BYREF:
            return v.pboolVal ? (out = *v.pboolVal, S_OK) : E_POINTER;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

template <typename T>
HRESULT ToInteger(const VARIANT& v, T& out) {
    double d = 0;
    if (HRESULT hr = NumberOf(v, d); Failed(hr)) return hr;
    // NaN compares false with both limits below, so it needs a test of its own before the cast.
    if (std::isnan(d)) return DISP_E_OVERFLOW;
    // Rounded before the range check: for 16 bits 32767.4 becomes 32767 and fits, while 32767.6
    // becomes 32768 and overflows. A tie such as 2.5 gives 2.
    d = std::nearbyint(d);  // the default rounding mode: nearest, ties to even
    if (d < std::numeric_limits<T>::min() || d > std::numeric_limits<T>::max())
        return DISP_E_OVERFLOW;
    out = static_cast<T>(d);
    return S_OK;
}

template <typename T>
VARIANT Make(VARTYPE vt, T VARIANT::*member, T value) {
    VARIANT v;
    v.vt = vt;
    v.*member = value;
    return v;
}

}  // namespace

void VariantInit(VARIANT* v) {
    if (!v) return;
    v->vt = VT_EMPTY;
    v->dblVal = 0;
}

void VariantClear(VARIANT* v) {
    if (!v) return;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    VariantInit(v);
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
    if (!dst || !src) return E_POINTER;
    if (dst == src) return S_OK;
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        // Duplicated before dst is cleared, so running out of memory leaves dst as it was.
        copy.bstrVal = SysAllocString(BstrView(src->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
    VariantClear(dst);
    *dst = copy;
    return S_OK;
}

VARIANT MakeI2(int16_t x) {
    return Make(VT_I2, &VARIANT::iVal, x);
}
VARIANT MakeI4(int32_t x) {
    return Make(VT_I4, &VARIANT::lVal, x);
}
VARIANT MakeR8(double x) {
    return Make(VT_R8, &VARIANT::dblVal, x);
}
VARIANT MakeBool(bool x) {
    return Make(VT_BOOL, &VARIANT::boolVal, x ? VARIANT_TRUE : VARIANT_FALSE);
}
VARIANT MakeBstr(std::u16string_view text) {
    BSTR b = SysAllocString(text);
    if (!b) return VARIANT{};
    return Make(VT_BSTR, &VARIANT::bstrVal, b);
}
VARIANT RefI2(int16_t* p) {
    return Make(VT_I2 | VT_BYREF, &VARIANT::piVal, p);
}
VARIANT RefI4(int32_t* p) {
    return Make(VT_I4 | VT_BYREF, &VARIANT::plVal, p);
}
VARIANT RefR8(double* p) {
    return Make(VT_R8 | VT_BYREF, &VARIANT::pdblVal, p);
}
VARIANT RefBstr(BSTR* p) {
    return Make(VT_BSTR | VT_BYREF, &VARIANT::pbstrVal, p);
}

HRESULT VariantToI2(const VARIANT& v, int16_t& out) {
    return ToInteger(v, out);
}
HRESULT VariantToI4(const VARIANT& v, int32_t& out) {
    return ToInteger(v, out);
}
HRESULT VariantToR8(const VARIANT& v, double& out) {
    return NumberOf(v, out);
}

HRESULT VariantToBool(const VARIANT& v, bool& out) {
    double d = 0;
    if (HRESULT hr = NumberOf(v, d); Failed(hr)) return hr;
    // Compared without rounding, so 0.4 is true although VariantToI4 turns it into 0.
    out = d != 0;
    return S_OK;
}

HRESULT VariantToText(const VARIANT& v, std::u16string& out) {
    if (v.vt == VT_BSTR) {
        out = BstrView(v.bstrVal);
        return S_OK;
    }
    if (v.vt == (VT_BSTR | VT_BYREF)) {
        out = v.pbstrVal ? BstrView(*v.pbstrVal) : std::u16string_view{};
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

}  // namespace com
