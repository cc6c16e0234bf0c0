// Splitting 8-bit Shift-JIS text into tokens, and the byte-string routines of the MapServer
// statement parser.
#pragma once

#include <string>

// Tokens of a text at any of a set of delimiter bytes. A double-byte character is never split
// and never ends a token, even when its second byte equals a delimiter (0x95 0x5C with '\').
class VXStrToken {
  public:
    // Copies both texts; a null text or delimiter set counts as empty.
    VXStrToken(const char* text, const char* delimiters);
    ~VXStrToken() = default;
    VXStrToken(const VXStrToken&) = delete;
    VXStrToken& operator=(const VXStrToken&) = delete;

    // 1 exactly when NextToken would return a token, else 0.
    int HasMoreTokens() const;
    // Rewinds, then as NextToken.
    const char* FirstToken(int withDelimiter);
    // The next token, valid until the next call; null at the end of the text. With
    // withDelimiter 1 the delimiter that ends the token is part of it.
    const char* NextToken(int withDelimiter);

  private:
    bool IsDelimiter(char c) const;

    size_t readPosition_ = 0;
    std::string StringBuffer;
    std::string DelimBuffer;
    std::string CurrentString;
};

// Byte-string routines; they do not stop at a NUL. A count of 0 or less touches nothing.
int StrLength(const char* s);
// Compares n bytes as signed 8-bit values: 0 when equal, else 1 or -1 by the first difference.
int StrCompareN(const char* a, const char* b, int n);
// Copies n bytes; returns src + n.
const char* StrCopyN(char* dst, const char* src, int n);
// Zeroes n bytes; returns buf + n.
char* StrZeroN(char* buf, int n);
