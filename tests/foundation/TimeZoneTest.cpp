/*
 * Sets TZ to one POSIX rule after another, checks the standard-time offset reported under each,
 * and restores the old setting after every case.
 */
#include "platform/TimeZone.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
    }
    ~ZoneGuard() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps the zone it last read, so it must read TZ again.
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(TimeZone, StandardBiasIgnoresDaylightSaving) {
    struct Case {
        const char* tz;
        // Seconds to add to local standard time to reach UTC: nine hours ahead gives -9 * 3600 =
        // -32400.
        int bias;
    };
    // POSIX rules, so the test does not depend on the zone database being installed.
    const Case cases[] = {
        {"JST-9", -32400},
        {"UTC0", 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -3600},
        {"EST5EDT,M3.2.0,M11.1.0", 18000},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -36000},  // southern hemisphere
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.tz);
        EXPECT_EQ(timezone_bias::StandardBiasSeconds(), c.bias) << c.tz;
    }
}

}  // namespace
