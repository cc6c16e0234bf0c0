// Shared by the IGC tests: a temporary folder, track building, whole-file reads and a time zone
// set for the length of a test.
#pragma once

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FileOutput.h"
#include "CommonLib/PlorixFile.h"
#include "tests/support/TempFolder.h"

namespace igctest {

inline std::string Fixture(const char* name) {
    return std::string(PLORIX_TEST_DATA_DIR) + "/" + name;
}

inline std::string ReadText(const std::string& path) {
    std::string text;
    EXPECT_TRUE(fileio::ReadWholeFile(path, text)) << path;
    return text;
}

// Seconds since 1989-12-31 00:00:00 UTC of a UTC calendar time.
inline int GarminTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<int>(timegm(&t) - PlorixFile::kGarminEpoch);
}

struct Point {
    double lat, lon, alt;
    int time;  // seconds since 1989-12-31 UTC
    short segment;
};

// Appends a track of the given points; its leg count is the highest leg number.
inline void AddTrack(PlorixFile& data, const char* name, const std::vector<Point>& points) {
    ASSERT_EQ(data.AddTrack(1), 1);
    const int t = data.trackCount - 1;
    data.SetTrackName(t, name);
    short legs = 0;
    for (const Point& p : points) {
        TrackData d;
        d.lat = p.lat;
        d.lon = p.lon;
        d.alt = static_cast<float>(p.alt);
        d.time = p.time;
        d.segment = p.segment;
        ASSERT_EQ(data.AddTrackData(t, d), 1);
        legs = std::max(legs, p.segment);
    }
    data.SetTrackSegmentCount(t, legs);
}

// Two tracks of two legs each, the second two days later in the southern and western
// hemispheres.
inline PlorixFile TwoTracks() {
    PlorixFile data;
    const int day1 = GarminTime(2009, 7, 15, 9, 0, 0), day3 = GarminTime(2009, 7, 17, 10, 0, 0);
    AddTrack(data, "A",
             {{35.5, 139.25, 10, day1, 1},
              {35.5005, 139.2505, 12.4, day1 + 10, 1},
              {35.501, 139.251, 15.5, day1 + 300, 2}});
    AddTrack(data, "B", {{-33.5, -70.75, -3.7, day3, 1}, {-33.501, -70.751, 123.5, day3 + 30, 2}});
    return data;
}

class TempDir : public TempFolderTest {
  protected:
    TempDir() : TempFolderTest("plorix-igc-") {}
};

// Sets TZ for its lifetime (and the default offset new data objects take), then puts both back.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        oldDefault_ = PlorixFile::DefaultTimeZone();
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        PlorixFile::SetDefaultTimeZone(oldDefault_);
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::string old_;
    bool hadOld_ = false;
    int oldDefault_ = 0;
};

}  // namespace igctest
