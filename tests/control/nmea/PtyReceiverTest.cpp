// The receiver on a real serial device: a pseudo-terminal whose other end plays receiver
// output at the line speed, checked against gpsd's own decoder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "Gpsdecode.h"
#include "NmeaTestSupport.h"
#include "control/store/ZubData.h"
#include "platform/FileOutput.h"
#include "platform/LastError.h"
#include "platform/SerialPort.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int16_t kPort = 7;
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

std::string DataFile(const char* name) {
    return std::string(PLORIX_TEST_DATA_DIR) + "/" + name;
}

std::string ReadData(const char* name) {
    std::string text;
    EXPECT_TRUE(fileio::ReadWholeFile(DataFile(name), text)) << name;
    return text;
}

// The receiver's end of a pseudo-terminal, reached as COM`port`.
class Pty {
  public:
    explicit Pty(int port = kPort) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        setenv(("ZELNIK_COM" + std::to_string(port)).c_str(), name, 1);
    }
    ~Pty() { CloseMaster(); }

    // Writes as a receiver sends: ten bit times per byte at `baud`.
    void Play(std::string_view bytes, int baud) {
        constexpr size_t kChunk = 16;
        const auto start = Clock::now();
        for (size_t at = 0; at < bytes.size(); at += kChunk) {
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(at * 10'000'000 / baud));
            Send(bytes.substr(at, kChunk));
        }
    }
    // Writes at once.
    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            ASSERT_GT(n, 0) << "pseudo-terminal write failed";
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
};

// Sends a sky view of one satellite until the control has decoded one: from then on its worker
// listens, and what is played next is decoded instead of drained. Sky views arrive as sentences
// that fire no event, and the log's own next sky view replaces this one.
bool Listening(ZubData& zub, Pty& pty) {
    return WaitUntil([&] {
        pty.Send("$GPGSV,1,1,01,31,45,090,40*46\r\n");
        return zub.GetNumSatellite() > 0;
    });
}

class ReceiverOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);  // the event's time is the sentence's, read as local time
        tzset();
    }

    // Plays `log` into the port at `baud` and returns the events, the receiver still running.
    std::vector<NmeaEvent> PlayLog(ZubData& zub, Pty& pty, const std::string& log, int baud,
                                   size_t expected) {
        EXPECT_TRUE(zub.StartNMEAReceiving(kPort, baud, 0, 8, 0));
        EXPECT_TRUE(Listening(zub, pty));  // what arrives before the worker listens is drained
        pty.Play(log, baud);
        events_.WaitFor(expected);
        std::this_thread::sleep_for(100ms);  // a short look for what must not come: more events
        return events_.Events();
    }

    EventLog events_;
};

// Each event against the fix gpsdecode reports for the same second. The event fires on
// "$GPRMC" and carries the altitude of the last "$GPGGA" before it; these receivers send the
// "$GPGGA" after the "$GPRMC" of its second, so the altitude is the one of the fix before.
void ExpectSameFixes(const std::vector<NmeaEvent>& events, const GpsdReport& gpsd) {
    ASSERT_EQ(gpsd.error, "");
    ASSERT_GE(gpsd.fixes.size(), 3u);
    size_t matched = 0;
    bool lastMatched = false;
    for (const NmeaEvent& e : events) {
        if (e.valid != 1) continue;
        size_t k = 0;
        while (k < gpsd.fixes.size() && gpsd.fixes[k].timeOfDay != e.t % 86400) ++k;
        ASSERT_LT(k, gpsd.fixes.size()) << "no gpsdecode fix at " << e.t;
        const GpsdFix& f = gpsd.fixes[k];
        EXPECT_NEAR(e.lat, f.lat, 1e-8) << e.t;
        EXPECT_NEAR(e.lon, f.lon, 1e-8) << e.t;
        EXPECT_NEAR(e.vel, f.speed * 3.6, 0.002) << e.t;  // gpsdecode gives m/s to 3 places
        EXPECT_EQ(e.dir, static_cast<int16_t>(f.track)) << e.t;
        if (k > 0) {
            EXPECT_NEAR(e.alt, gpsd.fixes[k - 1].alt, 1e-6) << e.t;
        }
        ++matched;
        lastMatched = k + 1 == gpsd.fixes.size();
    }
    EXPECT_GE(matched + 1, gpsd.fixes.size());
    EXPECT_TRUE(lastMatched);
}

TEST_F(ReceiverOnPty, GpsbabelTrackMatchesGpsdecode) {
    const GpsdReport gpsd = RunGpsdecode(DataFile("gpsbabel-track.nmea"));
    Pty pty;
    ZubData zub(&events_);
    const auto events = PlayLog(zub, pty, ReadData("gpsbabel-track.nmea"), 19200, 9);
    zub.StopNMEAReceiving();
    EXPECT_EQ(events.size(), 9u);  // ten "$GPRMC", the first of a control fires nothing
    ExpectSameFixes(events, gpsd);
}

TEST_F(ReceiverOnPty, GarminLikeLogAtMapProgramSpeed) {
    const GpsdReport gpsd = RunGpsdecode(DataFile("garmin-like.nmea"));
    Pty pty;
    ZubData zub(&events_);
    const auto events = PlayLog(zub, pty, ReadData("garmin-like.nmea"), 4800, 3);
    ASSERT_EQ(events.size(), 3u);
    ExpectSameFixes(events, gpsd);
    // The satellite table holds what gpsdecode saw in the last sky view.
    ASSERT_EQ(gpsd.lastSky.size(), 10u);
    ASSERT_EQ(zub.GetNumSatellite(), 10);
    for (int16_t i = 0; i < 10; ++i) {
        int16_t prn = -1, el = -1, az = -1, ss = -1;
        ASSERT_TRUE(zub.GetSatelliteData(i, &prn, &el, &az, &ss));
        const GpsdSatellite& s = gpsd.lastSky[static_cast<size_t>(i)];
        EXPECT_EQ(prn, s.prn) << i;
        EXPECT_EQ(el, s.el) << i;
        EXPECT_EQ(az, s.az) << i;
        EXPECT_EQ(ss, s.ss) << i;
    }
    EXPECT_FALSE(zub.GetSatelliteData(10, nullptr, nullptr, nullptr, nullptr));
    zub.StopNMEAReceiving();
    EXPECT_EQ(zub.GetNumSatellite(), 0);
}

TEST_F(ReceiverOnPty, ReceiverStillInBinaryModeThenNmea) {
    // Garmin packets (DLE, id, size, data, checksum, DLE ETX) carry no line feed.
    std::string binary;
    for (int i = 0; i < 120; ++i) {
        binary += std::string("\x10\x33\x10", 3);
        for (int k = 0; k < 16; ++k) binary.push_back(static_cast<char>(0x20 + (i * 7 + k) % 200));
        binary += "\x5e\x10\x03";
    }
    Pty pty;
    ZubData zub(&events_);
    const auto events = PlayLog(zub, pty, binary + ReadData("garmin-like.nmea"), 38400, 2);
    zub.StopNMEAReceiving();
    // The "$GPRMC" whose line began in the binary run is lost with it, the next one is the
    // control's first; the other two come through.
    EXPECT_EQ(events.size(), 2u);
    ExpectSameFixes(events, RunGpsdecode(DataFile("garmin-like.nmea")));
}

TEST_F(ReceiverOnPty, HungUpPortDoesNotSpin) {
    Pty pty;
    ZubData zub(&events_);
    ASSERT_TRUE(zub.StartNMEAReceiving(kPort, 4800, 0, 8, 0));
    ASSERT_TRUE(Listening(zub, pty));
    pty.CloseMaster();  // as an unplugged adapter: every read fails at once from now on
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(1s);  // a look for what must not happen: a worker spinning
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double cpu = static_cast<double>(after.tv_sec - before.tv_sec) +
                       static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
    EXPECT_LT(cpu, 0.2) << "seconds of processor time in one second of a hung-up port";
    const auto start = Clock::now();
    zub.StopNMEAReceiving();
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(ReceiverOnPty, StartOnAMissingPort) {
    setenv("ZELNIK_COM7", "/nonexistent/tty", 1);
    ZubData zub(&events_);
    EXPECT_EQ(zub.GetNumSatellite(), 0);
    EXPECT_FALSE(zub.GetSatelliteData(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(zub.StartNMEAReceiving(kPort, 4800, 0, 8, 0));
    EXPECT_EQ(zub.nmeaActive, 1);
    EXPECT_EQ(zub.lastError, int32_t(lasterror::kFileNotFound));  // the client learns of it
    EXPECT_FALSE(zub.StartNMEAReceiving(kPort, 4800, 0, 8, 0));
    EXPECT_EQ(zub.GetNumSatellite(), 0);
    zub.StopNMEAReceiving();
    EXPECT_EQ(zub.nmeaActive, 0);
    zub.StopNMEAReceiving();  // nothing to stop
    zub.lastError = 0;
    EXPECT_TRUE(zub.StartNMEAReceiving(10, 4800, 0, 8, 0));  // names no port at all
    EXPECT_EQ(zub.lastError, int32_t(lasterror::kFileNotFound));
    zub.StopNMEAReceiving();
}

TEST_F(ReceiverOnPty, BusyPortAndTwoControls) {
    Pty first;
    Pty second(8);
    // Another program holds COM7: the start still answers true, and nothing arrives there.
    serial::SerialPort holder;
    ASSERT_TRUE(holder.Open("COM7:"));
    EventLog busyEvents;
    ZubData busy(&busyEvents);
    ASSERT_TRUE(busy.StartNMEAReceiving(kPort, 38400, 0, 8, 0));
    EXPECT_EQ(lasterror::Get(), lasterror::kAccessDenied);
    EXPECT_EQ(busy.lastError, int32_t(lasterror::kAccessDenied));
    holder.Close();
    // Two controls on two ports: each reports its own receiver, each keeps its first sentence.
    EventLog otherEvents;
    ZubData one(&events_);
    ZubData other(&otherEvents);
    one.lastError = int32_t(lasterror::kAccessDenied);  // as a failed exchange before left it
    ASSERT_TRUE(one.StartNMEAReceiving(kPort, 38400, 0, 8, 0));
    EXPECT_EQ(one.lastError, 0);
    ASSERT_TRUE(other.StartNMEAReceiving(8, 38400, 0, 8, 0));
    ASSERT_TRUE(Listening(one, first));
    ASSERT_TRUE(Listening(other, second));
    std::thread player([&] { second.Play(ReadData("gpsbabel-track.nmea"), 38400); });
    first.Play(ReadData("garmin-like.nmea"), 38400);
    player.join();
    ASSERT_TRUE(events_.WaitFor(3));
    ASSERT_TRUE(otherEvents.WaitFor(9));
    std::this_thread::sleep_for(100ms);  // a short look for what must not come: more events
    one.StopNMEAReceiving();
    other.StopNMEAReceiving();
    ExpectSameFixes(events_.Events(), RunGpsdecode(DataFile("garmin-like.nmea")));
    ExpectSameFixes(otherEvents.Events(), RunGpsdecode(DataFile("gpsbabel-track.nmea")));
    EXPECT_EQ(events_.Events().size(), 3u);
    EXPECT_EQ(otherEvents.Events().size(), 9u);
    EXPECT_EQ(one.GetNumSatellite(), 0);
    EXPECT_TRUE(busyEvents.Events().empty());
}

TEST_F(ReceiverOnPty, StopFromTheHandlerAndDestructionWhileRunning) {
    Pty pty;
    const std::string log = ReadData("garmin-like.nmea");
    {
        ZubData zub(&events_);
        zub.nmeaFirstRmcSeen = true;
        events_.onEvent = [&] { zub.StopNMEAReceiving(); };
        ASSERT_TRUE(zub.StartNMEAReceiving(kPort, 38400, 0, 8, 0));
        // The first sentence the worker decodes fires the event that stops it. (The receiver
        // it runs in leaves the data object meanwhile, so the test asks the data object nothing
        // until the event has come.)
        ASSERT_TRUE(WaitUntil([&] {
            pty.Send(kRmc);
            return !events_.Events().empty();
        }));
        pty.Play(log, 38400);
        std::this_thread::sleep_for(100ms);  // a short look for what must not come: more events
        EXPECT_EQ(events_.Events().size(), 1u);
        // A new start from the client's thread releases the stopped receiver.
        events_.onEvent = nullptr;
        EXPECT_TRUE(zub.StartNMEAReceiving(kPort, 38400, 0, 8, 0));
        ASSERT_TRUE(Listening(zub, pty));
        pty.Play(log, 38400);
        ASSERT_TRUE(events_.WaitFor(3));
        // Destroyed with the worker running: it is joined before the data object goes.
    }
    SUCCEED();
}

}  // namespace
