// plorix-regsvr: registers a component library in the class registry (or, with -u, removes
// it) by loading it and calling its DllRegisterServer (DllUnregisterServer) export.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ComServer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: plorix-regsvr [-u] [-s] LIBRARY\n"
                 "  -u  unregister the library\n"
                 "  -s  silent: report failures only\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool silent = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-u")
            unregister = true;
        else if (arg == "-s")
            silent = true;
        else if (!arg.empty() && arg.front() != '-' && library.empty())
            library = arg;
        else
            return Usage();
    }
    if (library.empty()) return Usage();
    // Register the absolute path: the registry is read by other processes in other folders.
    if (library.find('/') == std::string::npos) library = "./" + library;
    char resolved[4096];
    if (::realpath(library.c_str(), resolved)) library = resolved;

    std::string error;
    const com::HRESULT hr = com::CallRegistrationExport(library, unregister, error);
    const char* what = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (com::Failed(hr)) {
        if (!error.empty())
            std::fprintf(stderr, "plorix-regsvr: %s\n", error.c_str());
        else
            std::fprintf(stderr, "plorix-regsvr: %s in %s failed with 0x%08X.\n", what,
                         library.c_str(), static_cast<unsigned>(hr));
        return 1;
    }
    if (!silent) std::printf("%s in %s succeeded.\n", what, library.c_str());
    return 0;
}
