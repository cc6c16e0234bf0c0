#include "app/frame/TimeZoneRefresh.h"

#include <ctime>

#include "CommonLib/PlorixFile.h"
#include "platform/TimeZone.h"

TimeZoneInfo RefreshTimeZone() {
    tzset();
    TimeZoneInfo info;
    info.bias = timezone_bias::StandardBiasSeconds();
    info.daylight = ::daylight != 0;  // the zone's rules have a daylight time
    PlorixFile::SetDefaultTimeZone(info.bias);
    return info;
}
