/*
 * Registers component classes and type libraries in a registry hive, and uses those entries to
 * turn a class id into a live object. The write and remove functions change the hive image they
 * are given and leave saving it to the caller, while the lookups load the classes root themselves.
 * CoCreateInstance goes from class id to library path, then to the library's class factory, which
 * makes the object.
 */
#include "platform/ComServer.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <charconv>

namespace com {
namespace {

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

std::string DecimalText(uint32_t v) {
    char buf[16];
    // A 32-bit value has at most ten digits, so the buffer always suffices. No terminator is
    // written, hence the string is built up to the end pointer.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

void* LoadLibrary(const std::string& path, std::string* error) {
    // RTLD_NOW makes an unresolved symbol fail here rather than in a later call; RTLD_LOCAL keeps
    // one component's symbols from resolving those of libraries loaded after it.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib && error) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* why = ::dlerror();
        *error = why ? why : "cannot load " + path;
    }
    return lib;
}

}  // namespace

void WriteClassKeys(registry::HiveImage& hive, const ClassInfo& info,
                    const std::string& libraryPath) {
    const std::string key = ClassKey(info.clsid);
    hive.WriteString(key, "", info.typeName);
    hive.WriteString(key + "\\InprocServer32", "", libraryPath);
    hive.WriteString(key + "\\InprocServer32", "ThreadingModel", info.threadingModel);
    // The link is written both ways; CLSIDFromProgID depends on the CLSID key under the program
    // id.
    if (!info.progId.empty()) {
        hive.WriteString(key + "\\ProgID", "", info.progId);
        hive.WriteString(info.progId, "", info.typeName);
        hive.WriteString(info.progId + "\\CLSID", "", GuidToString(info.clsid));
    }
    if (info.typeLib) hive.WriteString(key + "\\TypeLib", "", GuidToString(*info.typeLib));
    if (!info.version.empty()) hive.WriteString(key + "\\Version", "", info.version);
    if (info.miscStatus) {
        hive.WriteString(key + "\\MiscStatus", "", "0");
        hive.WriteString(key + "\\MiscStatus\\1", "", DecimalText(*info.miscStatus));
    }
    if (info.control) hive.CreateKey(key + "\\Control");
}

void RemoveClassKeys(registry::HiveImage& hive, const ClassInfo& info) {
    hive.DeleteKey(ClassKey(info.clsid));
    if (!info.progId.empty()) hive.DeleteKey(info.progId);
}

void WriteTypeLibKeys(registry::HiveImage& hive, const GUID& libId, std::string_view version,
                      std::string_view name, const std::string& libraryPath) {
    const std::string key = "TypeLib\\" + GuidToString(libId) + "\\" + std::string(version);
    hive.WriteString(key, "", name);
    hive.WriteString(key + "\\0\\lib", "", libraryPath);
}

void RemoveTypeLibKeys(registry::HiveImage& hive, const GUID& libId, std::string_view version) {
    const std::string lib = "TypeLib\\" + GuidToString(libId);
    hive.DeleteKey(lib + "\\" + std::string(version));
    // Other versions may still be registered under the same library id: with 1.0 and 2.0 present,
    // removing 1.0 keeps the parent key.
    if (hive.SubKeys(lib).empty()) hive.DeleteKey(lib);
}

// A missing entry and a malformed id give the same error, and the output is written only on
// success.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
    if (!clsid) return E_POINTER;
    auto hive = registry::HiveImage::Load(registry::Hive::ClassesRoot);
    if (!hive || progId.empty()) return CO_E_CLASSSTRING;
    auto text = hive->ReadString(std::string(progId) + "\\CLSID", "");
    auto id = text ? GuidFromString(*text) : std::nullopt;
    if (!id) return CO_E_CLASSSTRING;
    *clsid = *id;
    return S_OK;
}

HRESULT InprocServerPath(const CLSID& clsid, std::string& path) {
    auto hive = registry::HiveImage::Load(registry::Hive::ClassesRoot);
    if (!hive) return REGDB_E_CLASSNOTREG;
    auto text = hive->ReadString(ClassKey(clsid) + "\\InprocServer32", "");
    // An empty path counts as not registered, so it never reaches dlopen.
    if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
    path = *text;
    return S_OK;
}

HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    std::string path;
    if (HRESULT hr = InprocServerPath(clsid, path); Failed(hr)) return hr;
    // Components stay loaded for the life of the process, as objects may outlive any one call.
    void* lib = LoadLibrary(path, nullptr);
    if (!lib) return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(lib, "DllGetClassObject"));
    if (!getClassObject) return CO_E_ERRORINDLL;
    // Holds the factory reference and releases it on every return; the created object's reference
    // goes to the caller through out.
    ComPtr<IClassFactory> factory;
    if (HRESULT hr = getClassObject(&clsid, &IID_IClassFactory, factory.put_void()); Failed(hr))
        return hr;
    // Guards the call below against a library that reports success but hands out no factory.
    if (!factory) return CO_E_ERRORINDLL;
    return factory->CreateInstance(nullptr, iid, out);
}

// Finds the module that contains the address, so a library can learn its own path by passing the
// address of something inside itself. The result is empty when no module matches, and the
// unresolved name when realpath fails.
std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

// The error text is set when the library does not load or lacks the export; if the export itself
// fails, only its HRESULT tells.
HRESULT CallRegistrationExport(const std::string& libraryPath, bool unregister,
                               std::string& error) {
    void* lib = LoadLibrary(libraryPath, &error);
    if (!lib) return CO_E_DLLNOTFOUND;
    const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(lib, name));
    if (!fn) {
        error = libraryPath + " has no " + name;
        ::dlclose(lib);
        return CO_E_ERRORINDLL;
    }
    // The call must finish before dlclose, which may unmap the function's code.
    HRESULT hr = fn();
    ::dlclose(lib);
    return hr;
}

}  // namespace com
