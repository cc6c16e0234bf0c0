/*
 * Cuts text into tokens by moving a byte offset forward and copying each piece into CurrentString,
 * which the returned pointer refers to. The remaining functions work on raw bytes with counts
 * supplied by the caller.
 */
#include "formats/vxstring.h"

#include <cstring>

#include "platform/CodePage.h"

VXStrToken::VXStrToken(const char* text, const char* delimiters)
    : StringBuffer(text ? text : ""), DelimBuffer(delimiters ? delimiters : "") {}

bool VXStrToken::IsDelimiter(char c) const {
    return DelimBuffer.find(c) != std::string::npos;
}

int VXStrToken::HasMoreTokens() const {
    return readPosition_ < StringBuffer.size() ? 1 : 0;
}

const char* VXStrToken::FirstToken(int withDelimiter) {
    readPosition_ = 0;
    return NextToken(withDelimiter);
}

const char* VXStrToken::NextToken(int withDelimiter) {
    if (readPosition_ >= StringBuffer.size()) return nullptr;
    const std::string_view text = StringBuffer;
    size_t i = readPosition_;
    while (i < text.size()) {
        // Stepping by whole characters keeps a trail byte from being tested as a delimiter.
        const size_t width = codepage::CharLengthAt(text, i);
        if (width == 1 && IsDelimiter(text[i])) break;
        i += width;
    }
    size_t end = i;
    if (withDelimiter == 1 && i < text.size()) ++end;
    CurrentString.assign(text.substr(readPosition_, end - readPosition_));
    // Steps over one delimiter only, so "a;;b" split at ';' gives "a", "" and "b", while "a;"
    // gives just "a".
    readPosition_ = i + 1;
    return CurrentString.c_str();
}

int StrLength(const char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

int StrCompareN(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        // Signed, so bytes from 0x80 up sort before ASCII: 0x95 counts as -107.
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

const char* StrCopyN(char* dst, const char* src, int n) {
    if (n <= 0) return src;
    // The two ranges may overlap.
    std::memmove(dst, src, static_cast<size_t>(n));
    return src + n;
}

char* StrZeroN(char* buf, int n) {
    if (n <= 0) return buf;
    std::memset(buf, 0, static_cast<size_t>(n));
    return buf + n;
}
