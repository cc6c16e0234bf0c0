/*
 * Cuts text at whole characters by one forward scan, CutLength, which both Fill and CopyOut use to
 * leave room for the closing NUL.
 */
#include "control/base/TextField.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace textfield {

size_t CutLength(std::string_view text, size_t limit) {
    size_t i = 0;
    while (i < text.size()) {
        size_t width =
            codepage::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2
                                                                                             : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

void Fill(std::span<char> field, const char* text) {
    std::fill(field.begin(), field.end(), '\0');
    if (field.empty() || text == nullptr) return;
    // Reads one byte more than fits, so CutLength sees a pair straddling the limit: in a 4-byte
    // field, two letters plus a double-byte character keep 2 bytes, not 3.
    std::string_view source(text, strnlen(text, field.size()));
    size_t n = CutLength(source, field.size() - 1);
    std::copy_n(source.data(), n, field.data());
}

std::string_view View(std::span<const char> field) {
    return {field.data(), strnlen(field.data(), field.size())};
}

int32_t CopyOut(std::string_view text, char* buffer, int32_t size) {
    // The length excludes the NUL, so a buffer for the whole text needs one more byte.
    if (buffer == nullptr) return static_cast<int32_t>(text.size());
    if (size < 1) return 0;
    size_t n = CutLength(text, static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = '\0';
    return static_cast<int32_t>(n);
}

std::string UpperCaseLetters(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size();) {
        const size_t width = codepage::CharLengthAt(out, i);
        // Width 1 rules out trail bytes, which can fall in a to z.
        if (width == 1 && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += width;
    }
    return out;
}

}  // namespace textfield
