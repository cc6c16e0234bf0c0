#include "app/frame/TimeZoneRefresh.h"

#include <ctime>

#include "CommonLib/PlorixFile.h"
#include "platform/TimeZone.h"

namespace {

bool HasDaylightSaving() {
    const time_t now = time(nullptr);
    struct tm today {};
    gmtime_r(&now, &today);
    for (int month : {0, 6}) {
        struct tm day {};
        day.tm_year = today.tm_year;
        day.tm_mon = month;
        day.tm_mday = 15;
        day.tm_hour = 12;
        const time_t t = timegm(&day);
        struct tm local {};
        localtime_r(&t, &local);
        if (local.tm_isdst > 0) return true;
    }
    return false;
}

}  // namespace

TimeZoneInfo RefreshTimeZone() {
    tzset();
    TimeZoneInfo info;
    info.bias = timezone_bias::StandardBiasSeconds();
    info.daylight = HasDaylightSaving();
    PlorixFile::SetDefaultTimeZone(info.bias);
    return info;
}
