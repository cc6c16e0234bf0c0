// _DZelnik through Invoke: the one table of members (member id, name, binding) and the binding
// of each member function to VARIANT arguments and results.
//
// Value arguments accept any numeric VARIANT, by value or by reference, converted as an
// automation call does; by-reference arguments must be references of their exact type; text
// arguments take a BSTR by value or by reference (null reads as empty). BOOL results are
// VARIANT_TRUE / VARIANT_FALSE; texts are new BSTRs that belong to the caller.
#include <cstring>
#include <new>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"

using namespace com;

namespace {

// ---- Reading one argument ----

template <typename T>
struct Arg;

template <>
struct Arg<int32_t> {
    int32_t value = 0;
    HRESULT Read(const VARIANT& v) { return VariantToI4(v, value); }
    int32_t get() const { return value; }
};
template <>
struct Arg<int16_t> {
    int16_t value = 0;
    HRESULT Read(const VARIANT& v) { return VariantToI2(v, value); }
    int16_t get() const { return value; }
};
template <>
struct Arg<double> {
    double value = 0;
    HRESULT Read(const VARIANT& v) { return VariantToR8(v, value); }
    double get() const { return value; }
};
template <>
struct Arg<std::u16string_view> {
    std::u16string value;
    HRESULT Read(const VARIANT& v) { return VariantToText(v, value); }
    std::u16string_view get() const { return value; }
};

// An out-parameter: the caller's variable of exactly this type.
template <typename T, VARTYPE Type, T* VARIANT::*Member>
struct RefArg {
    T* value = nullptr;
    HRESULT Read(const VARIANT& v) {
        if (v.vt != (Type | VT_BYREF) || !(v.*Member)) return DISP_E_TYPEMISMATCH;
        value = v.*Member;
        return S_OK;
    }
    T* get() const { return value; }
};
template <>
struct Arg<int32_t*> : RefArg<int32_t, VT_I4, &VARIANT::plVal> {};
template <>
struct Arg<int16_t*> : RefArg<int16_t, VT_I2, &VARIANT::piVal> {};
template <>
struct Arg<double*> : RefArg<double, VT_R8, &VARIANT::pdblVal> {};

// ---- Storing the result ----

HRESULT Store(VARIANT* r, int32_t v) {
    return *r = MakeI4(v), S_OK;
}
HRESULT Store(VARIANT* r, int16_t v) {
    return *r = MakeI2(v), S_OK;
}
HRESULT Store(VARIANT* r, double v) {
    return *r = MakeR8(v), S_OK;
}
HRESULT Store(VARIANT* r, bool v) {
    return *r = MakeBool(v), S_OK;
}
HRESULT Store(VARIANT* r, const std::u16string& v) {
    *r = MakeBstr(v);
    return r->vt == VT_BSTR ? S_OK : E_OUTOFMEMORY;
}

// ---- Calling a member function with the arguments of DISPPARAMS (stored last to first) ----

using Handler = HRESULT (*)(CZelnikCtrl& c, const DISPPARAMS& p, VARIANT* result, uint32_t* argErr);

template <typename R, typename... A, typename Fn, size_t... I>
HRESULT CallWith(Fn&& call, const DISPPARAMS& p, VARIANT* result, uint32_t* argErr,
                 std::index_sequence<I...>) {
    if (p.cArgs != sizeof...(A)) return DISP_E_BADPARAMCOUNT;
    std::tuple<Arg<A>...> args;
    HRESULT hr = S_OK;
    auto read = [&](auto& arg, size_t position) {
        if (Failed(hr)) return;
        const size_t slot = p.cArgs - 1 - position;
        hr = arg.Read(p.rgvarg[slot]);
        if (Failed(hr) && argErr) *argErr = static_cast<uint32_t>(slot);
    };
    (read(std::get<I>(args), I), ...);
    (void)read;  // unused by members without arguments
    if (Failed(hr)) return hr;
    if constexpr (std::is_void_v<R>) {
        call(std::get<I>(args).get()...);
        return S_OK;
    } else {
        R value = call(std::get<I>(args).get()...);
        return result ? Store(result, value) : S_OK;
    }
}

template <typename R, typename... A>
HRESULT Dispatch(CZelnikCtrl& c, R (CZelnikCtrl::*m)(A...), const DISPPARAMS& p, VARIANT* result,
                 uint32_t* argErr) {
    return CallWith<R, A...>([&](A... a) { return (c.*m)(a...); }, p, result, argErr,
                             std::index_sequence_for<A...>{});
}
template <typename R, typename... A>
HRESULT Dispatch(CZelnikCtrl& c, R (CZelnikCtrl::*m)(A...) const, const DISPPARAMS& p,
                 VARIANT* result, uint32_t* argErr) {
    return CallWith<R, A...>([&](A... a) { return (c.*m)(a...); }, p, result, argErr,
                             std::index_sequence_for<A...>{});
}

template <auto Method>
HRESULT Call(CZelnikCtrl& c, const DISPPARAMS& p, VARIANT* result, uint32_t* argErr) {
    return Dispatch(c, Method, p, result, argErr);
}

struct Member {
    DISPID id;
    const char16_t* name;
    Handler call;  // a method, or a property's get
    Handler put;   // a property's put; null for methods
};

#define ZELNIK_METHOD(name) {zelnik::name, u## #name, &Call<&CZelnikCtrl::name>, nullptr},
#define ZELNIK_PROPERTY(name) \
    {zelnik::name, u## #name, &Call<&CZelnikCtrl::Get##name>, &Call<&CZelnikCtrl::Set##name>},

// Every member of _DZelnik, in member id order.
constexpr Member kMembers[] = {ZELNIK_PROPERTIES(ZELNIK_PROPERTY) ZELNIK_METHODS(ZELNIK_METHOD)};

#undef ZELNIK_METHOD
#undef ZELNIK_PROPERTY

constexpr bool InIdOrder() {
    DISPID expected = 1;
    for (const Member& m : kMembers)
        if (m.id != expected++) return false;
    return true;
}
static_assert(std::size(kMembers) == 77 && InIdOrder(), "one row per member id 1..77");

const Member* FindMember(DISPID id) {
    if (id < 1 || static_cast<size_t>(id) > std::size(kMembers)) return nullptr;
    return &kMembers[id - 1];
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

HRESULT CZelnikCtrl::GetIDsOfNames(const char16_t* const* names, uint32_t count, DISPID* ids) {
    if (!ids || (count > 0 && !names)) return E_POINTER;
    HRESULT hr = S_OK;
    for (uint32_t i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (!names[i]) {
            hr = DISP_E_UNKNOWNNAME;
            continue;
        }
        // Only the first name is a member; the others would name its parameters, which are
        // not looked up by name.
        if (i == 0)
            for (const Member& m : kMembers)
                if (SameNameIgnoringCase(names[i], m.name)) ids[i] = m.id;
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CZelnikCtrl::Invoke(DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                            uint32_t* argErr) {
    if (result) VariantInit(result);
    const Member* member = FindMember(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const DISPPARAMS none{};
    const DISPPARAMS& p = params ? *params : none;
    if (p.cArgs > 0 && !p.rgvarg) return E_INVALIDARG;
    try {
        if (flags & DISPATCH_PROPERTYPUT) {
            if (!member->put) return DISP_E_MEMBERNOTFOUND;
            if (p.cNamedArgs != 1 || !p.rgdispidNamedArgs ||
                p.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTFOUND;
            return member->put(*this, p, nullptr, argErr);
        }
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
        if (p.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        return member->call(*this, p, result, argErr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        // Nothing may escape through the interface.
        return E_FAIL;
    }
}
