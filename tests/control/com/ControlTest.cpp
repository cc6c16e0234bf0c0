// The control's interfaces besides the member table: the errors of Invoke, names, properties,
// the persisted state and the events.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"

using namespace com;

namespace {

// Create hands its caller one reference. The deleter gives that reference back instead of
// deleting, since the control destroys itself when its count reaches zero.
struct ControlDeleter {
    void operator()(CZelnikCtrl* c) const { c->Release(); }
};
using Control = std::unique_ptr<CZelnikCtrl, ControlDeleter>;

// Arguments must be listed last first, the order DISPPARAMS uses: for a member called as (a, b)
// pass {b, a}. No argument is named, so the named id pointer stays null.
HRESULT CallMethod(CZelnikCtrl& c, DISPID id, std::vector<VARIANT> argsLastFirst, VARIANT* result,
                   uint32_t* argErr = nullptr) {
    DISPPARAMS p{argsLastFirst.data(), nullptr, uint32_t(argsLastFirst.size()), 0};
    return c.Invoke(id, DISPATCH_METHOD, &p, result, argErr);
}

// A property put carries its new value as one argument named DISPID_PROPERTYPUT; Invoke refuses
// the put without that name.
HRESULT PutProperty(CZelnikCtrl& c, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&value, &named, 1, 1};
    return c.Invoke(id, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr);
}

// Records the events it receives, with the thread each arrived on.
class RecordingSink final : public IDispatch {
  public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = nullptr;
        // An event interface is a dispinterface and adds no methods of its own, so its id can be
        // answered with the plain IDispatch pointer.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != zelnik::IID__DZelnikEvents)
            return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Release never deletes, because the tests own the sink on the stack or in a unique_ptr. The
    // count starts at 1 for that owner, so a value of 1 means that nobody else holds the sink.
    uint32_t Release() override { return --refs; }
    HRESULT GetIDsOfNames(const char16_t* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, uint16_t, DISPPARAMS* p, VARIANT*, uint32_t*) override {
        // Events can arrive on another thread while the test looks at the list.
        std::lock_guard lock(mutex);
        Event e{id, std::this_thread::get_id(), {}};
        // DISPPARAMS holds the last argument at index 0. Counting down with the test before the
        // decrement also ends properly for an unsigned index: two arguments are visited as 1, then
        // 0.
        for (uint32_t i = p->cArgs; i-- > 0;) {  // back into call order
            double d = 0;
            VariantToR8(p->rgvarg[i], d);
            e.args.push_back(d);
            // The conversion to double loses the argument's type, so the type is recorded beside
            // the value.
            e.types.push_back(p->rgvarg[i].vt);
        }
        events.push_back(e);
        return S_OK;
    }
    struct Event {
        DISPID id;
        std::thread::id thread;
        std::vector<double> args;
        std::vector<VARTYPE> types = {};
    };
    std::atomic<uint32_t> refs{1};
    std::mutex mutex;
    std::vector<Event> events;
};

// Connects the sink and returns the cookie. The caller needs both the cookie and the connection
// point in cp to disconnect again; the container reference is dropped on return.
uint32_t Connect(CZelnikCtrl& c, IUnknown& sink, ComPtr<IConnectionPoint>& cp) {
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(c.QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(zelnik::IID__DZelnikEvents, cp.put()), S_OK);
    uint32_t cookie = 0;
    EXPECT_EQ(cp->Advise(&sink, &cookie), S_OK);
    return cookie;
}

}  // namespace

TEST(ZelnikInvoke, RefusesWhatDoesNotFitTheMember) {
    Control ctrl(CZelnikCtrl::Create());
    VariantList r(1);
    // Member ids run from 1 to 77, so 0 and 78 are the nearest ids outside the table on either
    // side.
    EXPECT_EQ(CallMethod(*ctrl, 0, {}, &r[0]), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(CallMethod(*ctrl, 78, {}, &r[0]), DISP_E_MEMBERNOTFOUND);
    // One argument too many here and one too few in the next call give the same error.
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetVersion, {MakeI4(1)}, &r[0]), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetWaypointID, {}, &r[0]), DISP_E_BADPARAMCOUNT);

    // A text where a number belongs; the bad argument's index is reported.
    VariantList text;
    text.Push(MakeBstr(u"x"));
    // 99 is no index of a two-argument call, so the later comparison shows that Invoke wrote the
    // value.
    uint32_t argErr = 99;
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetRouteWaypointID, {MakeI4(0), text[0]}, &r[0], &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);  // the first argument sits last
    // An out-parameter passed by value, or as a reference of another type.
    int16_t small = 0;
    EXPECT_EQ(CallMethod(*ctrl, zelnik::ReadProductID, {MakeI4(0), MakeI4(0)}, &r[0]),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(CallMethod(*ctrl, zelnik::ReadProductID, {RefI2(&small), RefI2(&small)}, &r[0]),
              DISP_E_TYPEMISMATCH);
    // These references have the right type but point nowhere; that too is refused before the
    // member could write through them.
    EXPECT_EQ(CallMethod(*ctrl, zelnik::ReadProductID, {RefI4(nullptr), RefI4(nullptr)}, &r[0]),
              DISP_E_TYPEMISMATCH);
    // A number that does not fit its 16-bit parameter.
    EXPECT_EQ(CallMethod(*ctrl, zelnik::UploadSingleRoute, {MakeI4(70000)}, &r[0]),
              DISP_E_OVERFLOW);
    // Numbers of another width and by reference are converted.
    int32_t no = 0;
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetWaypointDspl, {RefI4(&no)}, &r[0]), S_OK);
    // The control holds no waypoints, so even index 0 is out of range, and -1 is the getter's
    // answer for that.
    EXPECT_EQ(r[0].iVal, -1);
    // A fraction is accepted where a whole number is expected. Only the success of the conversion
    // is checked, not the index it becomes.
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetWaypointDspl, {MakeR8(0.4)}, &r[0]), S_OK);

    // Named arguments and puts belong to properties only.
    VARIANT value = MakeI4(1);
    // The same one-argument block serves two refusals: GetVersion is a method and cannot be put,
    // and SetLimitSpeed is a method that does not take a named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&value, &named, 1, 1};
    EXPECT_EQ(ctrl->Invoke(zelnik::GetVersion, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(ctrl->Invoke(zelnik::SetLimitSpeed, DISPATCH_METHOD, &put, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    // The value is there, but with a named count of 0 nothing marks it as the new property value,
    // so it is reported as missing.
    DISPPARAMS unnamed{&value, nullptr, 1, 0};
    EXPECT_EQ(ctrl->Invoke(zelnik::BaudRate, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
    // Without a result variant the call still runs.
    EXPECT_EQ(CallMethod(*ctrl, zelnik::GetVersion, {}, nullptr), S_OK);
}

TEST(ZelnikInvoke, NamesMapToMemberIdsWithoutRegardToCase) {
    Control ctrl(CZelnikCtrl::Create());
    const char16_t* names[] = {u"getversion", u"toWaypointSymbolNo", u"BAUDRATE", u"NoSuchMember"};
    const DISPID want[] = {zelnik::GetVersion, zelnik::toWaypointSymbolNo, zelnik::BaudRate};
    DISPID ids[1];
    // Names are looked up one at a time, and the loop stops before the fourth, which is meant to
    // fail.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(ctrl->GetIDsOfNames(&names[i], 1, ids), S_OK);
        EXPECT_EQ(ids[0], want[i]);
    }
    EXPECT_EQ(ctrl->GetIDsOfNames(&names[3], 1, ids), DISP_E_UNKNOWNNAME);
    // ids still held BaudRate's id from the loop, so this shows that a failed lookup overwrites
    // the entry as well as returning an error.
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
}

TEST(ZelnikProperties, StoreWhatIsWrittenAndMarkTheControlModified) {
    Control ctrl(CZelnikCtrl::Create());
    ComPtr<IPersistPropertyState> persist;
    ASSERT_EQ(ctrl->QueryInterface(IID_IPersistPropertyState, persist.put_void()), S_OK);
    // S_FALSE is itself a success code, so the exact value has to be compared; a plain success
    // test could not tell clean from modified.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    EXPECT_EQ(PutProperty(*ctrl, zelnik::CommPort, MakeI2(0)), S_OK);
    EXPECT_EQ(PutProperty(*ctrl, zelnik::BaudRate, MakeI4(4800)), S_OK);
    EXPECT_EQ(PutProperty(*ctrl, zelnik::StopBit, MakeI4(-3)), S_OK);  // unchecked
    EXPECT_EQ(persist->IsDirty(), S_OK);
    EXPECT_EQ(ctrl->GetCommPort(), 0);
    EXPECT_EQ(ctrl->GetBaudRate(), 4800);
    EXPECT_EQ(ctrl->GetStopBit(), -3);
    // 40000 is above 32767, the largest 16-bit value. The put fails before anything is stored, so
    // Parity still has its default of 0 below.
    EXPECT_EQ(PutProperty(*ctrl, zelnik::Parity, MakeI4(40000)), DISP_E_OVERFLOW);
    EXPECT_EQ(ctrl->GetParity(), 0);
}

TEST(ZelnikPersistence, RoundTripAndDefaultsForMissingValues) {
    Control ctrl(CZelnikCtrl::Create());
    // 115200 is 0x1C200, which gives the bytes 00 C2 01 00 after the version in the saved state.
    ctrl->SetBaudRate(115200);
    ctrl->SetCommPort(3);
    ctrl->SetParity(2);
    ctrl->SetDataLength(7);
    ctrl->SetStopBit(2);
    uint32_t size = 0;
    // A null buffer only asks for the size: 4 bytes of version, 4 for the baud rate and 2 for each
    // of the other four values make 16.
    ASSERT_EQ(ctrl->Save(nullptr, 0, &size, false), S_OK);
    ASSERT_EQ(size, 16u);
    std::vector<uint8_t> state(size);
    uint8_t tooSmall[4];
    EXPECT_EQ(ctrl->Save(tooSmall, sizeof tooSmall, &size, true), E_INVALIDARG);
    // The true asks Save to clear the modified mark that the setters left, which the IsDirty check
    // after it relies on.
    ASSERT_EQ(ctrl->Save(state.data(), size, &size, true), S_OK);
    EXPECT_EQ(ctrl->IsDirty(), S_FALSE);
    // Version 0x60002 first, then the five values, little-endian.
    EXPECT_EQ(std::vector<uint8_t>(state.begin(), state.begin() + 8),
              (std::vector<uint8_t>{0x02, 0x00, 0x06, 0x00, 0x00, 0xC2, 0x01, 0x00}));

    Control loaded(CZelnikCtrl::Create());
    ASSERT_EQ(loaded->Load(state.data(), size), S_OK);
    EXPECT_EQ(loaded->GetBaudRate(), 115200);
    EXPECT_EQ(loaded->GetCommPort(), 3);
    EXPECT_EQ(loaded->GetParity(), 2);
    EXPECT_EQ(loaded->GetDataLength(), 7);
    EXPECT_EQ(loaded->GetStopBit(), 2);

    // Cut after CommPort (and one stray byte): the rest take their defaults.
    ASSERT_EQ(loaded->Load(state.data(), 11), S_OK);
    EXPECT_EQ(loaded->GetBaudRate(), 115200);
    EXPECT_EQ(loaded->GetCommPort(), 3);
    // Version, baud rate and port fill 10 bytes, so the eleventh is only half of a 16-bit value.
    // Half a value is dropped and the default used instead.
    EXPECT_EQ(loaded->GetParity(), 0);
    EXPECT_EQ(loaded->GetDataLength(), 8);
    EXPECT_EQ(loaded->GetStopBit(), 0);
    // Nothing stored, or a fresh start: every default.
    ASSERT_EQ(loaded->Load(nullptr, 0), S_OK);
    EXPECT_EQ(loaded->GetBaudRate(), 9600);
    EXPECT_EQ(loaded->GetCommPort(), 1);
    // Moves the value away from its default first, as otherwise InitNew could do nothing and still
    // pass.
    loaded->SetBaudRate(1);
    ASSERT_EQ(loaded->InitNew(), S_OK);
    EXPECT_EQ(loaded->GetBaudRate(), 9600);
    // A null buffer is accepted only together with a length of 0.
    EXPECT_EQ(loaded->Load(nullptr, 4), E_POINTER);
}

TEST(ZelnikEvents, ReachEveryConnectedSinkOnTheRaisingThread) {
    Control ctrl(CZelnikCtrl::Create());
    RecordingSink sink;
    ComPtr<IConnectionPoint> cp;
    const uint32_t cookie = Connect(*ctrl, sink, cp);
    ComPtr<IConnectionPointContainer> container;
    ctrl->QueryInterface(IID_IConnectionPointContainer, container.put_void());
    ComPtr<IConnectionPoint> other;
    // The container knows connection points by the event interface's own id. IID_IDispatch is
    // refused, although every sink is called through IDispatch.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, other.put()), CONNECT_E_NOCONNECTION);

    // The control implements ZubEvents, the interface its data object reports through, so calling
    // it directly raises events without a receiver or a port.
    ZubEvents& events = *ctrl;
    events.Receiving(10, 200);
    events.ChangeTransferSpeed(57600);
    std::thread nmea([&] { events.NMEAReceived(1, 35.5, 139.25, 42.0, 12345, 3.5, 270); });
    // The id must be read before join, since a joined std::thread no longer has one.
    const auto nmeaThread = nmea.get_id();
    nmea.join();

    // The list can be read without the lock from here on: the second thread has ended, and an
    // event is delivered before the call that raised it returns.
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].id, zelnik::Receiving);
    EXPECT_EQ(sink.events[0].args, (std::vector<double>{10, 200}));
    EXPECT_EQ(sink.events[0].thread, std::this_thread::get_id());
    EXPECT_EQ(sink.events[1].id, zelnik::ChangeTransferSpeed);
    EXPECT_EQ(sink.events[1].args, (std::vector<double>{57600}));
    EXPECT_EQ(sink.events[2].id, zelnik::NMEAReceived);
    EXPECT_EQ(sink.events[2].args, (std::vector<double>{1, 35.5, 139.25, 42.0, 12345, 3.5, 270}));
    EXPECT_EQ(sink.events[2].types,
              (std::vector<VARTYPE>{VT_I2, VT_R8, VT_R8, VT_R8, VT_I4, VT_R8, VT_I2}));
    EXPECT_EQ(sink.events[2].thread, nmeaThread);

    EXPECT_EQ(cp->Unadvise(cookie), S_OK);
    // Raised after the disconnect, so the count must stay at 3.
    events.Receiving(1, 1);
    EXPECT_EQ(sink.events.size(), 3u);
}

TEST(ZelnikEvents, DisconnectWhileTheNmeaThreadFiresIsSafe) {
    Control ctrl(CZelnikCtrl::Create());
    ZubEvents& events = *ctrl;
    std::atomic<bool> stop{false};
    std::thread nmea([&] {
        while (!stop) events.NMEAReceived(1, 35, 139, 0, 0, 0, 0);
    });
    for (int round = 0; round < 100; ++round) {
        auto sink = std::make_unique<RecordingSink>();
        ComPtr<IConnectionPoint> cp;
        const uint32_t cookie = Connect(*ctrl, *sink, cp);
        // Waits until the other thread has delivered at least one event, so that the disconnect
        // meets a thread that is busy firing. The lock lasts for one pass only, which lets the
        // sink's Invoke take the mutex in between.
        for (;;) {
            std::lock_guard lock(sink->mutex);
            if (!sink->events.empty()) break;
        }
        ASSERT_EQ(cp->Unadvise(cookie), S_OK);
        cp.Reset();
        EXPECT_EQ(sink->refs, 1u);  // nothing holds the sink any more: it may go
        // The sink is destroyed while the thread keeps firing. Unadvise must therefore not return
        // while a call into this sink can still come, or that call would reach a dead object.
        sink.reset();
    }
    // The thread uses the control through a reference, so it has to end before ctrl goes out of
    // scope.
    stop = true;
    nmea.join();
}

TEST(ZelnikControl, ReleasingTheLastReferenceDestroysIt) {
    // The count covers all controls of the process, so the test compares against the value it
    // starts from rather than against zero.
    const long before = CZelnikCtrl::LiveObjects();
    CZelnikCtrl* ctrl = CZelnikCtrl::Create();
    EXPECT_EQ(CZelnikCtrl::LiveObjects(), before + 1);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(ctrl->QueryInterface(zelnik::IID__DZelnik, dispatch.put_void()), S_OK);
    // Starts as a non-null value to show that a refused QueryInterface clears the pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(ctrl->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    ctrl->Release();
    EXPECT_EQ(CZelnikCtrl::LiveObjects(), before + 1);  // the dispatch reference keeps it
    dispatch.Reset();
    EXPECT_EQ(CZelnikCtrl::LiveObjects(), before);
}
