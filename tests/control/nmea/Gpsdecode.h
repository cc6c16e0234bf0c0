// Runs gpsd's gpsdecode over an NMEA log and reads back the fixes and sky views it reports.
#pragma once

#include <string>
#include <vector>

struct GpsdFix {
    int timeOfDay;  // seconds since midnight UTC
    double lat, lon, alt;
    double track;  // degrees
    double speed;  // m/s
};

struct GpsdSatellite {
    int prn;
    double el, az, ss;
};

struct GpsdReport {
    std::vector<GpsdFix> fixes;
    std::vector<GpsdSatellite> lastSky;  // satellites of the last SKY report
    std::string error;                   // empty when gpsdecode ran and exited with 0
};

GpsdReport RunGpsdecode(const std::string& logPath);
