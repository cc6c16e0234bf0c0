// Calendar pieces shared by the text formats that write dates as 13-SEP-08. Breaking a time
// down is PlorixFile::TimeToSystemTime.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace datetext {

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Days from 1970-01-01 to the date (proleptic Gregorian); the month must be 1..12.
int64_t DaysFromCivil(int year, int month, int day);
bool IsValidDate(int year, int month, int day);
// 1..12 for a three-letter month name in any case, 0 for none.
int MonthFromName(std::string_view name);

}  // namespace datetext
