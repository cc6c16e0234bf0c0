// Calendar time as the Windows structure lays it out; the data object's time conversions take it.
#pragma once

#include <cstdint>

// Only what SystemTimeToTime reads carries meaning.
struct SYSTEMTIME {
    uint16_t wYear = 1970;
    uint16_t wMonth = 1;  // 1..12
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 1;  // 1..31
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
