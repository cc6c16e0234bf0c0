/*
 * Checks, from small tables, how the altitude view writes numbers, distances and times, and which
 * typed texts it accepts as a number.
 */
#include <gtest/gtest.h>

#include "app/altitude/AltViewText.h"

namespace {

TEST(AltViewText, NumbersInFifteenDigitsWithAPoint) {
    struct Case {
        double value;
        const char* text;
    };
    // The sum 0.1 + 0.2 is slightly above 0.3 as a double; fifteen digits hide the difference.
    // Negative zero loses its sign.
    const Case cases[] = {{0, "0"},         {-0.0, "0"},        {250, "250"},
                          {-12.5, "-12.5"}, {0.1 + 0.2, "0.3"}, {1234.5678, "1234.5678"},
                          {1e20, "1E20"},   {1.5e-6, "1.5E-6"}};
    for (const Case& c : cases) EXPECT_EQ(altview::NumberText(c.value), c.text) << c.value;
}

TEST(AltViewText, ReadsOnlyAWholeNumber) {
    EXPECT_EQ(altview::ReadNumber("1200"), 1200);
    EXPECT_EQ(altview::ReadNumber("  -35.5 "), -35.5);
    EXPECT_EQ(altview::ReadNumber("+7"), 7);
    EXPECT_EQ(altview::ReadNumber("1e3"), 1000);
    // 1e999 is well formed but too large for a double, so it is refused along with the spelled-out
    // inf and nan.
    for (const char* bad : {"", "  ", "abc", "12x", "1 2", "--1", "+-1", "inf", "nan", "1e999"})
        EXPECT_FALSE(altview::ReadNumber(bad).has_value()) << bad;
}

TEST(AltViewText, DistanceInKilometres) {
    // The number is padded to six characters, hence the leading space before 0.000 but none before
    // 12.346.
    EXPECT_EQ(altview::DistanceLabel(0), " 0.000[km]");
    EXPECT_EQ(altview::DistanceLabel(12345.6), "12.346[km]");
}

TEST(AltViewText, TimeAsLocalTime) {
    struct Case {
        double seconds;
        int zone;  // seconds west of UTC
        const char* text;
    };
    // The zone is subtracted: 3600 moves midnight back to 23:00 of the day before. Fractions of a
    // second are dropped.
    const Case cases[] = {
        {0, -9 * 3600, "09:00:00 1970/01/01"},  // 9 hours east
        {1719792000.9, 0, "00:00:00 2024/07/01"}, {1719792000, 3600, "23:00:00 2024/06/30"},
        {2208988800, 0, "00:00:00 2040/01/01"},  // after 2038
        {4294967295.0, 0, "06:28:15 2106/02/07"},
    };
    for (const Case& c : cases) EXPECT_EQ(altview::TimeLabel(c.seconds, c.zone), c.text);
}

}  // namespace
