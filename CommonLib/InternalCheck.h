// Internal consistency checks (a null buffer, a failed allocation, an over-long line): the
// failed expression, the source file and the line go to stderr, and the caller then ends the
// operation with its ordinary failure result. Never aborts, never throws.
//
//     if (!PLORIX_CHECK(buf != nullptr)) return 0;
//     PLORIX_CHECK_FAILED("pTrackHeader");   // report a failure found another way
#pragma once

namespace internal_check {

// Writes "Internal check failed: <expression> (<file>:<line>)" to stderr.
void Report(const char* expression, const char* file, int line);

inline bool Passes(bool ok, const char* expression, const char* file, int line) {
    if (!ok) Report(expression, file, line);
    return ok;
}

}  // namespace internal_check

#define PLORIX_CHECK(expr) \
    ::internal_check::Passes(static_cast<bool>(expr), #expr, __FILE__, __LINE__)
#define PLORIX_CHECK_FAILED(expression) ::internal_check::Report(expression, __FILE__, __LINE__)

#include <new>
#include <stdexcept>

namespace internal_check {

// Runs `grow`; a failed allocation is reported as an internal check and answers false.
template <typename F>
bool Allocates(F&& grow, const char* expression, const char* file, int line) {
    try {
        grow();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    Report(expression, file, line);
    return false;
}

}  // namespace internal_check

// if (!PLORIX_ALLOCATES("pTrackHeader", pTrackHeader.resize(n))) return 0;
#define PLORIX_ALLOCATES(expression, ...) \
    ::internal_check::Allocates([&] { __VA_ARGS__; }, expression, __FILE__, __LINE__)
