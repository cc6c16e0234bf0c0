// Time conversions and the spherical geometry of the data object.
#include <cmath>
#include <cstdint>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "platform/TimeZone.h"

namespace {

// The program's geometry takes pi as this literal, not the full-precision constant.
constexpr double kPi = 3.14159265359;
constexpr double kRadians = kPi / 180;
constexpr double kSemiMajorAxis = 6378137;
// A thousandth of an arc-second.
constexpr double kSamePointDegrees = 2.7777777777777776e-7;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar; a month outside
// 1..12 or a day outside the month carries over into the neighbouring ones, as timegm does.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y += FloorDiv(m - 1, 12);
    m = m - 1 - FloorDiv(m - 1, 12) * 12 + 1;
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (d - 1);
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

int64_t PlorixFile::SystemTimeToTime(const SYSTEMTIME* local) {
    if (!PLORIX_CHECK(local != nullptr)) return 0;
    int64_t days = DaysFromCivil(local->wYear, local->wMonth, local->wDay);
    int64_t seconds =
        days * 86400 + int64_t{local->wHour} * 3600 + int64_t{local->wMinute} * 60 + local->wSecond;
    seconds += timezone_bias::StandardBiasSeconds();
    return seconds;
}

void PlorixFile::TimeToSystemTime(int64_t t, short* year, short* month, short* day, short* hour,
                                  short* minute, short* second) {
    int64_t days = FloorDiv(t, 86400);
    int64_t rest = t - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    if (year) *year = static_cast<short>(y);
    if (month) *month = static_cast<short>(m);
    if (day) *day = static_cast<short>(d);
    if (hour) *hour = static_cast<short>(rest / 3600);
    if (minute) *minute = static_cast<short>(rest / 60 % 60);
    if (second) *second = static_cast<short>(rest % 60);
}

double PlorixFile::CalcGreatCircleDistance(double lat1, double lon1, double lat2, double lon2,
                                           double dA) {
    if (std::fabs(lat1 - lat2) < kSamePointDegrees && std::fabs(lon1 - lon2) < kSamePointDegrees)
        return 0;
    const double p1 = lat1 * kRadians, p2 = lat2 * kRadians;
    const double dl = (lon2 - lon1) * kRadians;
    double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    // Rounding can push two very close points just past 1, where acos has no value.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    const double d = std::acos(c) * (kSemiMajorAxis - dA);
    return std::isfinite(d) ? d : 0;
}

double PlorixFile::CalcDirection(double lat1, double lon1, double lat2, double lon2) {
    // The longitude step goes the short way round, so a course across the antimeridian is
    // not turned into its opposite.
    double dlonDeg = std::fmod(lon2 - lon1, 360.0);
    if (dlonDeg > 180) dlonDeg -= 360;
    if (dlonDeg <= -180) dlonDeg += 360;
    const double p1 = lat1 * kRadians, p2 = lat2 * kRadians;
    const double dl = dlonDeg * kRadians;
    double bearing;
    if (std::fabs(dl) < 1e-9) {
        bearing = p2 > p1 ? 0 : 180;
    } else if (std::fabs(p2 - p1) < 1e-9) {
        bearing = dl > 0 ? 90 : 270;
    } else {
        const double t = std::cos(p1) * std::tan(p2) / std::sin(dl) - std::sin(p1) / std::tan(dl);
        bearing = 90 - std::atan(t) * 180 / kPi;
        if (dl < 0) bearing += 180;
    }
    // Coordinates that are not numbers have no course.
    return std::isfinite(bearing) ? bearing : 0;
}
