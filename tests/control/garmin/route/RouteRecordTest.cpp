/*
 * Checks route records byte by byte, without a link. Route headers and the link record are built
 * as complete frames and compared through DataOf, which strips the framing, while the decoding
 * tests feed hand-made record bytes into a GpsRoute.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/garmin/RouteRecord.h"

namespace {

// Data begins after the 0x10, the id and the size byte, and the size byte gives its length. The
// frame must not be empty.
std::string DataOf(std::span<const uint8_t> frame) {
    return std::string(reinterpret_cast<const char*>(frame.data() + 3), frame[2]);
}

TEST(RouteHeaderPacket, D201NumberAndSpacePaddedComment) {
    RouteHeaderPacket p(4201, 0x1D, 7, "HOME");
    auto frame = p.GetFrame();
    // 3 leading bytes, 21 of data (the number and 20 name characters) and 3 closing bytes.
    ASSERT_EQ(frame.size(), 27u);
    EXPECT_EQ(frame[0], 0x10);
    EXPECT_EQ(frame[1], 0x1D);
    EXPECT_EQ(frame[2], 21);
    EXPECT_EQ(DataOf(frame), std::string("\x07HOME                ", 21));
    EXPECT_EQ(frame[24], 0xFF);
    EXPECT_EQ(frame[25], 0x10);
    EXPECT_EQ(frame[26], 0x03);
}

TEST(RouteHeaderPacket, NameCuts) {
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    RouteHeaderPacket old(4201, 0x1D, 0, longName.c_str());
    EXPECT_EQ(DataOf(old.GetFrame()), std::string(1, '\0') + longName.substr(0, 20));
    RouteHeaderPacket newer(4202, 0x1D, 9, longName.c_str());
    auto frame = newer.GetFrame();
    // 40 data bytes plus 6 of framing. The name is cut to 39 to leave room for its NUL, and the
    // number 9 appears nowhere in this record.
    ASSERT_EQ(frame.size(), 46u);
    EXPECT_EQ(DataOf(frame), longName.substr(0, 39) + std::string(1, '\0'));
    RouteHeaderPacket shortName(4202, 0x1D, 9, "R1");
    EXPECT_EQ(DataOf(shortName.GetFrame()), "R1" + std::string(38, '\0'));
    RouteHeaderPacket none(4203, 0x1D, 0, "X");
    EXPECT_TRUE(none.GetFrame().empty());
    RouteHeaderPacket nullName(4201, 0x1D, 1, nullptr);
    EXPECT_EQ(DataOf(nullName.GetFrame()), "\x01" + std::string(20, ' '));
}

TEST(RouteLinkFrame, FixedRecord) {
    auto frame = RouteLinkFrame(0x62);
    ASSERT_EQ(frame.size(), 27u);
    EXPECT_EQ(frame[1], 0x62);
    // The word 3, low byte first, then 6 zeros, 12 bytes of 0xFF and a final zero: 21 bytes.
    std::string expected = std::string("\x03\x00", 2) + std::string(6, '\0') +
                           std::string(12, '\xFF') + std::string(1, '\0');
    EXPECT_EQ(DataOf(frame), expected);
}

TEST(RouteHeaderDecode, OlderHeaderBecomesNumberAndSpacePaddedName) {
    std::string rec =
        "\x03"
        "ABCDEFGHIJ          ";
    GpsRoute r;
    DecodeRouteHeader(false, {reinterpret_cast<const uint8_t*>(rec.data()), rec.size()}, r);
    EXPECT_EQ(r.number, 3);
    // The record carries 20 name characters, yet the spaces run on to fill all 63 places of the
    // field.
    EXPECT_EQ(std::string(r.name), "ABCDEFGHIJ" + std::string(53, ' '));
}

TEST(RouteHeaderDecode, NewerHeaderIdentAndNoNumber) {
    std::string rec(80, 'N');  // longer than the name field, no NUL
    GpsRoute r;
    // A leftover number, to show that decoding a newer header resets it to 0.
    r.number = 5;
    DecodeRouteHeader(true, {reinterpret_cast<const uint8_t*>(rec.data()), rec.size()}, r);
    EXPECT_EQ(r.number, 0);
    EXPECT_EQ(std::string(r.name), std::string(63, 'N'));
    std::string shortRec = "TRIP";  // ends without NUL: the rest reads as empty
    DecodeRouteHeader(true, {reinterpret_cast<const uint8_t*>(shortRec.data()), 4}, r);
    EXPECT_STREQ(r.name, "TRIP");
}

}  // namespace
