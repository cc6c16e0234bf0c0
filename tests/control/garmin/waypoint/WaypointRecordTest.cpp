/*
 * Checks, without a link, how waypoint records are built and decoded, and the conversions this
 * rests on. In most tests a WaypointPacket builds a frame, RecordOf cuts the record out of it and
 * Decode turns that into a GpsWaypoint. Where a test needs bytes the builder would not write, it
 * patches the built frame or fills a plain array and decodes that. The built bytes themselves are
 * pinned by a data file with one frame for each layout. The last tests cover the semicircle
 * rounding, the two kana tables and the cutting of texts before an upload. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/KanaTables.h"
#include "control/garmin/Semicircles.h"
#include "control/garmin/WaypointRecord.h"

namespace {

// Two digits make one byte, and a single digit left at the end is dropped: "0A1" gives only 0x0A.
// Writing the bound as i + 1 < size keeps it right for an empty string, where size() - 1 would
// wrap around.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Expects lines of a layout number, one space and the frame in hex; empty lines and lines starting
// with # are skipped. If the file cannot be opened the map stays empty, which the caller catches
// by its size.
std::map<int, std::vector<uint8_t>> ReadGoldenFrames() {
    std::ifstream in(std::string(PLORIX_TEST_DATA_DIR) + "/waypoint-frames.txt", std::ios::binary);
    std::map<int, std::vector<uint8_t>> frames;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of a CRLF file in the line. It is removed before
        // the empty-line test, so a blank CRLF line is skipped as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t sp = line.find(' ');
        frames[std::stoi(line.substr(0, sp))] = FromHex(line.substr(sp + 1));
    }
    return frames;
}

// The golden frames were built from these values, so a change here needs a new data file. The
// ident fills the six bytes of the older layouts exactly, 8219 does not fit in one byte, and
// 123.25 is exact in a float.
WaypointPacket SampleWaypoint(int32_t type) {
    return WaypointPacket(type, 0x23, 35.5, -139.75, 123.25, "TOKYO1", "Tower", 8219, 2, 50.0);
}

// Byte 2 of a frame holds the record length and the record starts at byte 3. The result is a view,
// valid only while the frame's bytes live, and the frame must not be empty.
std::span<const uint8_t> RecordOf(std::span<const uint8_t> frame) {
    return frame.subspan(3, frame[2]);
}

// A refused record is reported as a test failure here, but the caller still gets the waypoint and
// goes on.
GpsWaypoint Decode(int32_t type, std::span<const uint8_t> record, int32_t charset = 1,
                   bool trim = true) {
    GpsWaypoint w;
    EXPECT_TRUE(DecodeWaypointRecord(type, record, {charset, trim}, w));
    return w;
}

TEST(WaypointRecord, GoldenFramesOfAllSixLayouts) {
    auto golden = ReadGoldenFrames();
    ASSERT_EQ(golden.size(), 6u);
    const std::pair<int32_t, size_t> sizes[] = {{4101, 58}, {4103, 60},  {4104, 65},
                                                {4108, 64}, {4109, 152}, {4110, 162}};
    for (auto [type, size] : sizes) {
        WaypointPacket p = SampleWaypoint(type);
        auto frame = p.GetFrame();
        // Three bytes stand before the record and three after it, so the 58-byte record of 4101
        // makes a frame of 64.
        ASSERT_EQ(frame.size(), size + 6) << type;
        EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.end()), golden[type]) << type;
    }
}

// The numbers include the gaps and the neighbours of the known layouts, such as 4102, 4105 and
// 4111. Building and decoding must agree on refusing them.
TEST(WaypointRecord, TypesWithoutALayoutBuildNoFrame) {
    for (int32_t type : {-1, 0, 4100, 4102, 4105, 4111, 4201}) {
        WaypointPacket p(type, 0x23, 1, 2, 3, "A", "B", 1, 1, 1);
        EXPECT_TRUE(p.GetFrame().empty()) << type;
        GpsWaypoint w;
        uint8_t rec[64] = {};
        EXPECT_FALSE(DecodeWaypointRecord(type, rec, {}, w));
    }
}

// What comes back from the record each layout built: the newer family adds half a metre to the
// altitude and carries no proximity distance or display; the older family carries no altitude.
TEST(WaypointRecord, DecodingTheBuiltRecords) {
    struct Expect {
        int32_t type;
        double alt;
        float dst;
        uint16_t smbl, dspl;
        const char* comment;
    };
    const char* padded = "Tower                                   ";  // 40 bytes
    // 4103 keeps only the low byte of the symbol, so 8219 (0x201B) comes back as 27. The newer
    // altitudes are 123.25 + 0.5 = 123.75.
    const Expect cases[] = {
        {4101, 0.0, 0.0f, 0, 0, padded},        {4103, 0.0, 0.0f, 8219 & 0xFF, 2, padded},
        {4104, 0.0, 50.0f, 8219, 2, padded},    {4108, 123.75, 0.0f, 8219, 0, ""},
        {4109, 123.75, 0.0f, 8219, 0, "Tower"}, {4110, 123.75, 0.0f, 8219, 0, "Tower"},
    };
    for (const Expect& e : cases) {
        WaypointPacket p = SampleWaypoint(e.type);
        GpsWaypoint w = Decode(e.type, RecordOf(p.GetFrame()));
        EXPECT_STREQ(w.ident, "TOKYO1") << e.type;
        EXPECT_STREQ(w.comment, e.comment) << e.type;
        // The tolerance is a little over two semicircles. Longitude -139.75 is -1667282443.38
        // semicircles and is stored as -1667282442, which is 1.38 steps or about 1.2e-7 degrees
        // off.
        EXPECT_NEAR(w.latitude, 35.5, 2e-7) << e.type;
        EXPECT_NEAR(w.longitude, -139.75, 2e-7) << e.type;
        EXPECT_EQ(w.altitude, e.alt) << e.type;
        EXPECT_EQ(w.dst, e.dst) << e.type;
        EXPECT_EQ(w.smbl, e.smbl) << e.type;
        EXPECT_EQ(w.dspl, e.dspl) << e.type;
    }
}

// The string area starts at record byte 52, so a four-letter ident ends at 55, its NUL is at 56
// and the comment starts at 57. The comment's place therefore moves with the ident's length.
TEST(WaypointRecord, StringAreaOf4109HoldsIdentNulCommentNul) {
    WaypointPacket p(4109, 0x23, 0, 0, 0, "ABCD", "wxyz", 0, 0, 0);
    auto rec = RecordOf(p.GetFrame());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[52]), 4), "ABCD");
    EXPECT_EQ(rec[56], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[57]), 4), "wxyz");
    EXPECT_EQ(rec[61], 0);
    for (size_t i = 62; i < 152; ++i) EXPECT_EQ(rec[i], 0) << i;
    GpsWaypoint w = Decode(4109, rec);
    EXPECT_STREQ(w.ident, "ABCD");
    EXPECT_STREQ(w.comment, "wxyz");
}

// The area is 96 bytes long and its last byte is kept for a NUL. An ident of 120 letters is cut to
// 95 and leaves nothing for the comment.
TEST(WaypointRecord, OverlongTextsStillEndWithNulInsideTheStringArea) {
    std::string ident(120, 'I'), comment(120, 'C');
    WaypointPacket p(4110, 0x23, 0, 0, 0, ident.c_str(), comment.c_str(), 0, 0, 0);
    auto rec = RecordOf(p.GetFrame());
    ASSERT_EQ(rec.size(), 162u);
    auto area = rec.subspan(62, 96);
    EXPECT_EQ(area[95], 0);
    EXPECT_EQ(std::count(area.begin(), area.end(), 0),
              1);  // the ident's NUL; no room for a comment
    // With a ten-letter ident the NUL is at 10 and the comment starts at 11, so 84 of its 120
    // letters fit before the final NUL at 95.
    WaypointPacket q(4109, 0x23, 0, 0, 0, "ABCDEFGHIJ", comment.c_str(), 0, 0, 0);
    auto area2 = RecordOf(q.GetFrame()).subspan(52, 96);
    EXPECT_EQ(area2[10], 0);
    EXPECT_EQ(area2[94], 'C');
    EXPECT_EQ(area2[95], 0);
}

// Half a metre is added first and the sum is then checked against the range. 99998.5 becomes
// 99999.0 and is kept, while 99999.0 becomes 99999.5 and is replaced by -9999. NaN, the infinities
// and the 1.0e25 mark end as -9999 too.
TEST(WaypointRecord, NewerFamilyAltitudes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, double> cases[] = {
        {1.0e25f, -9999.0},   {nan, -9999.0},      {100.0f, 100.5},     {-9999.5f, -9999.0},
        {-10000.0f, -9999.0}, {99998.5f, 99999.0}, {99999.0f, -9999.0}, {-inf, -9999.0},
        {inf, -9999.0},       {0.0f, 0.5},
    };
    for (int32_t type : {4108, 4109, 4110}) {
        for (auto [onWire, stored] : cases) {
            WaypointPacket p(type, 0x23, 0, 0, 0, "A", "", 0, 0, 0);
            auto frame = p.GetFrame();
            // The altitude is at record byte 32 in these three layouts, and 3 skips the bytes in
            // front of the record. Writing it into the built frame tests the decoder alone,
            // whatever the builder does with such values.
            std::memcpy(&frame[3 + 32], &onWire, 4);
            EXPECT_EQ(Decode(type, RecordOf(frame)).altitude, stored) << type << " " << onWire;
        }
    }
}

TEST(WaypointRecord, IdentOffsetsAndCutsOfTheNewerFamily) {
    // The ident is read where each layout puts it, cut to 10 bytes; 4109's comment follows
    // the whole received ident, and 4108's comment is never read.
    uint8_t rec[162] = {};
    // The received ident is 14 letters long and only 10 are stored, but the comment is looked for
    // after the NUL at 14. Going by the stored length would return part of the ident as the
    // comment.
    std::memcpy(rec + 62, "LONGIDENT12345\0note", 19);
    GpsWaypoint w = Decode(4110, rec);
    EXPECT_STREQ(w.ident, "LONGIDENT1");
    EXPECT_STREQ(w.comment, "note");
    uint8_t rec9[152] = {};
    std::memcpy(rec9 + 52, "X\0first", 7);
    EXPECT_STREQ(Decode(4109, rec9).comment, "first");
    uint8_t rec8[64] = {};
    std::memcpy(rec8 + 48, "ID8\0comment", 11);
    w = Decode(4108, rec8);
    EXPECT_STREQ(w.ident, "ID8");
    EXPECT_STREQ(w.comment, "");
}

TEST(WaypointRecord, ShortOrUnterminatedRecordsStayInBounds) {
    // A comment that runs to the end of a full 255-byte record, and a record of a few bytes.
    std::vector<uint8_t> full(255, 'Z');
    // Ends the ident after three letters. The comment then has 199 bytes and no NUL before the
    // record ends, and is cut to the 63 characters the field can hold.
    full[52 + 3] = 0;
    GpsWaypoint w = Decode(4109, full);
    EXPECT_STREQ(w.ident, "ZZZ");
    EXPECT_EQ(std::strlen(w.comment), 63u);
    // A record too short to contain a latitude is still accepted, and the field reads as zero.
    std::vector<uint8_t> tiny = {1, 2, 3};
    for (int32_t type : {4101, 4103, 4104, 4108, 4109, 4110}) {
        w = Decode(type, tiny);
        EXPECT_EQ(w.latitude, 0.0) << type;
    }
    std::vector<uint8_t> huge(400, 'Q');  // more than a frame can hold: only 255 are looked at
    w = Decode(4110, huge);
    EXPECT_STREQ(w.ident, "QQQQQQQQQQ");
}

// Trimming removes trailing spaces but not inner ones, and an ident of spaces only keeps one of
// them, so it does not become empty. With charset kind 2 the padding stays even when trimming is
// asked for.
TEST(WaypointRecord, OlderFamilyIdentTrimming) {
    struct Case {
        const char* wire;  // 6 bytes
        int charset;
        bool trim;
        const char* stored;
    };
    const Case cases[] = {
        {"AB    ", 1, true, "AB"},           {"      ", 1, true, " "},
        {"A B   ", 1, true, "A B"},          {"AB\0\0\0\0", 1, true, "AB"},
        {"AB    ", 2, true, "\xD1\xD2    "},  // translated, then NULs become spaces
        {"AB    ", 1, false, "AB    "},       // route waypoints keep the spaces
    };
    for (const Case& c : cases) {
        WaypointPacket p(4101, 0x23, 0, 0, 0, "", "", 0, 0, 0);
        auto frame = p.GetFrame();
        // Copies exactly six bytes, because the wire text may hold NULs that a string copy would
        // stop at.
        std::memcpy(&frame[3], c.wire, 6);
        GpsWaypoint w = Decode(4101, RecordOf(frame), c.charset, c.trim);
        EXPECT_STREQ(w.ident, c.stored) << c.wire;
    }
}

// In 4103 the symbol is the single byte at 58, straight after the comment, and the display setting
// is at 59. The array is longer than the 60 bytes of that layout, and the extra ones are ignored.
TEST(WaypointRecord, OlderFamilyFieldsAfterTheComment) {
    std::vector<uint8_t> rec(65, 0);
    rec[58] = 200;
    rec[59] = 7;
    GpsWaypoint w = Decode(4103, rec);
    EXPECT_EQ(w.smbl, 200);
    EXPECT_EQ(w.dspl, 7);
    std::fill(rec.begin() + 58, rec.end(), 0x41);  // 4101 reads nothing past the comment
    w = Decode(4101, rec);
    EXPECT_EQ(w.smbl, 0);
    EXPECT_EQ(w.dspl, 0);
    EXPECT_EQ(w.dst, 0.0f);
    WaypointPacket p(4103, 0x23, 0, 0, 0, "", "", 0x1234, 0, 0);
    EXPECT_EQ(RecordOf(p.GetFrame())[58], 0x34);  // only the low byte of the symbol
}

// 0x21 becomes 0xB1, 0x52 becomes the digit 0 and 0x90 becomes a space. The seven zero bytes after
// them become spaces as well, so a NUL does not end the ident here and its length is 10.
TEST(WaypointRecord, NewerFamilyCharsetKind2TranslatesTenIdentBytes) {
    uint8_t rec[64] = {};
    std::memcpy(rec + 48, "\x21\x52\x90", 3);  // katakana, digit 0, a byte past the table
    GpsWaypoint w = Decode(4108, rec, 2);
    EXPECT_STREQ(w.ident, "\xB1\x30        ");
    EXPECT_EQ(std::strlen(w.ident), 10u);
}

TEST(Semicircles, RoundingRule) {
    const double scale = 11930464.711111112;
    EXPECT_EQ(DegreesToSemicircles(2.5 / scale - 0.0), 3);
    EXPECT_EQ(DegreesToSemicircles(-2.7 / scale), -2);
    EXPECT_EQ(DegreesToSemicircles(-10.3 / scale), -9);
    double exact = -35.0 * scale;
    EXPECT_EQ(DegreesToSemicircles(-35.0), static_cast<int32_t>(exact + 0.5));
    // -35 degrees is -417566264.89 semicircles: lround gives -417566265, the rule here -417566264.
    // Replacing the rule by lround would fail this line.
    EXPECT_EQ(DegreesToSemicircles(-35.0), static_cast<int32_t>(std::lround(exact)) + 1);
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these inputs
    // need results of their own: zero for NaN and the nearest limit for the others.
    EXPECT_EQ(DegreesToSemicircles(std::nan("")), 0);
    EXPECT_EQ(DegreesToSemicircles(1e6), INT32_MAX);
    EXPECT_EQ(DegreesToSemicircles(-1e6), INT32_MIN);
    EXPECT_DOUBLE_EQ(SemicirclesToDegrees(1 << 30), 90.0);
}

// Walks through the 256 byte values range by range. The result is cast to uint8_t because a plain
// char may be signed, and 0xB1 would then compare as a negative number.
TEST(KanaTables, FromDeviceRanges) {
    auto from = [](int b) {
        return static_cast<uint8_t>(KanaFromDeviceByte(static_cast<char>(b)));
    };
    for (int b = 0x00; b <= 0x20; ++b) EXPECT_EQ(from(b), 0x20) << b;
    for (int b = 0x21; b <= 0x4D; ++b) EXPECT_EQ(from(b), b + 0x90) << b;
    EXPECT_EQ(from(0x4E), 0xA6);
    for (int b = 0x4F; b <= 0x51; ++b) EXPECT_EQ(from(b), 0xAC + b - 0x4F) << b;
    for (int b = 0x52; b <= 0x5B; ++b) EXPECT_EQ(from(b), '0' + b - 0x52) << b;
    EXPECT_EQ(from(0x5C), 0x2D);
    EXPECT_EQ(from(0x5D), 0xDF);
    EXPECT_EQ(from(0x5E), 0xDE);
    for (int b = 0x5F; b <= 0xFF; ++b) EXPECT_EQ(from(b), 0x20) << b;  // 0x80 up: no entry
}

// This table is not the inverse of the other one. 0x41 becomes 0xD1 and comes back as 0x41, but
// 0x21 becomes 0xB1, which has no entry here and goes out as 0x52.
TEST(KanaTables, ToDeviceRanges) {
    std::map<int, int> special = {{0x20, 0x20}, {0x2D, 0x2D}, {0xBD, 0x2D}};
    for (int i = 0; i <= 8; ++i) special[0x30 + i] = 0x52 + i;
    for (int b = 0x41; b <= 0x51; ++b) special[b] = b;
    for (int i = 0; i <= 8; ++i) special[0x52 + i] = 0x30 + i;
    for (int i = 0; i < 3; ++i) special[0xAC + i] = 0x4F + i;
    for (int i = 0; i < 10; ++i) special[0xC0 + i] = 0x30 + i;
    for (int i = 0; i < 13; ++i) special[0xD1 + i] = 0x41 + i;
    for (int b = 0; b < 256; ++b) {
        // A byte without an entry gives 0x52, the same code that the digit 0 has.
        int expected = special.count(b) ? special[b] : 0x52;
        EXPECT_EQ(static_cast<uint8_t>(KanaToDeviceByte(static_cast<char>(b))), expected) << b;
    }
}

// The newer layouts take ten characters of the ident and the older ones six, so the same stored
// waypoint goes out with different names.
TEST(UploadTexts, IdentCutAndTranslation) {
    GpsWaypoint w;
    std::strcpy(w.ident, "ABCDEFGHIJKL");
    std::string longComment(70, 'c');
    // Copies 63 of the 70 letters, the most the field can hold with its NUL. No NUL is copied, so
    // this relies on a new GpsWaypoint being zeroed.
    std::memcpy(w.comment, longComment.data(), 63);
    EXPECT_STREQ(PrepareUploadTexts(4108, 1, w).ident, "ABCDEFGHIJ");
    EXPECT_STREQ(PrepareUploadTexts(4110, 1, w).ident, "ABCDEFGHIJ");
    EXPECT_STREQ(PrepareUploadTexts(4104, 1, w).ident, "ABCDEF");
    EXPECT_EQ(std::strlen(PrepareUploadTexts(4109, 1, w).comment), 63u);
    std::strcpy(w.ident, "12-9");
    // 1 and 2 become 0x53 and 0x54 and the hyphen stays 0x2D. The digit 9 has no entry in the
    // upload table, so it gets the fallback 0x52.
    EXPECT_STREQ(PrepareUploadTexts(4101, 2, w).ident, "\x53\x54\x2D\x52");
}

}  // namespace
