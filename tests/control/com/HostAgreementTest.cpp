// The host wrapper, the control class and the dispatch table against the one list of members:
// for every member the wrapper's method has the control's name and kinds of arguments and
// result (checked when this file compiles), it calls the member id of that name, passes
// arguments of the types the control reads, and the control's table answers that name with
// that id.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/host/ZelnikHost.h"
#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "control/com/ZelnikMembers.h"
#include "platform/RefCounted.h"

using namespace com;

namespace {

// The kinds a value crosses the interface as.
enum class Kind { Void, Bool, I2, I4, R8, Text, RefI2, RefI4, RefR8 };

// Decides the kind from both forms of the type: U has reference and const stripped, T still shows
// whether the parameter was a reference. So int16_t gives I2, while int16_t& and int16_t* both
// give RefI2, which lets one class take an out value by reference and the other by pointer. For
// texts and bool the reference is ignored, so a text passed by value or by const reference is
// plain Text.
template <typename T>
constexpr Kind KindOf() {
    using U = std::remove_cvref_t<T>;
    // The branches must be if constexpr: the final static_assert depends on T and so fires only
    // when a type reaches it that none of the branches above takes.
    if constexpr (std::is_void_v<U>)
        return Kind::Void;
    else if constexpr (std::is_same_v<U, bool>)
        return Kind::Bool;
    else if constexpr (std::is_same_v<U, int16_t>)
        return std::is_reference_v<T> ? Kind::RefI2 : Kind::I2;
    else if constexpr (std::is_same_v<U, int32_t>)
        return std::is_reference_v<T> ? Kind::RefI4 : Kind::I4;
    else if constexpr (std::is_same_v<U, double>)
        return std::is_reference_v<T> ? Kind::RefR8 : Kind::R8;
    else if constexpr (std::is_same_v<U, int16_t*>)
        return Kind::RefI2;
    else if constexpr (std::is_same_v<U, int32_t*>)
        return Kind::RefI4;
    else if constexpr (std::is_same_v<U, double*>)
        return Kind::RefR8;
    else if constexpr (std::is_same_v<U, std::u16string> || std::is_same_v<U, std::u16string_view>)
        return Kind::Text;
    else
        static_assert(!sizeof(T), "a type that does not cross the interface");
}

// Compared member by member, so two signatures agree only if the result, the number of arguments
// and each argument's kind in call order agree. The vector can take part in a static_assert
// because it is created and destroyed within the one constant expression.
struct Signature {
    Kind result;
    std::vector<Kind> args;
    bool operator==(const Signature&) const = default;
};

// The non-const and const overloads give the same Signature, so a getter that is const in one
// class and not in the other still agrees. Parameter types are deduced from the member pointer,
// which keeps their references for KindOf.
template <typename C, typename R, typename... A>
constexpr Signature SignatureOf(R (C::*)(A...)) {
    return {KindOf<R>(), {KindOf<A>()...}};
}
template <typename C, typename R, typename... A>
constexpr Signature SignatureOf(R (C::*)(A...) const) {
    return {KindOf<R>(), {KindOf<A>()...}};
}

// Matches the whole VARTYPE, not just its base type: RefI2 wants VT_I2 | VT_BYREF (0x4002) and
// refuses a plain VT_I2 (2). Bool and Void fall to the default, so a member that took a bool
// argument would fail here until it gets a case of its own.
bool Accepts(Kind kind, VARTYPE vt) {
    switch (kind) {
        case Kind::I2:
            return vt == VT_I2;
        case Kind::I4:
            return vt == VT_I4;
        case Kind::R8:
            return vt == VT_R8;
        // A text may go out as a BSTR or as a reference to one; both forms count as right.
        case Kind::Text:
            return vt == VT_BSTR || vt == (VT_BSTR | VT_BYREF);
        case Kind::RefI2:
            return vt == (VT_I2 | VT_BYREF);
        case Kind::RefI4:
            return vt == (VT_I4 | VT_BYREF);
        case Kind::RefR8:
            return vt == (VT_R8 | VT_BYREF);
        default:
            return false;
    }
}

// What the wrapper asked for: one Invoke.
struct Invocation {
    // The zeros are also what CallHost returns when nothing was recorded; flags of 0 then fail the
    // flag checks of the caller.
    DISPID id = 0;
    uint16_t flags = 0;
    std::vector<VARTYPE> argsInCallOrder;
};

// Stands for the control towards the wrapper: records every Invoke and runs none, so that no
// member touches a port. The wrapper's property state and events go to a real control.
class RecordingDispatch final : public RefCounted<IDispatch> {
  public:
    // Keeps the reference that Create returns until the destructor releases it.
    RecordingDispatch() : control_(CZelnikCtrl::Create()) {}

    // IDispatch has to be answered by this object: a query passed on to the control would hand the
    // wrapper the control's own dispatch, and its calls would go round the recorder. The two
    // forwarded interfaces return pointers into the real control.
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IPersistPropertyState || iid == IID_IConnectionPointContainer)
            return control_->QueryInterface(iid, out);
        return Answer(iid, {IID_IUnknown, IID_IDispatch}, out);
    }
    HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, DISPID* ids) override {
        return control_->GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, uint16_t flags, DISPPARAMS* p, VARIANT*, uint32_t*) override {
        // Arguments arrive last first: for f(a, b, c) rgvarg holds c, b, a, so counting down from
        // cArgs restores the call order. A null p counts as no arguments. Only the type tags are
        // kept, so a record stays valid after the caller's variants are gone.
        Invocation call{id, flags, {}};
        for (uint32_t i = p ? p->cArgs : 0; i > 0; --i)
            call.argsInCallOrder.push_back(p->rgvarg[i - 1].vt);
        calls.push_back(call);
        return DISP_E_MEMBERNOTFOUND;  // the wrapper then answers its empty value
    }

    std::vector<Invocation> calls;

  private:
    // Private, so the object can end only through its reference count, not by delete or on the
    // stack.
    ~RecordingDispatch() override { control_->Release(); }
    CZelnikCtrl* control_;
};

class HostAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
        // The raw pointer stays usable after the Release below only because host holds a reference
        // for as long as it is attached.
        recorder = new RecordingDispatch();
        ASSERT_EQ(host.Attach(recorder), S_OK);
        recorder->Release();  // the wrapper holds it now
    }

    // Calls the wrapper's method with zeros and empty texts; the Invoke it made.
    template <typename R, typename... A>
    Invocation CallHost(R (TZelnik::*method)(A...)) {
        // One value-initialised slot per parameter, with references stripped. The slots are passed
        // as lvalues, so reference parameters bind to them and the method has somewhere to write
        // its results.
        std::tuple<std::remove_cvref_t<A>...> args{};
        // Drops what earlier calls recorded, so the count of 1 below speaks for this call alone.
        recorder->calls.clear();
        std::apply([&](auto&... a) { (host.*method)(a...); }, args);
        EXPECT_EQ(recorder->calls.size(), 1u);
        return recorder->calls.empty() ? Invocation{} : recorder->calls.back();
    }

    // The size check comes first because the loop indexes both lists by the control's count. A
    // failed ASSERT leaves only this helper, so the calling test goes on to the next member.
    void ExpectArgs(const char* name, const Signature& control, const Invocation& call) {
        ASSERT_EQ(call.argsInCallOrder.size(), control.args.size()) << name;
        for (size_t i = 0; i < control.args.size(); ++i)
            EXPECT_TRUE(Accepts(control.args[i], call.argsInCallOrder[i]))
                << name << " argument " << i << " sent as VT 0x" << std::hex
                << call.argsInCallOrder[i];
    }

    // Asks a real control for the id. Widening char by char is enough for member names, which are
    // plain ASCII identifiers. The id starts as DISPID_UNKNOWN, so a lookup that leaves it
    // untouched cannot pass for a member's id.
    DISPID IdOfName(const char* name) {
        std::u16string text(name, name + std::char_traits<char>::length(name));
        const char16_t* names[] = {text.c_str()};
        DISPID id = DISPID_UNKNOWN;
        CZelnikCtrl* control = CZelnikCtrl::Create();
        EXPECT_EQ(control->GetIDsOfNames(names, 1, &id), S_OK) << name;
        control->Release();
        return id;
    }

    // Owns the recorder through its attached reference; the pointer beside it is only borrowed.
    TZelnik host;
    RecordingDispatch* recorder = nullptr;
};

// Takes the address of the member in both classes, so a method missing from either one stops the
// build, as does a differing signature.
#define ZELNIK_SAME_METHOD(name)                                                  \
    static_assert(SignatureOf(&TZelnik::name) == SignatureOf(&CZelnikCtrl::name), \
                  #name ": the wrapper and the control differ");
#define ZELNIK_SAME_PROPERTY(name)                                                              \
    static_assert(SignatureOf(&TZelnik::Get##name) == SignatureOf(&CZelnikCtrl::Get##name) &&   \
                      SignatureOf(&TZelnik::Set##name) == SignatureOf(&CZelnikCtrl::Set##name), \
                  #name ": the wrapper and the control differ");
// The lists apply the given macro to each member name, so a name added to a list is compared here
// and exercised in the tests below without further code.
ZELNIK_PROPERTIES(ZELNIK_SAME_PROPERTY)
ZELNIK_METHODS(ZELNIK_SAME_METHOD)
#undef ZELNIK_SAME_METHOD
#undef ZELNIK_SAME_PROPERTY

TEST_F(HostAgreement, EveryMethodCallsItsIdWithTheControlsArgumentTypes) {
    // Guards against a list that lost entries: without the count, a shortened or empty list would
    // pass with fewer checks.
    int checked = 0;
// The braces give each member its own scope, as the name call is declared again for each one. The
// flag test asks only for the DISPATCH_METHOD bit and allows others beside it.
#define ZELNIK_CHECK_METHOD(name)                                 \
    {                                                             \
        const Invocation call = CallHost(&TZelnik::name);         \
        EXPECT_EQ(call.id, zelnik::name) << #name;                \
        EXPECT_EQ(IdOfName(#name), zelnik::name) << #name;        \
        EXPECT_TRUE(call.flags& DISPATCH_METHOD) << #name;        \
        ExpectArgs(#name, SignatureOf(&CZelnikCtrl::name), call); \
        ++checked;                                                \
    }
    ZELNIK_METHODS(ZELNIK_CHECK_METHOD)
#undef ZELNIK_CHECK_METHOD
    EXPECT_EQ(checked, 72);
}

TEST_F(HostAgreement, EveryPropertyIsReadAndWrittenByItsId) {
    int checked = 0;
// A read may be flagged as a method call, a property get or both, but a write must carry
// DISPATCH_PROPERTYPUT and nothing else. Getter and setter must use the same id, and the type of
// the written value is checked against the control's setter.
#define ZELNIK_CHECK_PROPERTY(name)                                               \
    {                                                                             \
        const Invocation get = CallHost(&TZelnik::Get##name);                     \
        EXPECT_EQ(get.id, zelnik::name) << #name;                                 \
        EXPECT_TRUE(get.flags&(DISPATCH_METHOD | DISPATCH_PROPERTYGET)) << #name; \
        EXPECT_TRUE(get.argsInCallOrder.empty()) << #name;                        \
        const Invocation put = CallHost(&TZelnik::Set##name);                     \
        EXPECT_EQ(put.id, zelnik::name) << #name;                                 \
        EXPECT_EQ(put.flags, DISPATCH_PROPERTYPUT) << #name;                      \
        ExpectArgs(#name, SignatureOf(&CZelnikCtrl::Set##name), put);             \
        EXPECT_EQ(IdOfName(#name), zelnik::name) << #name;                        \
        ++checked;                                                                \
    }
    ZELNIK_PROPERTIES(ZELNIK_CHECK_PROPERTY)
#undef ZELNIK_CHECK_PROPERTY
    EXPECT_EQ(checked, 5);
}

}  // namespace
