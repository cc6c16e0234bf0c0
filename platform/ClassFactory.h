// The class factory a component library hands out for one of its classes.
#pragma once

#include <atomic>

#include "platform/ComInterfaces.h"

namespace com {

class ClassFactory final : public IClassFactory {
  public:
    // Makes a new object and answers interface `iid` of it.
    using CreateFn = HRESULT (*)(const IID& iid, void** out);

    // `locks` counts LockServer requests of the library (it may not unload while one holds).
    ClassFactory(CreateFn create, std::atomic<long>& locks) : create_(create), locks_(locks) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        const uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return create_(iid, out);
    }
    HRESULT LockServer(bool lock) override {
        if (lock)
            ++locks_;
        else
            --locks_;
        return S_OK;
    }

  private:
    ~ClassFactory() = default;

    CreateFn create_;
    std::atomic<long>& locks_;
    std::atomic<uint32_t> refs_{0};
};

}  // namespace com
