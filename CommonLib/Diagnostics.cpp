/*
 * Hands each report to one process-wide sink, or to stderr while none is installed.
 */
#include "CommonLib/Diagnostics.h"

#include <atomic>
#include <cstdio>

namespace diag {
namespace {

std::atomic<Sink*> g_sink{nullptr};

}  // namespace

Sink* SetSink(Sink* sink) {
    // One atomic swap, so the returned pointer is exactly the sink displaced here and a caller can
    // reinstall it later.
    return g_sink.exchange(sink);
}

void CheckFailed(std::string_view expression, std::string_view source, int line) {
    if (Sink* s = g_sink.load()) {
        s->CheckFailed(expression, source, line);
        return;
    }
    // A string_view need not end in NUL, so its length goes along as the int that %.*s expects.
    std::fprintf(stderr, "check failed: %.*s (%.*s, line %d)\n",
                 static_cast<int>(expression.size()), expression.data(),
                 static_cast<int>(source.size()), source.data(), line);
}

void ErrorBox(std::string_view caption, std::string_view text) {
    if (Sink* s = g_sink.load()) {
        s->ErrorBox(caption, text);
        return;
    }
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace diag
