/*
 * Allocates, measures and frees texts that carry their length in front. One malloc block holds the
 * 4-byte prefix, the characters and a two-byte NUL, and callers get a pointer just past the
 * prefix. SysFreeString and SysStringLen step back by that prefix, so they may be given only
 * pointers made here, or null.
 */
#include "platform/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace com {
namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t len) {
    // The byte length must fit the 32-bit prefix.
    if (len > (std::numeric_limits<uint32_t>::max() - kPrefix - 2) / 2) return nullptr;
    const size_t bytes = size_t{len} * 2;
    auto* block = static_cast<uint8_t*>(std::malloc(kPrefix + bytes + 2));
    if (!block) return nullptr;
    const auto prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, kPrefix);
    auto* chars = reinterpret_cast<char16_t*>(block + kPrefix);
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    // The terminator is not counted in the prefix: three characters store 6 and take 4 + 6 + 2
    // bytes.
    chars[len] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    if (!text) return nullptr;
    return SysAllocString(std::u16string_view(text));
}

BSTR SysAllocString(std::u16string_view text) {
    // Checked before the cast, which would otherwise wrap a longer size to a small one.
    if (text.size() > std::numeric_limits<uint32_t>::max()) return nullptr;
    return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<uint8_t*>(text) - kPrefix);
}

uint32_t SysStringLen(BSTR text) {
    if (!text) return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const uint8_t*>(text) - kPrefix, kPrefix);
    return bytes / 2;
}

}  // namespace com
