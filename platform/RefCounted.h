// The reference count of an object that implements one interface and deletes itself on its
// last Release, with the usual answer to QueryInterface.
#pragma once

#include <atomic>
#include <initializer_list>

#include "platform/ComInterfaces.h"

namespace com {

template <typename Interface>
class RefCounted : public Interface {
  public:
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        const uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    // Made with one reference, which its creator owns.
    RefCounted() = default;
    virtual ~RefCounted() = default;

    // Answers this object for any interface id of `supported`.
    HRESULT Answer(const IID& iid, std::initializer_list<IID> supported, void** out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        for (const IID& s : supported)
            if (s == iid) {
                *out = static_cast<Interface*>(this);
                AddRef();
                return S_OK;
            }
        return E_NOINTERFACE;
    }

  private:
    std::atomic<uint32_t> refs_{1};
};

}  // namespace com
