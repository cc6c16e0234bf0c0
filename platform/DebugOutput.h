// Stand-in for the debugger output channel: diagnostic lines nobody sees unless asked for.
// They go to stderr when the environment variable PLORIX_DEBUG_OUTPUT is set (to anything but
// "0"), and nowhere otherwise.
#pragma once

#include <string_view>

namespace debugout {

void Write(std::string_view text);

}  // namespace debugout
