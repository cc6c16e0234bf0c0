#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "control/nmea/NmeaRing.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Every accepted line cut from the ring until it has no complete line left.
std::vector<std::string> CutAll(NmeaRing& ring, int* refused = nullptr) {
    std::vector<std::string> lines;
    std::string out;
    for (int32_t n; (n = ring.NextSentence(out)) != 0;) {
        if (n > 0) {
            EXPECT_EQ(static_cast<size_t>(n), out.size());
            lines.push_back(out);
        } else {
            EXPECT_TRUE(out.empty());
            if (refused) ++*refused;
        }
    }
    return lines;
}

// A line of exactly `length` bytes, CR LF included, beginning with "$".
std::string LineOf(size_t length) {
    std::string s = "$GPTXT,";
    s.resize(length - 2, 'x');
    return s + "\r\n";
}

TEST(NmeaRing, SentenceLengthLimit) {
    NmeaRing ring;
    ASSERT_TRUE(ring.Append(Bytes(LineOf(127))));
    ASSERT_TRUE(ring.Append(Bytes(LineOf(128))));
    ASSERT_TRUE(ring.Append(Bytes("no dollar\r\n$GPGGA,1\r\n")));
    int refused = 0;
    const auto lines = CutAll(ring, &refused);
    EXPECT_EQ(lines, (std::vector<std::string>{LineOf(127), "$GPGGA,1\r\n"}));
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(ring.Pending(), 0);
}

TEST(NmeaRing, PartialLineWaitsForItsEnd) {
    NmeaRing ring;
    std::string out;
    ring.Append(Bytes("$GPRMC,1234"));
    EXPECT_EQ(ring.NextSentence(out), 0);
    ring.Append(Bytes("56\r"));
    EXPECT_EQ(ring.NextSentence(out), 0);
    ring.Append(Bytes("\n$GP"));
    EXPECT_EQ(ring.NextSentence(out), 15);
    EXPECT_EQ(out, "$GPRMC,123456\r\n");
    EXPECT_EQ(ring.Pending(), 3);
}

TEST(NmeaRing, SentenceAcrossTheWrap) {
    NmeaRing ring;
    // 20 lines of 100 bytes leave the indexes at 2000; the next line runs over the end.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(ring.Append(Bytes(LineOf(100))));
        ASSERT_EQ(CutAll(ring).size(), 1u);
    }
    const std::string across =
        "$GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62\r\n";
    ring.Append(Bytes(across.substr(0, 30)));
    EXPECT_TRUE(CutAll(ring).empty());
    ring.Append(Bytes(across.substr(30)));
    EXPECT_EQ(CutAll(ring), (std::vector<std::string>{across}));
    // And once more with the whole line in one chunk straddling the end of the buffer.
    for (int i = 0; i < 19; ++i) ring.Append(Bytes(LineOf(100)));
    EXPECT_EQ(CutAll(ring).size(), 19u);
    ring.Append(Bytes(across + across));
    EXPECT_EQ(CutAll(ring), (std::vector<std::string>{across, across}));
}

TEST(NmeaRing, RunsWithoutLineFeedNeverLockItUp) {
    struct Case {
        const char* name;
        std::string run;
    };
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>(0x10 + i % 200));
    std::string crOnly;
    for (int i = 0; i < 40; ++i)
        crOnly += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,*47\r";
    const Case cases[] = {{"binary mode", binary}, {"CR-only line ends", crOnly}};
    for (const Case& c : cases) {
        NmeaRing ring;
        // The run arrives in chunks, as a port delivers it, and is cut after every chunk.
        for (size_t at = 0; at < c.run.size(); at += 300) {
            ring.Append(Bytes(c.run.substr(at, 300)));
            EXPECT_TRUE(CutAll(ring).empty()) << c.name;
            EXPECT_LT(ring.Pending(), NmeaRing::kMaxSentence + 300) << c.name;
        }
        // The rest of the overlong line goes with it; reception then goes on.
        ring.Append(Bytes("tail of the run\r\n$GPGGA,2\r\n"));
        EXPECT_EQ(CutAll(ring), (std::vector<std::string>{"$GPGGA,2\r\n"})) << c.name;
        ring.Append(Bytes("$GPGGA,3\r\n"));
        EXPECT_EQ(CutAll(ring), (std::vector<std::string>{"$GPGGA,3\r\n"})) << c.name;
    }
}

TEST(NmeaRing, NulDoesNotCutTheChunk) {
    NmeaRing ring;
    const std::string chunk("$GPGGA,1\r\n\0$GPGGA,2\r\n\0\0", 23);
    ring.Append(Bytes(chunk));
    EXPECT_EQ(CutAll(ring), (std::vector<std::string>{"$GPGGA,1\r\n", "$GPGGA,2\r\n"}));
}

TEST(NmeaRing, OverflowDropsTheLineItWouldSplice) {
    NmeaRing ring;
    // Nothing is cut meanwhile, so the ring fills: two whole lines and the head of a third.
    const std::string whole = LineOf(100);
    ring.Append(Bytes(whole));
    ring.Append(Bytes(whole));
    ring.Append(Bytes("$GPRMC,123519,A,48"));
    std::string big(1900, 'z');
    EXPECT_FALSE(ring.Append(Bytes(big)));
    // The continuation of the lost text must not complete the head that is still waiting.
    ring.Append(Bytes("07.038,N,01131.000,E\r\n$GPGGA,9\r\n"));
    EXPECT_EQ(CutAll(ring), (std::vector<std::string>{whole, whole, "$GPGGA,9\r\n"}));
}

}  // namespace
