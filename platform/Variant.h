// VARIANT: one typed value crossing a dispatch interface (16- and 32-bit integers, doubles,
// truth values, BSTR texts, and references to a caller's variable of those types), and
// DISPPARAMS, the argument list of one Invoke.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComTypes.h"

namespace com {

using VARTYPE = uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_BYREF = 0x4000;

// A truth value inside a VARIANT: all bits set for true.
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        int16_t iVal;
        int32_t lVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        int16_t* piVal;
        int32_t* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
    };
    VARIANT() : dblVal(0) {}
};

// Arguments of one Invoke, in reverse order (rgvarg[0] is the last argument). A property put
// carries its value as the one argument named DISPID_PROPERTYPUT.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (a BSTR held by value) and leaves it empty.
void VariantClear(VARIANT* v);
// Deep copy: a BSTR is duplicated, a reference is copied as the same reference.
HRESULT VariantCopy(VARIANT* dst, const VARIANT* src);

VARIANT MakeI2(int16_t v);
VARIANT MakeI4(int32_t v);
VARIANT MakeR8(double v);
VARIANT MakeBool(bool v);
// Owns a new BSTR; an empty variant when memory runs out.
VARIANT MakeBstr(std::u16string_view text);
VARIANT RefI2(int16_t* p);
VARIANT RefI4(int32_t* p);
VARIANT RefR8(double* p);
VARIANT RefBstr(BSTR* p);

// Reads a value argument, by value or by reference, converting between the numeric types as an
// automation call does (a double is rounded to the nearest integer, ties to even; a value
// outside the target type is DISP_E_OVERFLOW, a non-numeric one DISP_E_TYPEMISMATCH).
HRESULT VariantToI2(const VARIANT& v, int16_t& out);
HRESULT VariantToI4(const VARIANT& v, int32_t& out);
HRESULT VariantToR8(const VARIANT& v, double& out);
HRESULT VariantToBool(const VARIANT& v, bool& out);
// A BSTR by value or by reference; a null BSTR (or a null reference) is the empty text.
HRESULT VariantToText(const VARIANT& v, std::u16string& out);

// Owns the variants of an argument list or a result and clears them.
class VariantList {
  public:
    VariantList() = default;
    explicit VariantList(size_t n) : items_(n) {}
    ~VariantList() { Clear(); }
    VariantList(const VariantList&) = delete;
    VariantList& operator=(const VariantList&) = delete;

    void Push(VARIANT v) { items_.push_back(v); }
    VARIANT* data() { return items_.data(); }
    size_t size() const { return items_.size(); }
    VARIANT& operator[](size_t i) { return items_[i]; }
    void Clear() {
        for (auto& v : items_) VariantClear(&v);
        items_.clear();
    }

  private:
    std::vector<VARIANT> items_;
};

}  // namespace com
