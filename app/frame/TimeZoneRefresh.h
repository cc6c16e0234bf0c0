// The program-wide time-zone offset that every new PlorixFile takes: the system's standard
// offset in seconds west of UTC, never including daylight saving (Tokyo -32400, New York 18000
// even in July). Read again at start-up and before every download.
#pragma once

struct TimeZoneInfo {
    int bias = 0;           // seconds west of UTC
    bool daylight = false;  // the zone has daylight saving at some time of the year
};

// Reads the zone again (TZ may have changed) and sets PlorixFile's default offset.
TimeZoneInfo RefreshTimeZone();
