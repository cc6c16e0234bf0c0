// The frame's parts that need no window: the replay order, the live-position hand-off, the
// preference answer and the time-zone offset.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/PreferenceGlue.h"
#include "app/frame/NmeaFanOut.h"
#include "app/frame/Replay.h"
#include "app/frame/TimeZoneRefresh.h"
#include "app/settings/VXTOption.h"
#include "tests/platform_com/TempConfig.h"

namespace {

// Windows with `points` points each, recording which point each was asked for.
struct ReplayWindows {
    // `points` stands before `asked` because members are initialised in declaration order: the
    // constructor moves `p` away and then sizes `asked` from the member. With the two swapped,
    // `asked` would be sized from a vector not yet built.
    std::vector<int> points;
    std::vector<std::vector<int>> asked;
    explicit ReplayWindows(std::vector<int> p) : points(std::move(p)), asked(points.size()) {}
    bool Tick(int& index) {
        // The callback logs each request before answering it, so a request past a window's end
        // shows up in `asked` too.
        return ReplayTick(int(points.size()), index, [&](int w, int n) {
            asked[w].push_back(n);
            return n < points[w];
        });
    }
};

}  // namespace

TEST(Replay, TwoWindowsShareTheIndexInTurn) {
    ReplayWindows windows({6, 6});
    int index = 0;
    EXPECT_TRUE(windows.Tick(index));
    EXPECT_TRUE(windows.Tick(index));
    EXPECT_TRUE(windows.Tick(index));
    // A tick uses up one index per window, so three ticks of two windows hand out 0 to 5: the even
    // numbers to window 0, the odd ones to window 1.
    EXPECT_EQ(windows.asked[0], (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(windows.asked[1], (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(windows.Tick(index));  // 6 and 7: nothing left anywhere
}

TEST(Replay, RunsWhileAnyWindowHasPointsAndStopsWithoutWindows) {
    ReplayWindows windows({1, 20});
    int index = 0;
    EXPECT_TRUE(windows.Tick(index));
    EXPECT_TRUE(windows.Tick(index));  // the first window is done, the second is not
    // With one point, the first window answers yes to 0 and no to 2. The second window's yes to 3
    // is enough to keep the tick true.
    EXPECT_EQ(windows.asked[0], (std::vector<int>{0, 2}));
    ReplayWindows none({});
    int start = 4;
    EXPECT_FALSE(none.Tick(start));
    EXPECT_EQ(start, 4);
}

TEST(NmeaFanOut, ShowsOnlyTheNewestValidFix) {
    std::vector<NmeaFix> shown;
    NmeaFanOut fanOut([&](const NmeaFix& f) { shown.push_back(f); });
    std::thread nmea([&] {
        for (int i = 1; i <= 50; ++i) fanOut.Post(1, NmeaFix{35.0 + i * 0.001, 139.0, 10.0, 90});
        fanOut.Post(0, NmeaFix{1.0, 2.0, 3.0, 4});  // no fix: dropped
    });
    // Joining before the events are processed puts every Post ahead of the first delivery, which
    // makes the counts below exact.
    nmea.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0].latitude, 35.05);
    EXPECT_EQ(shown[0].heading, 90);
    // Of 50 valid fixes the last, 35.0 + 50 * 0.001 = 35.05, is shown and 49 are skipped. The
    // dropped post without a fix does not count.
    EXPECT_EQ(fanOut.Skipped(), 49);
    // Posted after the first was shown: shown again.
    fanOut.Post(2, NmeaFix{36.0, 140.0, 0.0, 0});
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_DOUBLE_EQ(shown[1].latitude, 36.0);
}

TEST(NmeaFanOut, ClosedShowsNothingEvenWhatWasPosted) {
    int shown = 0;
    NmeaFanOut fanOut([&](const NmeaFix&) { ++shown; });
    fanOut.Post(1, NmeaFix{35.0, 139.0, 0.0, 0});
    fanOut.Close();
    fanOut.Post(1, NmeaFix{35.0, 139.0, 0.0, 0});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 0);
    fanOut.Reopen();
    fanOut.Post(1, NmeaFix{35.0, 139.0, 0.0, 0});
    QCoreApplication::processEvents();
    // The count is 1, not 3: neither the fix waiting at Close nor the one posted while closed
    // comes back after Reopen.
    EXPECT_EQ(shown, 1);
}

TEST(PreferenceAnswer, TakesWholeWidthsAndListedPortsOnOK) {
    struct Case {
        const char* track;
        const char* route;
        int port;
        int wantTrack, wantRoute, wantPort;
    };
    const Case cases[] = {
        {"3", "5", 4, 3, 5, 4},
        {" 7 ", "2", 0, 7, 2, 0},     // blanks around a number are fine; 0 is USB
        {"abc", "4.5", -1, 1, 2, 1},  // not whole numbers, no selection: all kept
        {"0", "-3", 9, 1, 2, 1},      // no pen narrower than one pixel; no COM9
        {"", "12x", 8, 1, 2, 8},
    };
    for (const Case& c : cases) {
        TempConfig config;  // the settings' own defaults every time
        VXTOption option;   // widths 1 and 2, COM1
        PreferenceAnswer answer;
        answer.result = 1;
        answer.trackPenWidth = c.track;
        answer.routePenWidth = c.route;
        answer.commPortIndex = c.port;
        // True reports that OK was pressed, not that the fields were usable: the third row keeps
        // every setting and still returns true.
        EXPECT_TRUE(ApplyPreferenceAnswer(answer, option));
        EXPECT_EQ(option.PenWidth, c.wantTrack) << c.track;
        EXPECT_EQ(option.RoutePenWidth, c.wantRoute) << c.route;
        EXPECT_EQ(option.CommPort, c.wantPort) << c.port;
    }
    TempConfig config;
    VXTOption option;
    PreferenceAnswer cancel{2, "9", "9", 3};
    EXPECT_FALSE(ApplyPreferenceAnswer(cancel, option));
    EXPECT_EQ(option.PenWidth, 1);
    EXPECT_EQ(option.CommPort, 1);
}

TEST(RefreshTimeZone, StandardOffsetWithoutDaylightSaving) {
    std::optional<std::string> old;
    // The text is copied because the setenv calls below may invalidate the pointer getenv
    // returned.
    if (const char* tz = std::getenv("TZ")) old = tz;
    struct Case {
        const char* tz;
        int bias;
        bool daylight;
    };
    // The bias is in seconds and negative east of UTC: Tokyo, nine hours ahead, gives -9 * 3600 =
    // -32400.
    const Case cases[] = {
        {"Asia/Tokyo", -32400, false},
        {"America/New_York", 18000, true},  // EST, in July as in January
        {"Asia/Kolkata", -19800, false},
        {"UTC", 0, false},
        {"Australia/Sydney", -36000, true},
    };
    for (const Case& c : cases) {
        ::setenv("TZ", c.tz, 1);
        const TimeZoneInfo info = RefreshTimeZone();
        EXPECT_EQ(info.bias, c.bias) << c.tz;
        EXPECT_EQ(info.daylight, c.daylight) << c.tz;
        // The refresh also sets a process-wide default, which a newly constructed PlorixFile takes
        // over.
        EXPECT_EQ(PlorixFile::DefaultTimeZone(), c.bias) << c.tz;
        EXPECT_EQ(PlorixFile().timeZone, c.bias) << c.tz;
    }
    if (old)
        ::setenv("TZ", old->c_str(), 1);
    else
        ::unsetenv("TZ");
    // With TZ restored, a second refresh brings that default back in line, so later tests do not
    // inherit Sydney's offset.
    RefreshTimeZone();
}
