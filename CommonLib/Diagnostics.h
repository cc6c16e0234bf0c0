// Where library code reports what the user or the developer must hear about but the caller
// cannot be told by its result alone: a failed internal consistency check (expression, source,
// line) and the few error boxes the readers raise ("Buffer Over Flow", caption "VXTxtFile").
//
// Without a sink installed, both go to standard error. The map program installs a sink that
// shows the boxes; tests install one that collects them.
#pragma once

#include <string_view>

namespace diag {

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void CheckFailed(std::string_view expression, std::string_view source, int line) = 0;
    virtual void ErrorBox(std::string_view caption, std::string_view text) = 0;
};

// Installs `sink` (not owned) for the whole process; nullptr restores standard error.
// Returns the sink that was installed before.
Sink* SetSink(Sink* sink);

void CheckFailed(std::string_view expression, std::string_view source, int line);
void ErrorBox(std::string_view caption, std::string_view text);

}  // namespace diag
