/*
 * Prints a failed check to stderr as one line, with "?" for a null expression or file.
 */
#include "CommonLib/InternalCheck.h"

#include <cstdio>

namespace internal_check {

void Report(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Internal check failed: %s (%s:%d)\n", expression ? expression : "?",
                 file ? file : "?", line);
}

}  // namespace internal_check
