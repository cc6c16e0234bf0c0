/*
 * Exercises connecting event sinks, firing events at them and disconnecting them, with stack
 * objects standing in for COM objects. Advise hands out a cookie, Fire reaches the connected sinks
 * through Invoke, and Unadvise with that cookie ends the delivery. The reference counts here start
 * at one and never delete anything, so a test can read them afterwards to see whether each
 * reference taken was given back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/ConnectionPoint.h"

using namespace com;

namespace {

constexpr IID kEvents{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// The object that owns the connection point; only counts references.
class Owner final : public IUnknown {
  public:
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    std::atomic<uint32_t> refs{1};
};

// A sink that records events and may run an action inside its handler.
class Sink final : public IDispatch {
  public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = nullptr;
        // The event interface yields the same pointer as IDispatch, because events arrive through
        // Invoke.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kEvents) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT GetIDsOfNames(const char16_t* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT*, uint32_t*) override {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        EXPECT_FALSE(closed.load()) << "event after Unadvise returned";
        lastId = id;
        // The argument is read as a 32-bit integer without looking at its type, so tests should
        // fire MakeI4 values.
        if (params && params->cArgs == 1) lastArg = params->rgvarg[0].lVal;
        ++calls;
        if (inside) inside();
        return S_OK;
    }
    std::atomic<uint32_t> refs{1};
    std::atomic<int> calls{0};
    std::atomic<bool> closed{false};
    // Not atomic, unlike the counters above: lastId and lastArg are read only by a test that fires
    // on its own thread.
    DISPID lastId = 0;
    int32_t lastArg = 0;
    std::function<void()> inside;
};

class NotASink final : public IUnknown {
  public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
};

}  // namespace

TEST(ConnectionPoint, DeliversToEveryConnectedSinkUntilDisconnected) {
    Owner owner;
    // Declared outside the block so that the sinks outlive the connection point and their counts
    // can be read after its destructor has run.
    Sink a, b;
    {
        ConnectionPoint cp(owner, kEvents);
        IID iid{};
        ASSERT_EQ(cp.GetConnectionInterface(&iid), S_OK);
        EXPECT_EQ(iid, kEvents);
        uint32_t ca = 0, cb = 0;
        ASSERT_EQ(cp.Advise(&a, &ca), S_OK);
        ASSERT_EQ(cp.Advise(&b, &cb), S_OK);
        EXPECT_NE(ca, cb);
        EXPECT_EQ(a.refs, 2u);  // the connection holds the sink

        VARIANT arg = MakeI4(42);
        cp.Fire(3, &arg, 1);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, 1);
        EXPECT_EQ(b.lastId, 3);
        EXPECT_EQ(b.lastArg, 42);

        ASSERT_EQ(cp.Unadvise(ca), S_OK);
        EXPECT_EQ(a.refs, 1u);
        EXPECT_EQ(cp.Unadvise(ca), CONNECT_E_NOCONNECTION);
        cp.Fire(1, nullptr, 0);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, 2);

        NotASink stranger;
        // Starts at a nonzero value to show that a refused Advise writes zero to the cookie.
        uint32_t cookie = 7;
        EXPECT_EQ(cp.Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(cookie, 0u);
    }
    EXPECT_EQ(b.refs, 1u);  // dropped with the connection point
    EXPECT_EQ(owner.refs, 1u);
}

TEST(ConnectionPoint, SinkMayDisconnectItselfFromInsideItsHandler) {
    Owner owner;
    ConnectionPoint cp(owner, kEvents);
    Sink a;
    uint32_t cookie = 0;
    ASSERT_EQ(cp.Advise(&a, &cookie), S_OK);
    // Unadvise runs here while Fire is still on the same stack. If it waited for the running event
    // to finish, the thread would wait for itself.
    a.inside = [&] { EXPECT_EQ(cp.Unadvise(cookie), S_OK); };
    cp.Fire(1, nullptr, 0);
    cp.Fire(1, nullptr, 0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(cp.ConnectionCount(), 0u);
}

TEST(ConnectionPoint, DisconnectWhileAnotherThreadFiresIsSafe) {
    Owner owner;
    ConnectionPoint cp(owner, kEvents);
    std::atomic<bool> stop{false};
    std::thread firer([&] {
        while (!stop) {
            VARIANT arg = MakeI4(1);
            cp.Fire(2, &arg, 1);
        }
    });
    for (int round = 0; round < 200; ++round) {
        // The sink dies at the end of each round while the other thread keeps firing. Unadvise may
        // therefore return only when no handler is still running in this sink, or that thread
        // would call into a destroyed object.
        Sink sink;
        // Slow handlers widen the window in which Unadvise meets a running event.
        sink.inside = [] { std::this_thread::yield(); };
        uint32_t cookie = 0;
        ASSERT_EQ(cp.Advise(&sink, &cookie), S_OK);
        while (sink.calls == 0) std::this_thread::yield();
        ASSERT_EQ(cp.Unadvise(cookie), S_OK);
        sink.closed = true;  // from here on an event would be a fault
        EXPECT_EQ(sink.refs, 1u);
    }
    stop = true;
    firer.join();
}
