#include <gtest/gtest.h>

#include <string>

#include "control/base/TextField.h"

namespace {

TEST(TextField, CutsOnCharacterBoundaries) {
    struct Case {
        std::string text;
        size_t limit;
        size_t kept;
    };
    const Case cases[] = {
        {"abcdef", 4, 4},
        {"abc", 10, 3},
        {"ab\x83\x5C", 3, 2},  // the character would straddle the cut
        {"ab\x83\x5C", 4, 4},  // it fits exactly
        {"\x82\xA0\x82\xA2", 3, 2},
        {"a\x81", 5, 2},  // a lone lead byte at the very end is kept as it is
        {"\xE0\x40x", 1, 0},
        {"", 0, 0},
        {"abc", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(textfield::CutLength(c.text, c.limit), c.kept) << c.text;
}

TEST(TextField, FillAlwaysTerminatesAndClearsTheRest) {
    char field[6];
    // The filler exposes any byte that Fill leaves unwritten, since the comparisons cover all six
    // bytes.
    std::fill(std::begin(field), std::end(field), 'z');
    textfield::Fill(field, "abcdefgh");
    EXPECT_EQ(std::string(field, sizeof field), std::string("abcde\0", 6));
    textfield::Fill(field, "ab");
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab\0\0\0\0", 6));
    textfield::Fill(field, nullptr);
    EXPECT_EQ(std::string(field, sizeof field), std::string(6, '\0'));
    // Six bytes of text meet room for five, so the last character is dropped whole and four
    // remain.
    textfield::Fill(field, "abcd\x83\x5C");
    EXPECT_EQ(std::string(field, sizeof field), std::string("abcd\0\0", 6));
    EXPECT_EQ(textfield::View(field), "abcd");
}

TEST(TextField, CopyOut) {
    // A null buffer asks for the text's length, without the NUL, whatever size is passed.
    EXPECT_EQ(textfield::CopyOut("Tokyo", nullptr, 0), 5);
    EXPECT_EQ(textfield::CopyOut("Tokyo", nullptr, 100), 5);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // With size 0 there is no room even for the NUL, so the buffer stays untouched.
    EXPECT_EQ(textfield::CopyOut("Tokyo", buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(textfield::CopyOut("Tokyo", buffer, 4), 3);
    EXPECT_STREQ(buffer, "Tok");
    EXPECT_EQ(textfield::CopyOut("ab\x83\x5C", buffer, 4), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(textfield::CopyOut("", buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(TextField, UpperCasesOnlySingleByteLetters) {
    struct Case {
        std::string text;
        std::string upper;
    };
    const Case cases[] = {
        {"Active Log az{`", "ACTIVE LOG AZ{`"},
        // 東京トラック: the second bytes of ト (83 67) and ッ (83 62) are the values of g and b.
        {"\x93\x8C\x8B\x9E\x83\x67\x83\x89\x83\x62\x83\x4E",
         "\x93\x8C\x8B\x9E\x83\x67\x83\x89\x83\x62\x83\x4E"},
        {"a\x83\x67"
         "b",
         "A\x83\x67"
         "B"},
        {"\xE0\x61z", "\xE0\x61Z"},  // the upper lead-byte range
        {"\x81 a", "\x81 A"},        // a lead byte before a byte that cannot follow it
        {"x\x83", "X\x83"},          // a lone lead byte at the end
        {"\xA6\xB1q", "\xA6\xB1Q"},  // single-byte katakana
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(textfield::UpperCaseLetters(c.text), c.upper) << c.text;
}

}  // namespace
