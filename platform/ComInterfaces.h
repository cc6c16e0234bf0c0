// The interfaces of our component model: reference counting, dispatch by member id, class
// factories, connection points for events, and the persisted state of a control. Each is an
// abstract class; objects live as long as someone holds a reference and delete themselves on
// the last Release.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/ComTypes.h"
#include "platform/Variant.h"

namespace com {

// The standard identities of the base interfaces.
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// Our own: the persisted property state of a control as one byte block.
inline constexpr IID IID_IPersistPropertyState{
    0x9E648761, 0x2617, 0x4F5D, {0xAC, 0x22, 0xC9, 0xAC, 0x3B, 0x8F, 0x1F, 0xA7}};

class IUnknown {
  public:
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

  protected:
    ~IUnknown() = default;
};

class IDispatch : public IUnknown {
  public:
    // Member ids of `count` names (case-insensitive); DISP_E_UNKNOWNNAME with DISPID_UNKNOWN
    // for a name that is not a member.
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, DISPID* ids) = 0;
    // Calls member `id` as a method or property get/put (`flags`). The result (when wanted)
    // belongs to the caller, who clears it; `argErr` receives the index in `params->rgvarg` of
    // an argument that did not fit.
    virtual HRESULT Invoke(DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                           uint32_t* argErr) = 0;

  protected:
    ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
  public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

  protected:
    ~IClassFactory() = default;
};

class IConnectionPoint : public IUnknown {
  public:
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    // Connects an event sink (it must answer the event interface or IDispatch); `cookie`
    // names the connection for Unadvise.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // Disconnects; when it returns, no event reaches that sink any more (unless the call came
    // from inside one of its own event handlers, which then finishes first).
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

  protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
  public:
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};

// The state a container stores for a control and hands back when it loads it.
class IPersistPropertyState : public IUnknown {
  public:
    // Every property at its default.
    virtual HRESULT InitNew() = 0;
    // Reads a stored state; values missing at its end take their defaults.
    virtual HRESULT Load(const uint8_t* bytes, uint32_t size) = 0;
    // Writes the state into `buffer` of `capacity` bytes; with a null buffer only `size` is set.
    virtual HRESULT Save(uint8_t* buffer, uint32_t capacity, uint32_t* size, bool clearDirty) = 0;
    // S_OK when a property changed since the last load or save, else S_FALSE.
    virtual HRESULT IsDirty() = 0;

  protected:
    ~IPersistPropertyState() = default;
};

// Holds one reference to an interface.
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference.
    explicit ComPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Adopts a reference the caller already owns.
    void Attach(T* p) {
        Reset();
        p_ = p;
    }
    T* Detach() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For a call that hands out a new reference.
    T** put() {
        Reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

  private:
    T* p_ = nullptr;
};

}  // namespace com
