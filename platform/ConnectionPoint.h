// One outgoing event interface of an object: the sinks its host connected, and the firing of
// an event to each of them. Events may fire on any thread while the host connects and
// disconnects sinks on another.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ComInterfaces.h"

namespace com {

class ConnectionPoint final : public IConnectionPoint {
  public:
    // `owner` is the object whose events these are; the connection point shares its lifetime
    // and its reference count.
    ConnectionPoint(IUnknown& owner, const IID& eventIid) : owner_(owner), eventIid_(eventIid) {}
    ~ConnectionPoint() { DisconnectAll(); }
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    // Delivers event `id` to every connected sink before it returns. `args` are in reverse
    // order, as in DISPPARAMS; each sink sees them unchanged.
    void Fire(DISPID id, const VARIANT* args, uint32_t count);
    // Drops every sink (waiting for events that other threads are delivering to them).
    void DisconnectAll();
    size_t ConnectionCount();

  private:
    struct Connection {
        uint32_t cookie = 0;
        ComPtr<IDispatch> sink;
        bool connected = true;
        std::vector<std::thread::id> firing;  // threads inside this sink's Invoke now
    };
    // Waits until no thread but the calling one delivers to `c`. Called with the lock held.
    void WaitIdle(std::unique_lock<std::mutex>& lock, const Connection& c);

    IUnknown& owner_;
    const IID eventIid_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::shared_ptr<Connection>> connections_;
    uint32_t nextCookie_ = 1;
};

}  // namespace com
