/*
 * Checks the way from a double to text and from text back to a double. Both directions must use a
 * point whatever the numeric locale is, and parsing must tell text without a number from a real
 * zero.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "app/ui/FloatText.h"

namespace {

TEST(FloatToStr, FifteenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is slightly above 0.3 in binary, and rounding to fifteen digits hides that.
    // 99999.99999999999 has sixteen digits, so rounding carries through to 100000. 1e15 would need
    // sixteen digits before the point and takes an exponent.
    const Case cases[] = {
        {250 * 0.01, "2.5"},
        {300 * 0.01, "3"},
        {123 * 0.01, "1.23"},
        {0.1 + 0.2, "0.3"},
        {0, "0"},
        {-0.0, "0"},
        {-100, "-100"},
        {135.5, "135.5"},
        {35.25, "35.25"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {-1.5e20, "-1.5E20"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {0.0000015, "1.5E-6"},
        {12345.6 * 0.001, "12.3456"},
        {std::trunc(12345.6 * 0.1) * 0.01, "12.34"},
        {99999.99999999999, "100000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
    }
}

TEST(FloatToStr, NotANumberAndInfinity) {
    EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
    EXPECT_EQ(FloatToStr(INFINITY), "INF");
    EXPECT_EQ(FloatToStr(-INFINITY), "-INF");
}

TEST(FloatToStr, ThePointStaysInACommaLocale) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale";
    const std::string text = FloatToStr(35.5);
    const auto number = ParseNumber("35.5");
    // The locale belongs to the whole process, so it goes back to "C" before the checks, once both
    // results are stored.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "35.5");
    EXPECT_EQ(number, 35.5);
}

TEST(ParseNumber, LeadingBlanksSkippedTrailingTextIgnored) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The number ends where its syntax does: "1e" gives 1 because no digits follow the e, and
    // "0x10" gives 0 because x ends it. 1e999 exceeds the range of a double and yields no value.
    const Case cases[] = {
        {" 3x", 3},
        {"abc", std::nullopt},
        {"-5.5", -5.5},
        {"+2", 2},
        {"\t 12.25 m", 12.25},
        {".5", 0.5},
        {"7.", 7},
        {"1.5E3", 1500},
        {"1e", 1},
        {"35,5", 35},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"- 1", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", 0},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
        // Where parsing yields no value, this variant returns 0.
        EXPECT_EQ(NumberFromText(c.text), c.value.value_or(0.0)) << '"' << c.text << '"';
    }
}

TEST(ParseNumber, StopsAtTheEndOfAViewWithoutReadingPastIt) {
    // The view covers "12", but "345" follows directly in memory with no terminator between.
    const std::string_view part = std::string_view("12345").substr(0, 2);
    EXPECT_EQ(ParseNumber(part), 12);
}

}  // namespace
