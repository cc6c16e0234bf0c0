#include "CommonLib/PlorixFile.h"

#include <cstring>

std::atomic<int32_t> PlorixFile::defaultTimeZone_{0};

PlorixFile::PlorixFile() : timeZone(defaultTimeZone_.load(std::memory_order_relaxed)) {}

void PlorixFile::SetDefaultTimeZone(int32_t secondsWest) {
    defaultTimeZone_.store(secondsWest, std::memory_order_relaxed);
}

int32_t PlorixFile::DefaultTimeZone() { return defaultTimeZone_.load(std::memory_order_relaxed); }

// ---- Byte routines ----

void PlorixFile::CopyText(char* dst, const char* text) {
    if (!dst) return;
    if (!text) {
        dst[0] = '\0';
        return;
    }
    std::strcpy(dst, text);
}

void PlorixFile::CopyTextN(char* dst, const char* text, int n) {
    if (!dst || n <= 0) return;
    std::memset(dst, 0, static_cast<size_t>(n));
    if (!text) return;
    size_t len = strnlen(text, static_cast<size_t>(n - 1));
    std::memcpy(dst, text, len);
}

void PlorixFile::CopyBytes(void* dst, const void* src, int n) {
    if (dst && src && n > 0) std::memmove(dst, src, static_cast<size_t>(n));
}

void PlorixFile::ZeroBytes(void* dst, int n) {
    if (dst && n > 0) std::memset(dst, 0, static_cast<size_t>(n));
}
