#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "NmeaTestSupport.h"
#include "control/nmea/NmeaReceiver.h"

namespace {

using namespace std::chrono_literals;

// The two sentences differ in position, speed and course, so an event shows which one caused it.
const std::string kRmc1 =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kRmc2 =
    "$GPRMC,123520,A,4807.138,N,01131.100,E,010.0,090.0,230394,003.1,W*64\r\n";
const std::string kRmcVoid = "$GPRMC,123521,V,,,,,,,230394,,,N*5A\r\n";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// The span only points into the string, which must outlive the call. A temporary passed directly
// to Receive lasts long enough.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(NmeaReceiver, FirstRmcOfAControlFiresNothing) {
    EventLog log;
    std::atomic<bool> controlA{false};
    {
        NmeaReceiver r(&log, controlA);
        // The GGA supplies the altitude, the first RMC is swallowed, and the second fires the
        // single event: 48 + 7.138 / 60 = 48.11896667.
        r.Receive(Bytes(kGga + kRmc1 + kRmc2));
        ASSERT_EQ(log.Events().size(), 1u);
        EXPECT_NEAR(log.Events()[0].lat, 48.11896667, 1e-8);
        EXPECT_DOUBLE_EQ(log.Events()[0].vel, 18.52);
        EXPECT_EQ(log.Events()[0].dir, 90);
        EXPECT_DOUBLE_EQ(log.Events()[0].alt, 545.4);
    }
    {
        // A new start on the same control fires from its first sentence on...
        NmeaReceiver r(&log, controlA);
        // Fires at once because controlA was set by the earlier receiver and outlives it. A void
        // sentence is reported too, with its position zeroed.
        r.Receive(Bytes(kRmcVoid));
        ASSERT_EQ(log.Events().size(), 2u);
        EXPECT_EQ(log.Events()[1].valid, 0);
        EXPECT_EQ(log.Events()[1].lat, 0);
        EXPECT_DOUBLE_EQ(log.Events()[1].alt, 0.0);  // a fresh receiver has no altitude yet
    }
    {
        // ...while another control in the process keeps its own first sentence to itself.
        std::atomic<bool> controlB{false};
        NmeaReceiver r(&log, controlB);
        r.Receive(Bytes(kRmc1));
        EXPECT_EQ(log.Events().size(), 2u);
    }
}

TEST(NmeaReceiver, WorkerDecodesWhatArrivesAfterTheStart) {
    EventLog log;
    std::atomic<bool> first{false};
    FakeSource::Shared port;
    port.Push(kRmc1 + kRmc1 + kRmc1);  // queued before the start: thrown away
    NmeaReceiver r(&log, first);
    ASSERT_TRUE(r.Open(std::make_unique<FakeSource>(port)));
    EXPECT_FALSE(r.Open(std::make_unique<FakeSource>(port)));
    ASSERT_TRUE(port.WaitUntilListening());
    // One sentence split over chunks, the way a port delivers it.
    port.Push(kRmc1 + kRmc2.substr(0, 20));
    port.Push(kRmc2.substr(20));
    ASSERT_TRUE(log.WaitFor(1));
    r.Close();
    ASSERT_EQ(log.Events().size(), 1u);
    EXPECT_NEAR(log.Events()[0].lon, 11.51833333, 1e-8);
    EXPECT_TRUE(port.destroyed);
}

TEST(NmeaReceiver, StopReturnsPromptlyWhenIdle) {
    EventLog log;
    std::atomic<bool> first{false};
    FakeSource::Shared port;
    NmeaReceiver r(&log, first);
    ASSERT_TRUE(r.Open(std::make_unique<FakeSource>(port)));
    ASSERT_TRUE(port.WaitUntilListening());
    const auto start = std::chrono::steady_clock::now();
    r.Close();
    // Bounded by one poll time-out; the margin only absorbs a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(port.destroyed);
    r.Close();  // a second stop, and one without a worker, return at once
    NmeaReceiver never(&log, first);
    never.Close();
}

TEST(NmeaReceiver, DeadPortDoesNotSpin) {
    for (auto answer : {NmeaByteSource::Status::HungUp, NmeaByteSource::Status::Failed}) {
        EventLog log;
        std::atomic<bool> first{false};
        FakeSource::Shared port;
        port.answer = answer;
        NmeaReceiver r(&log, first);
        const auto opened = std::chrono::steady_clock::now();
        ASSERT_TRUE(r.Open(std::make_unique<FakeSource>(port)));
        // The drain's read, the first of the loop, and one after a pause: it keeps trying.
        ASSERT_TRUE(WaitUntil([&] { return port.reads >= 3; }));
        const auto start = std::chrono::steady_clock::now();
        r.Close();
        const auto end = std::chrono::steady_clock::now();
        EXPECT_LT(end - start, 1s);
        // One try per pause over the time it ran, however slowly it ran; a spinning worker
        // would have read thousands of times before the condition above was even seen.
        EXPECT_LE(port.reads.load(), (end - opened) / NmeaReceiver::kRetryPause + 2);
    }
}

TEST(NmeaReceiver, ReceptionGoesOnAfterAFailedRead) {
    EventLog log;
    std::atomic<bool> first{true};
    FakeSource::Shared port;
    NmeaReceiver r(&log, first);
    port.answer = NmeaByteSource::Status::Failed;
    ASSERT_TRUE(r.Open(std::make_unique<FakeSource>(port)));
    ASSERT_TRUE(WaitUntil([&] { return port.reads >= 2; }));  // the drain's, then the loop's
    {
        std::lock_guard lock(port.mutex);
        port.answer = NmeaByteSource::Status::Data;
    }
    port.Push(kRmc1);
    EXPECT_TRUE(log.WaitFor(1));
}

TEST(NmeaReceiver, StopFromInsideTheHandler) {
    EventLog log;
    std::atomic<bool> first{true};
    FakeSource::Shared port;
    auto r = std::make_unique<NmeaReceiver>(&log, first);
    log.onEvent = [&] { r->Close(); };
    ASSERT_TRUE(r->Open(std::make_unique<FakeSource>(port)));
    ASSERT_TRUE(port.WaitUntilListening());
    port.Push(kRmc1 + kRmc2 + kRmc1);
    ASSERT_TRUE(log.WaitFor(1));
    r.reset();  // joins the worker, which ended after the handler
    EXPECT_EQ(log.Events().size(), 1u) << "no event after the stop";
    EXPECT_TRUE(port.destroyed);
}

TEST(NmeaReceiver, SatelliteTableReadWhileTheWorkerWrites) {
    EventLog log;
    std::atomic<bool> first{false};
    FakeSource::Shared port;
    NmeaReceiver r(&log, first);
    ASSERT_TRUE(r.Open(std::make_unique<FakeSource>(port)));
    ASSERT_TRUE(port.WaitUntilListening());
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            const int32_t n = r.GetNumSatellite();
            int16_t prn = 0, elevation = 0, azimuth = 0, signal = 0;
            for (int16_t i = 0; i < n; ++i)
                r.GetSatelliteData(i, &prn, &elevation, &azimuth, &signal);
            EXPECT_TRUE(n == 0 || n == 8);
        }
    });
    const std::string gsv =
        "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n"
        "$GPGSV,2,2,08,18,64,100,48,19,10,286,38,22,75,143,49,24,46,072,46*73\r\n"
        "$GPGSA,A,3,01,02,12,14,18,19,22,24,,,,,1.8,1.0,1.5*3C\r\n";
    for (int i = 0; i < 50; ++i) port.Push(gsv + kRmc1);
    EXPECT_TRUE(log.WaitFor(49));
    done = true;
    reader.join();
    r.Close();
    EXPECT_EQ(r.GetNumSatellite(), 8);
}

}  // namespace
