/*
 * Does calendar arithmetic on plain integers: it numbers days from 1970, checks dates and reads
 * month names. DaysFromCivil checks nothing itself, so parsed numbers need IsValidDate first.
 */
#include "formats/DateText.h"

namespace datetext {

int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days-from-civil: exact for every proleptic Gregorian date.
    const int64_t y = month <= 2 ? year - 1 : year;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Counts months from March as 0, so a leap day falls at the year's end.
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

bool IsValidDate(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int MonthFromName(std::string_view name) {
    if (name.size() != 3) return 0;
    for (size_t m = 0; m < kMonthNames.size(); ++m) {
        bool same = true;
        for (size_t i = 0; i < 3; ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = same && c == kMonthNames[m][i];
        }
        if (same) return static_cast<int>(m) + 1;
    }
    return 0;
}

}  // namespace datetext
