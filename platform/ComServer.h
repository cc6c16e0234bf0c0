// Servers and their creation by class id: the registry keys a component library writes about
// itself, the look-up of a class id or ProgID, and loading the library that serves a class.
//
// A component library exports four functions with C linkage (the types below): it registers
// and unregisters itself, hands out a class factory for each of its classes, and says whether
// it may be unloaded. Hosts never load a component by file name; they create it by class id.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ComInterfaces.h"
#include "platform/Registry.h"

namespace com {

using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();

// What the registry says about one class.
struct ClassInfo {
    CLSID clsid;
    std::string progId;
    std::string typeName;
    std::string threadingModel = "Apartment";
    std::optional<GUID> typeLib;
    std::string version;                 // "6.2"; empty for none
    std::optional<uint32_t> miscStatus;  // controls only
    bool control = false;
};

// Keys of a class under the class hive: "CLSID\{id}" (default: type name) with InprocServer32
// (default: the library's path; ThreadingModel), ProgID, TypeLib, Version, MiscStatus and
// Control, and "<ProgID>\CLSID".
void WriteClassKeys(registry::HiveImage& hive, const ClassInfo& info,
                    const std::string& libraryPath);
void RemoveClassKeys(registry::HiveImage& hive, const ClassInfo& info);
// "TypeLib\{id}\<version>" (default: the library's name) with "0\lib" = the library's path.
void WriteTypeLibKeys(registry::HiveImage& hive, const GUID& libId, std::string_view version,
                      std::string_view name, const std::string& libraryPath);
void RemoveTypeLibKeys(registry::HiveImage& hive, const GUID& libId, std::string_view version);

// The class id registered for a ProgID; CO_E_CLASSSTRING when none is.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);
// The library registered as the class's server; REGDB_E_CLASSNOTREG when none is.
HRESULT InprocServerPath(const CLSID& clsid, std::string& path);
// Creates an object of a registered class: looks its library up, loads it (once per process;
// it stays loaded), asks it for the class factory and the factory for the object.
HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** out);

// The absolute path of the loaded library (or program) that contains `address`.
std::string ModulePathOf(const void* address);

// Loads a library and calls its DllRegisterServer (or DllUnregisterServer); `error` explains a
// library that did not load or lacks the export.
HRESULT CallRegistrationExport(const std::string& libraryPath, bool unregister, std::string& error);

}  // namespace com
