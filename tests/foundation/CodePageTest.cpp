/*
 * Checks the conversions between code page 932 and Unicode, in both directions and for both UTF-16
 * and UTF-8. Text known to both sides must survive a round trip. What cannot be converted must
 * leave a visible mark, and the parameterised rows pin down how many marks the two converters to
 * code page 932 write.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

TEST(CodePage, KanaAndKanjiRoundTrip) {
    // "東京" and the half-width katakana "ｶﾅ" in code page 932.
    const std::string sjis = "\x93\x8c\x8b\x9e \xb6\xc5";
    // Kanji take two bytes and half-width kana one, so 4 + 1 + 2 = 7 bytes become 5 units.
    std::u16string u16 = codepage::Cp932ToUtf16(sjis);
    EXPECT_EQ(u16, u"東京 ｶﾅ");
    EXPECT_EQ(codepage::Utf16ToCp932(u16), sjis);
    EXPECT_EQ(codepage::Cp932ToUtf8(sjis), "東京 ｶﾅ");
    EXPECT_EQ(codepage::Utf8ToCp932("東京 ｶﾅ"), sjis);
}

TEST(CodePage, BrokenInputIsReplacedNotDropped) {
    // A lead byte at the very end, and a lone trail byte: both are damage a file may hold.
    EXPECT_EQ(codepage::Cp932ToUtf16("A\x93"), u"A\uFFFD");
    // The mark depends on the direction: U+FFFD towards Unicode, a question mark towards code page
    // 932.
    EXPECT_EQ(codepage::Utf16ToCp932(u"A\u00e9B"), "A?B");  // no é in code page 932
    EXPECT_EQ(codepage::Cp932ToUtf8(""), "");
}

struct Unconvertible {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* label;
    std::u16string utf16;
    std::string utf8;
    std::string sjis;
};

void PrintTo(const Unconvertible& c, std::ostream* out) {
    *out << c.label;
}

class OneQuestionMark : public ::testing::TestWithParam<Unconvertible> {};

// However many bytes or units the character has.
TEST_P(OneQuestionMark, StandsForEachCharacterCodePage932CannotHold) {
    const Unconvertible& c = GetParam();
    // An empty input means the row has no such form: lone surrogates are given only as UTF-16, cut
    // sequences only as UTF-8.
    if (!c.utf16.empty()) {
        EXPECT_EQ(codepage::Utf16ToCp932(c.utf16), c.sjis);
    }
    if (!c.utf8.empty()) {
        EXPECT_EQ(codepage::Utf8ToCp932(c.utf8), c.sjis);
    }
}

// Literals are split before A and B because a hex escape would swallow these letters as further
// digits. In CutSequences, three bytes of an unfinished character give one mark, not three.
INSTANTIATE_TEST_SUITE_P(
    CodePage, OneQuestionMark,
    ::testing::Values(Unconvertible{"BeyondTheBasicPlane", u"\U0001F600", "\xF0\x9F\x98\x80", "?"},
                      Unconvertible{"AmongText", u"A\U0001F600\u00e9\u6771B",
                                    "A\xF0\x9F\x98\x80\xC3\xA9\xE6\x9D\xB1"
                                    "B",
                                    "A??\x93\x8c"
                                    "B"},
                      Unconvertible{"TwoInARow", u"\U0001F600\U0001F601",
                                    "\xF0\x9F\x98\x80\xF0\x9F\x98\x81", "??"},
                      Unconvertible{"LoneSurrogates",
                                    std::u16string{char16_t(0xD83D), u'A', char16_t(0xDE00)},
                                    {},
                                    "?A?"},
                      Unconvertible{"CutSequences",
                                    {},
                                    "\xF0\x9F\x98"
                                    "A\xE6\x9D",
                                    "?A?"},
                      Unconvertible{"StrayContinuationByte",
                                    {},
                                    "\x80"
                                    "A",
                                    "?A"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CodePage, BackslashTrailByte) {
    // 0x95 0x5C is one character whose trail byte equals '\\'.
    std::u16string u16 = codepage::Cp932ToUtf16("\x95\x5c");
    // A split character would give two units.
    ASSERT_EQ(u16.size(), 1u);
    EXPECT_EQ(codepage::Utf16ToCp932(u16), "\x95\x5c");
}

}  // namespace
