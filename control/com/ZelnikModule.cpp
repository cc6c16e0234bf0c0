// The Zelnik module: the shared library hosts create the control from. It registers itself
// (type library, then the control and its property page) in the class registry, hands out a
// class factory per class and may be unloaded once no object and no lock is left.
#include <atomic>

#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/ClassFactory.h"
#include "platform/ComServer.h"
#include "platform/RefCounted.h"
#include "platform/Registry.h"

using namespace com;

#define ZELNIK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<long> serverLocks{0};
std::atomic<long> livePropPages{0};

// The property page holds no working field on any platform; the control names it as its
// page, so the class exists and can be created, and answers only IUnknown.
class CZelnikPropPage final : public RefCounted<IUnknown> {
  public:
    CZelnikPropPage() { ++livePropPages; }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        return Answer(iid, {IID_IUnknown}, out);
    }

  private:
    ~CZelnikPropPage() override { --livePropPages; }
};

HRESULT CreateControl(const IID& iid, void** out) {
    ComPtr<CZelnikCtrl> ctrl;
    ctrl.Attach(CZelnikCtrl::Create());
    if (!ctrl) return E_OUTOFMEMORY;
    return ctrl->QueryInterface(iid, out);
}

HRESULT CreatePropPage(const IID& iid, void** out) {
    ComPtr<CZelnikPropPage> page;
    page.Attach(new (std::nothrow) CZelnikPropPage);
    if (!page) return E_OUTOFMEMORY;
    return page->QueryInterface(iid, out);
}

ClassInfo ControlClass() {
    ClassInfo info;
    info.clsid = zelnik::CLSID_Zelnik;
    info.progId = zelnik::kProgId;
    info.typeName = "Zelnik Control";
    info.typeLib = zelnik::LIBID_ZELNIKLib;
    info.version = "6.2";
    // set client site first, invisible at run time, inside-out, cannot link inside, recompose on
    // resize
    info.miscStatus = 0x20491;
    info.control = true;
    return info;
}

ClassInfo PropPageClass() {
    ClassInfo info;
    info.clsid = zelnik::CLSID_ZelnikPropPage;
    info.progId = zelnik::kPropPageProgId;
    info.typeName = "Zelnik Property Page";
    return info;
}

std::string ThisLibrary() {
    return ModulePathOf(reinterpret_cast<const void*>(&CreateControl));
}

}  // namespace

ZELNIK_EXPORT HRESULT DllRegisterServer() {
    const std::string path = ThisLibrary();
    if (path.empty()) return SELFREG_E_CLASS;
    if (!registry::Update(registry::Hive::ClassesRoot, [&](registry::HiveImage& hive) {
            WriteTypeLibKeys(hive, zelnik::LIBID_ZELNIKLib, "6.2", "ZELNIKLib", path);
        }))
        return SELFREG_E_TYPELIB;
    if (!registry::Update(registry::Hive::ClassesRoot, [&](registry::HiveImage& hive) {
            WriteClassKeys(hive, ControlClass(), path);
            WriteClassKeys(hive, PropPageClass(), path);
        }))
        return SELFREG_E_CLASS;
    return S_OK;
}

ZELNIK_EXPORT HRESULT DllUnregisterServer() {
    if (!registry::Update(registry::Hive::ClassesRoot, [](registry::HiveImage& hive) {
            RemoveTypeLibKeys(hive, zelnik::LIBID_ZELNIKLib, "6.2");
        }))
        return SELFREG_E_TYPELIB;
    if (!registry::Update(registry::Hive::ClassesRoot, [](registry::HiveImage& hive) {
            RemoveClassKeys(hive, ControlClass());
            RemoveClassKeys(hive, PropPageClass());
        }))
        return SELFREG_E_CLASS;
    return S_OK;
}

ZELNIK_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** out) {
    if (!clsid || !iid || !out) return E_POINTER;
    *out = nullptr;
    ClassFactory::CreateFn create = nullptr;
    if (*clsid == zelnik::CLSID_Zelnik)
        create = CreateControl;
    else if (*clsid == zelnik::CLSID_ZelnikPropPage)
        create = CreatePropPage;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<ClassFactory> factory;
    factory.Attach(new (std::nothrow) ClassFactory(create, serverLocks));
    if (!factory) return E_OUTOFMEMORY;
    return factory->QueryInterface(*iid, out);
}

ZELNIK_EXPORT HRESULT DllCanUnloadNow() {
    return CZelnikCtrl::LiveObjects() == 0 && livePropPages == 0 && serverLocks == 0 ? S_OK
                                                                                     : S_FALSE;
}
