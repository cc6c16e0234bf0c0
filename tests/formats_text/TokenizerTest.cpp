#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vxstring.h"

namespace {

// Every token of one pass that loops on HasMoreTokens, as the importers do.
std::vector<std::string> TokensByHasMore(const char* text, const char* delimiters) {
    VXStrToken tok(text, delimiters);
    std::vector<std::string> out;
    while (tok.HasMoreTokens()) {
        const char* t = tok.NextToken(0);
        if (!t) {
            out.push_back("<null while HasMoreTokens>");
            break;
        }
        out.emplace_back(t);
    }
    if (tok.NextToken(0) != nullptr) out.push_back("<token after HasMoreTokens gave 0>");
    return out;
}

// Every token until NextToken gives null.
std::vector<std::string> TokensUntilNull(const char* text, const char* delimiters,
                                         int withDelimiter) {
    VXStrToken tok(text, delimiters);
    std::vector<std::string> out;
    for (const char* t = tok.FirstToken(withDelimiter); t; t = tok.NextToken(withDelimiter))
        out.emplace_back(t);
    return out;
}

using Tokens = std::vector<std::string>;

TEST(VXStrToken, SplitsAtDelimitersWithoutSplittingDoubleByteCharacters) {
    struct Case {
        const char* text;
        const char* delimiters;
        Tokens tokens;
    };
    const Case cases[] = {
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"x,y", ",", {"x", "y"}},  // final one-byte token
        {"x", ",", {"x"}},
        {"", ",", {}},
        {",", ",", {""}},
        {"abc", "", {"abc"}},
        {"12.5\t35 N", "\t ", {"12.5", "35", "N"}},
        {"key=value=more", "=", {"key", "value", "more"}},
        // 0x95 0x5C is one character whose second byte is '\': no split inside it.
        {"ab\x95\x5C", "\\", {"ab\x95\x5C"}},
        {"ab\x95\x5C\\cd", "\\", {"ab\x95\x5C", "cd"}},
        // A comma-valued trail byte cannot follow a lead byte: the lead byte stands alone.
        {"\x95,x", ",", {"\x95", "x"}},
        // A lead byte at the very end stands alone as well.
        {"a,\x95", ",", {"a", "\x95"}},
        // Katakana "so" (0x83 0x5C) and half-width kana 0xB1 (a single byte) beside delimiters.
        {"\x83\x5C\\\xB1\\", "\\", {"\x83\x5C", "\xB1"}},
        // Clipboard grid: rows at LF, cells at TAB.
        {"1\t2\n3\t4\n", "\n", {"1\t2", "3\t4"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokensUntilNull(c.text, c.delimiters, 0), c.tokens) << '"' << c.text << '"';
        EXPECT_EQ(TokensByHasMore(c.text, c.delimiters), c.tokens) << '"' << c.text << '"';
    }
}

TEST(VXStrToken, WithDelimiterKeepsTheEndingDelimiter) {
    EXPECT_EQ(TokensUntilNull("a,b;c", ",;", 1), (Tokens{"a,", "b;", "c"}));
    EXPECT_EQ(TokensUntilNull("ab\x95\x5C\\c", "\\", 1), (Tokens{"ab\x95\x5C\\", "c"}));
}

TEST(VXStrToken, FirstTokenRewindsAndNullTextsAreEmpty) {
    VXStrToken tok("p,q", ",");
    EXPECT_STREQ(tok.NextToken(0), "p");
    EXPECT_STREQ(tok.NextToken(0), "q");
    EXPECT_EQ(tok.NextToken(0), nullptr);
    EXPECT_EQ(tok.HasMoreTokens(), 0);
    EXPECT_STREQ(tok.FirstToken(0), "p");
    EXPECT_EQ(tok.HasMoreTokens(), 1);

    VXStrToken none(nullptr, nullptr);
    EXPECT_EQ(none.HasMoreTokens(), 0);
    EXPECT_EQ(none.NextToken(0), nullptr);
}

TEST(ByteStrings, CompareCopyZeroAcrossNul) {
    EXPECT_EQ(StrLength("abc\0def"), 3);
    EXPECT_EQ(StrLength(nullptr), 0);
    // Signed bytes: 0x81 is below 'A'.
    EXPECT_EQ(StrCompareN("ab\0c", "ab\0c", 4), 0);
    EXPECT_EQ(StrCompareN("ab\0d", "ab\0c", 4), 1);
    EXPECT_EQ(StrCompareN("\x81", "A", 1), -1);
    EXPECT_EQ(StrCompareN("x", "y", 0), 0);

    char buf[6] = "XXXXX";
    const char src[] = "a\0b";
    EXPECT_EQ(StrCopyN(buf, src, 3), src + 3);
    EXPECT_EQ(std::string(buf, 5), std::string("a\0bXX", 5));
    EXPECT_EQ(StrZeroN(buf + 1, 3), buf + 4);
    EXPECT_EQ(std::string(buf, 5), std::string("a\0\0\0X", 5));
}

}  // namespace
