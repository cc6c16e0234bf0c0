/*
 * Null-tolerant wrappers over the C string and memory calls; a null destination leaves memory
 * untouched.
 */
#include "CommonLib/ByteRoutines.h"

#include <cstring>

void CopyText(char* dst, const char* text) {
    if (!dst) return;
    if (!text) {
        dst[0] = '\0';
        return;
    }
    std::strcpy(dst, text);
}

void CopyTextN(char* dst, const char* text, int n) {
    if (!dst || n <= 0) return;
    std::memset(dst, 0, static_cast<size_t>(n));
    if (!text) return;
    // Stopping at n - 1 keeps one zero of the fill as terminator: with n = 4, "ABCDE" becomes
    // "ABC".
    size_t len = strnlen(text, static_cast<size_t>(n - 1));
    std::memcpy(dst, text, len);
}

void CopyBytes(void* dst, const void* src, int n) {
    if (dst && src && n > 0) std::memmove(dst, src, static_cast<size_t>(n));
}

void ZeroBytes(void* dst, int n) {
    if (dst && n > 0) std::memset(dst, 0, static_cast<size_t>(n));
}
