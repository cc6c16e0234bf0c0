/*
 * Checks how TextTokenizer splits a string at any of a set of separator characters while two-byte
 * characters stay whole. AllTokens walks a tokenizer by calling First, which restarts it, and then
 * Next until the empty optional; the result is compared with a list and with Count. Count is the
 * number of separators plus one, so it can exceed the tokens the walk yields: "," counts 2 but
 * gives only the empty token before the comma, and empty text counts 1 but gives none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/base/TextTokenizer.h"

namespace {

// The tokenizer is taken by reference, so it is left at its end and the caller can go on to test
// Next there.
std::vector<std::string> AllTokens(TextTokenizer& tok) {
    std::vector<std::string> out;
    for (auto t = tok.First(); t; t = tok.Next()) out.emplace_back(*t);
    return out;
}

TEST(TextTokenizer, CountsAndTokens) {
    struct Case {
        std::string_view text;
        std::string_view separators;
        int32_t count;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"a,,b", ",", 3, {"a", "", "b"}},
        {"a,b,", ",", 3, {"a", "b"}},  // a trailing separator counts but yields nothing
        {"", ",", 1, {}},
        {",", ",", 2, {""}},
        {"abc", ",", 1, {"abc"}},
        {"x;y z", "; ", 3, {"x", "y", "z"}},
        {"$GPGSA,A,3,,*1E\r\n", ",", 5, {"$GPGSA", "A", "3", "", "*1E\r\n"}},
    };
    for (const Case& c : cases) {
        TextTokenizer tok(c.text, c.separators);
        EXPECT_EQ(tok.Count(), c.count) << c.text;
        EXPECT_EQ(AllTokens(tok), c.tokens) << c.text;
        EXPECT_FALSE(tok.Next()) << "past the end stays at the end: " << c.text;
    }
}

TEST(TextTokenizer, FirstRestarts) {
    TextTokenizer tok("one,two", ",");
    EXPECT_EQ(tok.First(), std::optional<std::string_view>("one"));
    EXPECT_EQ(tok.Next(), std::optional<std::string_view>("two"));
    EXPECT_EQ(tok.First(), std::optional<std::string_view>("one"));
}

TEST(TextTokenizer, TrailByteIsNotASeparator) {
    // 0x95 0x5C is one character ("表") whose trail byte equals '\\'; 0x83 0x7C ("ポ") ends in '|'.
    TextTokenizer tok(
        "A\x95\x5c"
        "B\\C\x83\x7c|D",
        "\\|");
    EXPECT_EQ(tok.Count(), 3);
    EXPECT_EQ(AllTokens(tok), (std::vector<std::string>{"A\x95\x5c"
                                                        "B",
                                                        "C\x83\x7c", "D"}));
}

TEST(TextTokenizer, LoneLeadByteStaysSingle) {
    // A lead byte before a separator that cannot be a trail byte, and one at the very end.
    TextTokenizer tok("\x95,x\x95", ",");
    EXPECT_EQ(tok.Count(), 2);
    EXPECT_EQ(AllTokens(tok), (std::vector<std::string>{"\x95", "x\x95"}));
}

// The source string is overwritten with text of the same length before the first token is read, so
// a tokenizer that only kept a view would return "zzzz".
TEST(TextTokenizer, TokensOutliveTheInput) {
    std::string text = "keep,this";
    TextTokenizer tok(text, ",");
    text.assign("zzzz,zzzz");
    auto first = tok.First();
    auto second = tok.Next();
    EXPECT_EQ(*first, "keep");
    EXPECT_EQ(*second, "this");
}

}  // namespace
