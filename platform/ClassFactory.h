// The class factory a component library hands out for one of its classes.
#pragma once

#include <atomic>

#include "platform/RefCounted.h"

namespace com {

class ClassFactory final : public RefCounted<IClassFactory> {
  public:
    // Makes a new object and answers interface `iid` of it.
    using CreateFn = HRESULT (*)(const IID& iid, void** out);

    // `locks` counts LockServer requests of the library (it may not unload while one holds).
    ClassFactory(CreateFn create, std::atomic<long>& locks) : create_(create), locks_(locks) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        return Answer(iid, {IID_IUnknown, IID_IClassFactory}, out);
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
    ~ClassFactory() override = default;

    CreateFn create_;
    std::atomic<long>& locks_;
};

}  // namespace com
