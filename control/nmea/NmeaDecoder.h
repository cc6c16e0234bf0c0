// Decodes the NMEA 0183 sentences the control follows ("$GPRMC", "$GPGGA", "$GPGSA",
// "$GPGSV") into the last fix and the table of satellites in view.
//
// One worker thread decodes; any thread may read the satellite table and count at the same
// time, so those two are guarded. The fix is read only by the decoding thread.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>

// The fields NMEAReceived reports.
struct NmeaFix {
    int32_t valid = 0;     // 1 when the last "$GPRMC" had status A
    double latitude = 0;   // degrees, south negative
    double longitude = 0;  // degrees, west negative
    double altitude = 0;   // metres, from the last "$GPGGA"; -9999 when it had no altitude field
    double speed = 0;      // km/h
    int32_t course = 0;    // degrees, truncated
    int32_t time = 0;      // seconds, date and time of the last "$GPRMC" read as local time
};

// One satellite in view; an entry whose PRN is 0 is free.
struct SatelliteEntry {
    int16_t prn = 0;
    int16_t elevation = 0;  // degrees
    int16_t azimuth = 0;    // degrees
    int16_t signal = 0;     // the sentence's SNR field
};

enum class NmeaSentence { Refused, Ignored, Rmc, Gga, Gsa, Gsv };

class NmeaDecoder {
  public:
    static constexpr int kSatelliteSlots = 24;
    static constexpr int kActivePrnSlots = 12;
    // Stands for a date that a 32-bit time cannot hold (1989-12-31 00:00:00 UTC).
    static constexpr int32_t kNoTime = 631065600;

    // Takes one line as cut from the ring (line end included). A line whose "*hh" checksum does
    // not match, that holds a second "$" (two sentences spliced) or a byte outside printable
    // ASCII is refused; so is a "$GPRMC" or "$GPGGA" without a checksum that lacks fields of
    // its standard layout, or whose position fields are not numbers in range. Other talkers
    // and sentences are ignored.
    NmeaSentence Handle(std::string_view line);

    const NmeaFix& Fix() const { return fix_; }
    const std::array<int32_t, kActivePrnSlots>& ActivePrns() const { return activePrns_; }

    int32_t GetNumSatellite() const;
    // False, leaving `out` untouched, for n outside the table or the count.
    bool GetSatelliteData(int32_t n, SatelliteEntry& out) const;

  private:
    NmeaSentence ParseRMC(std::string_view body, bool verified);
    NmeaSentence ParseGGA(std::string_view body, bool verified);
    NmeaSentence ParseGSA(std::string_view body);
    NmeaSentence ParseGSV(std::string_view body);

    NmeaFix fix_;
    std::array<int32_t, kActivePrnSlots> activePrns_{};

    mutable std::mutex satelliteMutex_;
    int32_t satellitesInView_ = 0;
    std::array<SatelliteEntry, kSatelliteSlots> satellites_{};
};
