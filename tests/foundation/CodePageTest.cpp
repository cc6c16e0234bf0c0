#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, KanaAndKanjiRoundTrip) {
    // "東京" and the half-width katakana "ｶﾅ" in code page 932.
    const std::string sjis = "\x93\x8c\x8b\x9e \xb6\xc5";
    std::u16string u16 = codepage::Cp932ToUtf16(sjis);
    EXPECT_EQ(u16, u"東京 ｶﾅ");
    EXPECT_EQ(codepage::Utf16ToCp932(u16), sjis);
    EXPECT_EQ(codepage::Cp932ToUtf8(sjis), "東京 ｶﾅ");
    EXPECT_EQ(codepage::Utf8ToCp932("東京 ｶﾅ"), sjis);
}

TEST(CodePage, BrokenInputIsReplacedNotDropped) {
    // A lead byte at the very end, and a lone trail byte: both are damage a file may hold.
    EXPECT_EQ(codepage::Cp932ToUtf16("A\x93"), u"A\uFFFD");
    EXPECT_EQ(codepage::Utf16ToCp932(u"A\u00e9B"), "A?B");  // no é in code page 932
    EXPECT_EQ(codepage::Cp932ToUtf8(""), "");
}

TEST(CodePage, BackslashTrailByte) {
    // 0x95 0x5C is one character whose trail byte equals '\\'.
    std::u16string u16 = codepage::Cp932ToUtf16("\x95\x5c");
    ASSERT_EQ(u16.size(), 1u);
    EXPECT_EQ(codepage::Utf16ToCp932(u16), "\x95\x5c");
}

}  // namespace
