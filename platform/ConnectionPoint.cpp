/*
 * Keeps the connected sinks in a list under one mutex and calls them with that mutex free. Advise
 * adds a Connection; Fire works from a snapshot of the list and notes its thread id in a
 * Connection while it calls that sink. Unadvise and DisconnectAll take Connections out, then wait
 * until the ids of other threads are gone from them. The caller's own id does not count, so a sink
 * may disconnect from inside its own event.
 */
#include "platform/ConnectionPoint.h"

#include <algorithm>

namespace com {

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = eventIid_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    ComPtr<IDispatch> dispatch;
    // The event interface is tried first and plain IDispatch second, so a sink that answers for
    // either is accepted; both calls run before the lock is taken.
    if (Failed(sink->QueryInterface(eventIid_, dispatch.put_void())) &&
        Failed(sink->QueryInterface(IID_IDispatch, dispatch.put_void())))
        return CONNECT_E_CANNOTCONNECT;
    auto c = std::make_shared<Connection>();
    c->sink = std::move(dispatch);
    std::lock_guard lock(mutex_);
    c->cookie = nextCookie_++;
    // The counter goes from 4294967295 to 1, skipping 0, the value Advise leaves in the out
    // parameter when it refuses a sink.
    if (nextCookie_ == 0) nextCookie_ = 1;
    connections_.push_back(std::move(c));
    *cookie = connections_.back()->cookie;
    return S_OK;
}

void ConnectionPoint::WaitIdle(std::unique_lock<std::mutex>& lock, const Connection& c) {
    const auto self = std::this_thread::get_id();
    idle_.wait(lock, [&] {
        return std::all_of(c.firing.begin(), c.firing.end(), [&](auto id) { return id == self; });
    });
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
    ComPtr<IDispatch> released;
    {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const auto& c) { return c->cookie == cookie; });
        if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
        std::shared_ptr<Connection> gone = std::move(*it);
        connections_.erase(it);
        // WaitIdle frees the mutex while it waits, so the flag goes down first: a Fire whose
        // snapshot still holds this connection then skips it.
        gone->connected = false;
        WaitIdle(lock, *gone);
        // Events still being fired hold the connection, never the sink: once this returns the
        // caller may destroy the sink.
        released = std::move(gone->sink);
    }
    // The reference goes outside the lock, as the sink's Release may call back.
    return S_OK;
}

void ConnectionPoint::DisconnectAll() {
    std::vector<std::shared_ptr<Connection>> gone;
    std::vector<ComPtr<IDispatch>> released;
    std::unique_lock lock(mutex_);
    gone.swap(connections_);
    for (auto& c : gone) {
        c->connected = false;
        WaitIdle(lock, *c);
        released.push_back(std::move(c->sink));
    }
    lock.unlock();
}

size_t ConnectionPoint::ConnectionCount() {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void ConnectionPoint::Fire(DISPID id, const VARIANT* args, uint32_t count) {
    std::vector<std::shared_ptr<Connection>> sinks;
    {
        std::lock_guard lock(mutex_);
        sinks = connections_;
    }
    const auto self = std::this_thread::get_id();
    for (auto& c : sinks) {
        ComPtr<IDispatch> sink;  // held through the call, even if the sink disconnects itself
        {
            std::lock_guard lock(mutex_);
            if (!c->connected) continue;
            sink = c->sink;
            c->firing.push_back(self);
        }
        // A sink gets its own copy of the list, so one that changes it cannot affect the next.
        std::vector<VARIANT> copy(args, args + count);
        DISPPARAMS params{copy.data(), nullptr, count, 0};
        sink->Invoke(id, DISPATCH_METHOD, &params, nullptr, nullptr);
        sink.Reset();
        {
            std::lock_guard lock(mutex_);
            // One entry goes per delivery: with a nested Fire the list may read [A, A], and
            // removing one leaves [A] for the outer call. The local reference was reset before
            // this, so a waiter that wakes finds this delivery no longer holding the sink.
            c->firing.erase(std::find(c->firing.begin(), c->firing.end(), self));
        }
        idle_.notify_all();
    }
}

}  // namespace com
