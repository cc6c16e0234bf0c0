#include "platform/TimeZone.h"

#include <ctime>
#include <initializer_list>

namespace timezone_bias {

int StandardBiasSeconds() {
    tzset();
    // The standard offset is the one of a day on which daylight saving is not in force;
    // mid-January and mid-July cover both hemispheres.
    time_t now = time(nullptr);
    struct tm probe {};
    gmtime_r(&now, &probe);
    for (int month : {0, 6}) {
        struct tm day {};
        day.tm_year = probe.tm_year;
        day.tm_mon = month;
        day.tm_mday = 15;
        day.tm_hour = 12;
        day.tm_isdst = -1;
        time_t t = timegm(&day);
        struct tm local {};
        localtime_r(&t, &local);
        if (local.tm_isdst <= 0) return static_cast<int>(-local.tm_gmtoff);
    }
    struct tm local {};
    localtime_r(&now, &local);
    return static_cast<int>(-local.tm_gmtoff);
}

}  // namespace timezone_bias
