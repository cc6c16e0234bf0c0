/*
 * Writes text to stderr as given; the first call reads the variable, and an empty value means off.
 */
#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace debugout {

void Write(std::string_view text) {
    static const bool enabled = [] {
        const char* v = std::getenv("PLORIX_DEBUG_OUTPUT");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    if (enabled) std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace debugout
