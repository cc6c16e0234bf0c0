/*
 * Checks the NMEA decoder by handing it single sentences and comparing both the returned verdict
 * and the state kept afterwards: fix, altitude and satellite table. WithChecksum gives a body a
 * matching checksum and Plain leaves it out, because the two kinds of line are held to different
 * rules. Expected values often depend on sentences given earlier to the same decoder, so the order
 * of calls and table rows matters. Where leftovers could hide a failure, a new decoder is built
 * for each line. Tests that compare absolute times set the zone first, as the sentence's clock
 * time is converted as local time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "CommonLib/NumberText.h"
#include "control/nmea/NmeaDecoder.h"

namespace {

// Appends "*hh" and CR LF, the way a receiver ends a sentence.
std::string WithChecksum(std::string_view body) {
    // The checksum is the XOR of the characters between "$" and "*", hence substr(1). The body
    // must not be empty, or substr throws.
    unsigned sum = 0;
    for (char c : body.substr(1)) sum ^= static_cast<unsigned char>(c);
    return std::string(body) + numtext::Format("*%02X\r\n", sum);
}

std::string Plain(std::string_view body) {
    return std::string(body) + "\r\n";
}

// Switches the process-wide time zone for one scope and puts the earlier one back, even when an
// ASSERT leaves the test early. Scopes must end in reverse order of their creation, which local
// variables do by themselves.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        // Copied because the setenv below may invalidate the pointer getenv returned.
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // An unset TZ differs from an empty one, so a variable that was absent is removed
            // again.
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(NmeaDecoder, RmcPositionSpeedAndCourse) {
    ZoneScope zone("UTC");
    NmeaDecoder d;
    ASSERT_EQ(d.Handle(WithChecksum(
                  "$GPRMC,123519,A,3540.1234,N,13945.6789,W,10.0,084.4,230305,003.1,W")),
              NmeaSentence::Rmc);
    const NmeaFix& f = d.Fix();
    EXPECT_EQ(f.valid, 1);
    // The field packs degrees and minutes: 3540.1234 is 35 + 40.1234 / 60 = 35.668723. The
    // longitude works the same way with three degree digits, and W makes it negative.
    EXPECT_NEAR(f.latitude, 35.668723, 5e-7);
    EXPECT_NEAR(f.longitude, -139.761315, 5e-7);
    // Knots become km/h: 10.0 * 1.852 = 18.52.
    EXPECT_DOUBLE_EQ(f.speed, 18.52);
    EXPECT_EQ(f.course, 84);
    EXPECT_EQ(f.time, 1111581319);  // 2005-03-23 12:35:19, local time being UTC here
}

TEST(NmeaDecoder, RmcStatusVAndEmptyFields) {
    NmeaDecoder d;
    // Loads a non-zero position, speed and course first, so the zeros checked below prove that the
    // void sentence reset them.
    d.Handle(WithChecksum("$GPRMC,123519,A,3540.1234,S,13945.6789,E,10.0,84.4,230305,,"));
    EXPECT_LT(d.Fix().latitude, 0);
    // Empty fields are accepted under status V: the verdict is Rmc, not Refused.
    ASSERT_EQ(d.Handle(WithChecksum("$GPRMC,123520,V,,,,,,,230305,,,N")), NmeaSentence::Rmc);
    EXPECT_EQ(d.Fix().valid, 0);
    EXPECT_EQ(d.Fix().latitude, 0);
    EXPECT_EQ(d.Fix().longitude, 0);
    EXPECT_EQ(d.Fix().speed, 0);
    EXPECT_EQ(d.Fix().course, 0);
}

TEST(NmeaDecoder, RmcDateAndTime) {
    ZoneScope zone("Asia/Tokyo");
    struct Case {
        const char* timeOfDay;
        const char* date;
        int32_t expected;
    };
    std::tm end2005{};
    // tm_year counts from 1900 and tm_mon from 0, so this is December 2005. The -1 lets mktime
    // work out daylight saving itself.
    end2005.tm_year = 105, end2005.tm_mon = 11, end2005.tm_mday = 31;
    end2005.tm_hour = 23, end2005.tm_min = 59, end2005.tm_sec = 59, end2005.tm_isdst = -1;
    const auto local2005 = static_cast<int32_t>(std::mktime(&end2005));
    ASSERT_EQ(local2005, 1136041199);  // read as Tokyo time, nine hours before UTC
    // The short-time row takes 86399 seconds off 1136041199, giving 1135954800, which is 00:00:00
    // Tokyo time on the same date.
    const Case cases[] = {
        {"235959", "311205", local2005},
        {"235959.50", "311205", local2005},          // fractions are not used
        {"235959", "311299", NmeaDecoder::kNoTime},  // 2099 does not fit a 32-bit time
        {"2359", "311205", local2005 - (23 * 3600 + 59 * 60 + 59)},  // short time: midnight
    };
    for (const Case& c : cases) {
        // A new decoder for each row, since a time left over from the row before could pass for a
        // decoded one.
        NmeaDecoder d;
        const std::string s =
            std::string("$GPRMC,") + c.timeOfDay + ",A,3540.0,N,13945.0,E,0,0," + c.date + ",,";
        ASSERT_EQ(d.Handle(WithChecksum(s)), NmeaSentence::Rmc) << s;
        EXPECT_EQ(d.Fix().time, c.expected) << s;
        // A date shorter than six characters leaves the time of the sentence before.
        ASSERT_EQ(d.Handle(WithChecksum("$GPRMC,000000,A,3540.0,N,13945.0,E,0,0,3112,,")),
                  NmeaSentence::Rmc);
        EXPECT_EQ(d.Fix().time, c.expected) << s;
    }
}

TEST(NmeaDecoder, GgaAltitude) {
    NmeaDecoder d;
    EXPECT_EQ(d.Fix().altitude, 0.0);  // before any sentence
    struct Case {
        std::string line;
        NmeaSentence result;
        double altitude;
    };
    // The rows run through one decoder, so their order counts. An altitude field that is present
    // but empty reads as 0.0, while a checksummed sentence that ends before the field gives
    // -9999.0. The two refused rows then expect that same -9999.0 because a refused line leaves
    // the stored altitude alone.
    const Case cases[] = {
        {WithChecksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         NmeaSentence::Gga, 545.4},
        {Plain("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-12.5,M,46.9,M,,"), NmeaSentence::Gga,
         -12.5},
        {WithChecksum("$GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,"), NmeaSentence::Gga,
         0.0},
        {WithChecksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08"), NmeaSentence::Gga, -9999.0},
        // Cut short and without a checksum: the altitude could be a fragment, so it stays.
        {Plain("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,54"), NmeaSentence::Refused, -9999.0},
        {WithChecksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,5x5,M,,M,,"),
         NmeaSentence::Refused, -9999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Handle(c.line), c.result) << c.line;
        EXPECT_DOUBLE_EQ(d.Fix().altitude, c.altitude) << c.line;
    }
}

TEST(NmeaDecoder, RefusedLinesNeverBecomeAPosition) {
    const std::string good =
        WithChecksum("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    std::string badSum = good;
    // Counted from the end, past CR and LF, this is the last checksum digit. Choosing between '0'
    // and '1' ensures that it really changes.
    badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
    std::string damaged = good;
    damaged[20] = '9';  // one digit changed on the line; the checksum no longer fits
    // Without a checksum, a line ending right at the date is refused, while the plain line further
    // down, with two more fields, is accepted. In the range rows, 4867.038 has 67 minutes and
    // 9107.038 has 91 degrees. The two substr rows leave one checksum digit and "*G".
    const std::string lines[] = {
        badSum,
        damaged,
        // Cut short, no checksum: the longitude could be a fragment.
        Plain("$GPRMC,123519,A,4807.038,N,011"),
        Plain("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394"),
        // Two sentences spliced where a line end was lost.
        Plain("$GPRMC,123519,A,4807.0$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003."
              "1,W"),
        // Numbers that are not numbers, coordinates out of range, a missing hemisphere.
        WithChecksum("$GPRMC,123519,A,48O7.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        WithChecksum("$GPRMC,123519,A,4867.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        WithChecksum("$GPRMC,123519,A,9107.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        WithChecksum("$GPRMC,123519,A,4807.038,,01131.000,E,022.4,084.4,230394,003.1,W"),
        WithChecksum("$GPRMC,123519,A,4807.038,N,01131.000,E,nan,084.4,230394,003.1,W"),
        WithChecksum("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,-84,230394,003.1,W"),
        // Checksum malformed, control bytes on the line.
        good.substr(0, good.size() - 3) + "\r\n",
        good.substr(0, good.size() - 4) + "G\r\n",
        Plain("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\x01"),
        // A checksummed sentence must still reach its date.
        WithChecksum("$GPRMC,123519,A,4807.038,N,01131.000"),
    };
    for (const std::string& line : lines) {
        // Starting from an untouched decoder, a latitude of 0 shows that nothing from the refused
        // line was stored.
        NmeaDecoder d;
        EXPECT_EQ(d.Handle(line), NmeaSentence::Refused) << line;
        EXPECT_EQ(d.Fix().latitude, 0) << line;
    }
    NmeaDecoder d;
    EXPECT_EQ(d.Handle(good), NmeaSentence::Rmc);
    EXPECT_EQ(d.Handle(Plain("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")),
              NmeaSentence::Rmc);
    // 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(d.Fix().latitude, 48.1173, 1e-9);
}

TEST(NmeaDecoder, OnlyTheGpTalkerIsFollowed) {
    NmeaDecoder d;
    // These lines carry valid checksums, so they come back as Ignored rather than Refused. The
    // last one shows that the sentence name must match in full, not just begin with RMC.
    const std::string others[] = {
        WithChecksum("$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A"),
        WithChecksum("$GLGSV,1,1,01,65,10,100,30"),
        WithChecksum("$PGRME,15.0,M,45.0,M,25.0,M"),
        WithChecksum("$GPRMCX,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
    };
    for (const std::string& line : others) EXPECT_EQ(d.Handle(line), NmeaSentence::Ignored) << line;
    EXPECT_EQ(d.GetNumSatellite(), 0);
    EXPECT_EQ(d.Fix().latitude, 0);
}

TEST(NmeaDecoder, GsvFillsTheTableAndGsaClearsIt) {
    NmeaDecoder d;
    SatelliteEntry e;
    EXPECT_FALSE(d.GetSatelliteData(0, e));
    // After the message total, message number and satellite count come groups of four: PRN,
    // elevation, azimuth, signal. The second message continues behind the first one's four
    // entries, and its empty last signal reads as 0.
    d.Handle(WithChecksum("$GPGSV,2,1,07,07,79,048,42,02,51,062,43,26,36,256,42,27,27,138,42"));
    d.Handle(WithChecksum("$GPGSV,2,2,07,09,23,313,42,04,19,159,41,15,12,041,"));
    ASSERT_EQ(d.GetNumSatellite(), 7);
    const int16_t expected[7][4] = {{7, 79, 48, 42},   {2, 51, 62, 43},  {26, 36, 256, 42},
                                    {27, 27, 138, 42}, {9, 23, 313, 42}, {4, 19, 159, 41},
                                    {15, 12, 41, 0}};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(d.GetSatelliteData(i, e)) << i;
        EXPECT_EQ((std::array{e.prn, e.elevation, e.azimuth, e.signal}),
                  (std::array{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
            << i;
    }
    EXPECT_FALSE(d.GetSatelliteData(7, e));
    EXPECT_FALSE(d.GetSatelliteData(-1, e));

    d.Handle(WithChecksum("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
    // GSA zeroes the entries but keeps the count, so index 3 can still be read and returns zeros.
    EXPECT_EQ(d.GetNumSatellite(), 7);
    ASSERT_TRUE(d.GetSatelliteData(3, e));
    EXPECT_EQ(e.prn, 0);
    EXPECT_EQ(e.signal, 0);
    // Blank slots stay in place as 0 instead of being closed up.
    EXPECT_EQ(d.ActivePrns(), (std::array<int32_t, 12>{4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0}));
    // A new first message starts the table again.
    d.Handle(WithChecksum("$GPGSV,1,1,01,31,10,100,30"));
    ASSERT_TRUE(d.GetSatelliteData(0, e));
    EXPECT_EQ(e.prn, 31);
    EXPECT_EQ(d.GetNumSatellite(), 1);
    // Incomplete headers change nothing; a negative count reads as none.
    d.Handle(WithChecksum("$GPGSV,1,1"));
    EXPECT_EQ(d.GetNumSatellite(), 1);
    d.Handle(WithChecksum("$GPGSV,1,1,-3"));
    EXPECT_EQ(d.GetNumSatellite(), 0);
}

TEST(NmeaDecoder, MoreSatellitesThanEntries) {
    NmeaDecoder d;
    // 30 in view over eight messages: the table keeps the first 24, in order.
    for (int m = 1; m <= 8; ++m) {
        std::string s = numtext::Format("$GPGSV,8,%d,30", m);
        // The second condition ends the last message early: for m = 8 the numbering starts at 28,
        // so only satellites 29 and 30 are added.
        for (int k = 0; k < 4 && (m - 1) * 4 + k < 30; ++k) {
            s += numtext::Format(",%02d,10,100,%d", (m - 1) * 4 + k + 1, 20 + m);
        }
        d.Handle(WithChecksum(s));
    }
    // The count comes from the sentence header, so it may exceed the number of entries that can be
    // read.
    EXPECT_EQ(d.GetNumSatellite(), 30);
    SatelliteEntry e;
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(d.GetSatelliteData(i, e));
        EXPECT_EQ(e.prn, i + 1);
    }
    EXPECT_FALSE(d.GetSatelliteData(24, e));
    // Values beyond 16 bits, and a group cut short.
    d.Handle(WithChecksum("$GPGSV,1,1,02,70000,99999999999,-5,x,12,40"));
    ASSERT_TRUE(d.GetSatelliteData(0, e));
    // 70000 keeps its low 16 bits, 70000 - 65536 = 4464, whereas the eleven-digit elevation reads
    // as 0.
    EXPECT_EQ(e.prn, static_cast<int16_t>(70000));
    EXPECT_EQ(e.elevation, 0);
    EXPECT_EQ(e.azimuth, -5);
    EXPECT_EQ(e.signal, 0);
    ASSERT_TRUE(d.GetSatelliteData(1, e));
    // The second group holds just "12,40", so PRN and elevation are set and the absent azimuth is
    // 0.
    EXPECT_EQ(e.prn, 12);
    EXPECT_EQ(e.elevation, 40);
    EXPECT_EQ(e.azimuth, 0);
}

}  // namespace
