// Lines of an IGC file one by one: what each kind of record gives, and that a record whose
// fields do not have their layout or range is ignored like an unknown one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/Igc.h"
#include "tests/formats_igc/IgcTestSupport.h"

using igctest::GarminTime;

namespace {

const int kDay = GarminTime(2009, 7, 15, 0, 0, 0);

struct FixCase {
    const char* line;
    double lat, lon, alt;
    int timeOfDay;
};

TEST(IgcParse, FixesUnderADateLine) {
    const std::vector<FixCase> cases = {
        // The documented record: pressure altitude 123, GNSS altitude 456.
        {"B0931452502345N13512345EA0012300456", 25 + 2.345 / 60, 135.20575, 123, 34305},
        {"B0000003330000S07045000WA00000-0004", -33.5, -(70 + 45.0 / 60), -4, 0},
        {"B2359599000000N18000000EV-0012", 90, 180, -12, 86399},
        // No barometric sensor: pressure altitude 0, the altitude is the GNSS one.
        {"B1200003500000N13900000EA0000000634", 35, 139, 634, 43200},
        // A record cut after its position, or with an unreadable altitude, has altitude 0.
        {"B1200003500000N13900000EA", 35, 139, 0, 43200},
        {"B1200003500000N13900000E", 35, 139, 0, 43200},
        {"B1200003500000N13900000EA001", 35, 139, 0, 43200},
        {"B1200003500000N13900000EA0x123", 35, 139, 0, 43200},
        {"B1200003500000N13900000EA0x12300077", 35, 139, 77, 43200},
        // Extensions after the altitudes are not read.
        {"B1200003500000N13900000EA00100001100123456", 35, 139, 100, 43200},
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(c.line);
        IGC igc;
        ASSERT_EQ(igc.ParseLine("HFDTE150709"), IGC::kDate);
        ASSERT_EQ(igc.ParseLine(c.line), IGC::kFix);
        double lat = 0, lon = 0, alt = 0;
        int time = 0;
        igc.GetFix(&lat, &lon, &alt, &time);
        EXPECT_NEAR(lat, c.lat, 1e-12);
        EXPECT_NEAR(lon, c.lon, 1e-12);
        EXPECT_EQ(alt, c.alt);
        EXPECT_EQ(time, kDay + c.timeOfDay);
    }
}

TEST(IgcParse, MalformedRecordsAreIgnored) {
    const std::vector<const char*> lines = {
        "B",
        "B093145",
        "B0931452502345N1351234",   // cut inside the longitude
        "B0931452502345N13512345",  // no E or W
        "B0931452502345X13512345EA00123",
        "B0931452502345N13512345XA00123",
        "B2400002502345N13512345EA00123",  // hour 24
        "B0960002502345N13512345EA00123",  // minute 60
        "B0959602502345N13512345EA00123",  // second 60
        "B0931452560000N13512345EA00123",  // latitude minutes 60
        "B0931459000001N13512345EA00123",  // beyond 90 degrees
        "B0931452502345N18000001EA00123",  // beyond 180 degrees
        "B0931452502345N13560000EA00123",
        "B09 1452502345N13512345EA00123",
        "B-931452502345N13512345EA00123",
        "B0931452502+45N13512345EA00123",
        "b0931452502345N13512345EA00123",
        "",
        "HFDTE",
        "HFDTE1507",
        "HFDTE320709",
        "HFDTE150009",
        "HFDTE151309",
        "HFDTE290209",  // not a leap year
        "HFDTE31O709",
        "HFDTEDATE:",
        "LXCG     TRX0 ",
        "LXCG    TRX0",
        "AXXXABC",
        "HFPLTPILOT:Unknown",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        IGC igc;
        igc.ParseLine("HFDTE150709");
        EXPECT_EQ(igc.ParseLine(line), IGC::kOther);
        // A refused date line keeps the date before it.
        ASSERT_EQ(igc.ParseLine("B0000002500000N13500000EA00000"), IGC::kFix);
        int time = 0;
        igc.GetFix(nullptr, nullptr, nullptr, &time);
        EXPECT_EQ(time, kDay);
    }
    IGC igc;
    EXPECT_EQ(igc.ParseLine(nullptr), IGC::kOther);
}

TEST(IgcParse, DateLines) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"HFDTE150709", kDay},
        {"HFDTEDATE:150709,01", kDay},  // the form recorders write since 2016
        {"HFDTE290208", GarminTime(2008, 2, 29, 0, 0, 0)},
        {"HFDTE010100", GarminTime(2000, 1, 1, 0, 0, 0)},
        {"HFDTE170709xyz", GarminTime(2009, 7, 17, 0, 0, 0)},
    };
    for (const auto& [line, base] : cases) {
        SCOPED_TRACE(line);
        IGC igc;
        ASSERT_EQ(igc.ParseLine(line), IGC::kDate);
        ASSERT_EQ(igc.ParseLine("B0000012500000N13500000EA00000"), IGC::kFix);
        int time = 0;
        igc.GetFix(nullptr, nullptr, nullptr, &time);
        EXPECT_EQ(time, base + 1);
    }
    // A date the data object's times cannot reach is read, but no fix under it is.
    IGC late;
    ASSERT_EQ(late.ParseLine("HFDTE311299"), IGC::kDate);
    EXPECT_EQ(late.ParseLine("B0000012500000N13500000EA00000"), IGC::kOther);
    IGC igc;
    EXPECT_EQ(igc.ParseLine(IGC::kLegSeparator), IGC::kSeparator);
}

TEST(IgcParse, TimesPastMidnightAndRange) {
    IGC igc;
    int time = 0;
    auto fix = [&](const char* hhmmss) {
        const std::string line = std::string("B") + hhmmss + "2500000N13500000EA00000";
        EXPECT_EQ(igc.ParseLine(line.c_str()), IGC::kFix) << line;
        igc.GetFix(nullptr, nullptr, nullptr, &time);
        return time;
    };
    // Before any date line the fixes lie on 1989-12-31.
    EXPECT_EQ(fix("093145"), 34305);
    igc.ParseLine("HFDTE150709");
    EXPECT_EQ(fix("235958"), GarminTime(2009, 7, 15, 23, 59, 58));
    EXPECT_EQ(fix("000003"), GarminTime(2009, 7, 16, 0, 0, 3));
    EXPECT_EQ(fix("000003"), GarminTime(2009, 7, 16, 0, 0, 3));
    EXPECT_EQ(fix("120000"), GarminTime(2009, 7, 16, 12, 0, 0));
    EXPECT_EQ(fix("000000"), GarminTime(2009, 7, 17, 0, 0, 0));
    // A date line gives the date of the fix after it when its time of day is not earlier than
    // the fix before.
    igc.ParseLine("HFDTE200709");
    EXPECT_EQ(fix("000000"), GarminTime(2009, 7, 20, 0, 0, 0));
    igc.ParseLine("HFDTE200709");
    EXPECT_EQ(fix("000000"), GarminTime(2009, 7, 20, 0, 0, 0));

    // A time of day earlier than the fix before has passed midnight also right after a date
    // line, as other readers count it: the date line names the day before.
    igc.ParseLine("HFDTE150709");
    EXPECT_EQ(fix("140010"), GarminTime(2009, 7, 15, 14, 0, 10));
    igc.ParseLine("HFDTE190709");
    EXPECT_EQ(fix("090000"), GarminTime(2009, 7, 20, 9, 0, 0));

    // Past 2038 the fixes read on, to the last second a point can hold, 2058-01-18 03:14:07.
    const std::vector<std::pair<const char*, int>> late = {
        {"HFDTE190138 031408", GarminTime(2038, 1, 19, 3, 14, 8)},
        {"HFDTE290240 120000", GarminTime(2040, 2, 29, 12, 0, 0)},
        {"HFDTE311257 235959", GarminTime(2057, 12, 31, 23, 59, 59)},
        {"HFDTE180158 031407", INT32_MAX},
    };
    for (const auto& [lines, expected] : late) {
        igc.Clear();
        const std::string date(lines, 11);
        igc.ParseLine(date.c_str());
        EXPECT_EQ(fix(lines + 12), expected) << lines;
    }
    const std::string later = "B0314082500000N13500000EA00000";
    EXPECT_EQ(igc.ParseLine(later.c_str()), IGC::kOther);
    igc.Clear();
    igc.ParseLine("HFDTE010160");
    EXPECT_EQ(igc.ParseLine("B0000002500000N13500000EA00000"), IGC::kOther);
}

TEST(IgcParse, ClearForgetsTheDate) {
    IGC igc;
    igc.ParseLine("HFDTE150709");
    igc.ParseLine("B2359582500000N13500000EA00000");
    igc.Clear();
    ASSERT_EQ(igc.ParseLine("B0000012500000N13500000EA00000"), IGC::kFix);
    int time = -1;
    double lat = -1;
    igc.GetFix(&lat, nullptr, nullptr, &time);
    EXPECT_EQ(time, 1);
    EXPECT_EQ(lat, 25);
    EXPECT_EQ(igc.GetCount(), 0);
}

struct RecordCase {
    double lat, lon, alt;
    const char* expected;
};

TEST(IgcWrite, BRecords) {
    const int time = GarminTime(2009, 7, 15, 9, 31, 45) + PlorixFile::kGarminEpoch;
    const std::vector<RecordCase> cases = {
        {25 + 2.345 / 60, 135.20575, 123, "B0931452502345N13512345EA0000000123"},
        {-33.5, -0.5, 123.5, "B0931453330000S00030000WA0000000124"},
        {0, 0, -3.7, "B0931450000000N00000000EA00000-0004"},
        {-0.0, -0.0, -3.2, "B0931450000000N00000000EA00000-0003"},
        // Minutes that round to 60 carry into the degrees.
        {35.9999999, 139.99999999, 0, "B0931453600000N14000000EA0000000000"},
        {-35.99999999, -179.9999999, 0, "B0931453600000S18000000WA0000000000"},
        // The edges of the fields.
        {90, 180, 99999, "B0931459000000N18000000EA0000099999"},
        {-90, -180, -9999.4, "B0931459000000S18000000WA00000-9999"},
        // Out of the fields' range or no number at all: refused, never a stand-in.
        {91, 100, 0, ""},
        {10, -181, 0, ""},
        {10, 10, 99999.5, ""},
        {10, 10, -9999.5, ""},
        {10, 10, 3e12, ""},
        {NAN, 10, 0, ""},
        {10, INFINITY, 0, ""},
        {10, 10, NAN, ""},
    };
    for (const RecordCase& c : cases) {
        char buffer[128] = "x";
        const bool written = *c.expected != '\0';
        EXPECT_EQ(IGC::MakeBRecord(c.lat, c.lon, c.alt, time, buffer, sizeof buffer),
                  written ? 1 : 0);
        EXPECT_STREQ(buffer, c.expected) << c.lat << " " << c.lon << " " << c.alt;
        if (!written) continue;
        // Every record written reads back as the fix it was made from.
        IGC igc;
        igc.ParseLine("HFDTE150709");
        ASSERT_EQ(igc.ParseLine(buffer), IGC::kFix) << buffer;
    }
    char small[10];
    IGC::MakeBRecord(1, 1, 1, time, small, sizeof small);
    EXPECT_STREQ(small, "B09314501");
}

TEST(IgcWrite, DateRecordsAndHeader) {
    char buffer[128] = "x";
    EXPECT_EQ(IGC::MakeDateRecord(GarminTime(2009, 7, 15, 23, 59, 59) + PlorixFile::kGarminEpoch,
                                  buffer, sizeof buffer),
              1);
    EXPECT_STREQ(buffer, "HFDTE150709");
    // A time without a two-digit year of this century has no date record.
    EXPECT_EQ(IGC::MakeDateRecord(PlorixFile::kGarminEpoch, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(IGC::MakeHeader("flight", "WGS 84"),
              "AXXXPLXPlorix2\r\nHFDTM100DATUM:WGS 84\r\nHFCIDCOMPETITIONID:flight\r\n");
    const std::string id127(127, 'c'), id128(128, 'c');
    EXPECT_EQ(IGC::MakeHeader(id127.c_str(), id128.c_str()),
              "AXXXPLXPlorix2\r\nHFCIDCOMPETITIONID:" + id127 + "\r\n");
    EXPECT_EQ(IGC::MakeHeader(id128.c_str(), nullptr), "AXXXPLXPlorix2\r\n");
    // A line break in a file name must not start a record of its own.
    EXPECT_EQ(IGC::MakeHeader("a\r\nB1", "x"),
              "AXXXPLXPlorix2\r\nHFDTM100DATUM:x\r\nHFCIDCOMPETITIONID:a  B1\r\n");
}

}  // namespace
