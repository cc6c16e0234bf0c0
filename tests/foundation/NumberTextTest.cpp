/*
 * Checks that number formatting and parsing ignore the C locale, then walks through accepted and
 * refused spellings. The first test needs its fixture to have switched the process-wide locale,
 * and the teardown sets it to "C" so that later tests do not inherit a comma. Whole-text parsers
 * return success and write through a reference, while the leading ones return the number at the
 * front of the text, or zero.
 */
#include "CommonLib/NumberText.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Runs the body under a locale whose decimal separator is a comma, as a German desktop
// gives a Qt program; numbers must not notice.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
        if (!active_) GTEST_SKIP() << "no comma locale installed (Debian package locales-all)";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    bool active_ = false;
};

TEST_F(CommaLocale, FormatAndParseUsePoint) {
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 35.5);
    ASSERT_STREQ(probe, "35,5") << "the locale under test must really use a comma";

    EXPECT_EQ(numtext::Format("%.6f", 35.5), "35.500000");
    // The width of 10 counts every character: -0.125 takes six, so four blanks come first.
    EXPECT_EQ(numtext::Format("%10.3f|%d", -0.125, 7), "    -0.125|7");
    double v = 0;
    ASSERT_TRUE(numtext::ParseDouble("35.5", v));
    EXPECT_DOUBLE_EQ(v, 35.5);
    EXPECT_FALSE(numtext::ParseDouble("35,5", v));
    // Leading blanks are skipped, and an E without exponent digits ends the number instead of
    // spoiling it.
    EXPECT_DOUBLE_EQ(numtext::LeadingDouble("  -139.75E"), -139.75);
}

TEST(NumberText, ParseWholeAndLeading) {
    struct Case {
        const char* text;
        bool whole;
        double value;
        double leading;
    };
    const Case cases[] = {
        {"12.5", true, 12.5, 12.5},      {" +3 ", true, 3, 3},       {"12.5km", false, 0, 12.5},
        {"abc", false, 0, 0},            {"", false, 0, 0},          {"-0.12", true, -0.12, -0.12},
        {"1e3", true, 1000, 1000},       {"  7x", false, 0, 7},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(numtext::ParseDouble(c.text, v), c.whole) << c.text;
        if (c.whole) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        EXPECT_DOUBLE_EQ(numtext::LeadingDouble(c.text), c.leading) << c.text;
    }
    int i = 0;
    EXPECT_TRUE(numtext::ParseInt("-42", i));
    EXPECT_EQ(i, -42);
    EXPECT_FALSE(numtext::ParseInt("4.2", i));
    EXPECT_EQ(numtext::LeadingInt("4.2"), 4);
    EXPECT_EQ(numtext::LeadingInt("x"), 0);
}

TEST(NumberText, LongFormatIsComplete) {
    // A width of 300 gives 299 zeros and then the 5, so a result cut to a smaller buffer would
    // lose that digit.
    std::string s = numtext::Format("%0300d", 5);
    ASSERT_EQ(s.size(), 300u);
    EXPECT_EQ(s.back(), '5');
}

}  // namespace
