// Appends when memory runs out, and the cost of long appends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "control/store/ZubData.h"
#include "platform/MessageBox.h"

namespace {

// Collects the message boxes raised during its lifetime. The handler holds this, so the object
// must stay where it was built. seen is declared before capture_ and is therefore destroyed after
// it, so it outlives the handler object.
class Boxes {
  public:
    Boxes() : capture_([this](const msgbox::Message& m) { seen.push_back(m); }) {}
    std::vector<msgbox::Message> seen;

  private:
    msgbox::ScopedHandler capture_;
};

// Appends until the level is full, so that the next append must allocate.
template <class Add>
void FillToCapacity(size_t size, size_t capacity, Add add) {
    // Appending below capacity never reallocates a vector, so the capacity passed in stays valid
    // throughout the loop. A level that is already full, say size 1 and capacity 1, gets no
    // appends.
    for (size_t n = size; n < capacity; ++n) ASSERT_TRUE(add());
}

TEST(StoreMemory, FailedAppendLeavesTheStoreAndAnswersFalse) {
    ZubData data(nullptr);
    ASSERT_TRUE(data.AddTrack("t"));
    ASSERT_TRUE(data.AddTrackSegment(0));
    ASSERT_TRUE(data.AddTrackData(0, 0, 35, 139, 1, 1));
    ASSERT_TRUE(data.AddRoute("r"));
    ASSERT_TRUE(data.AddWaypoint("w", "", 35, 139, 1, 0, 0, 0));

    // Size and capacity are functions rather than values or references, because the cases share
    // one data object and an earlier append can move the vectors that later cases look at.
    struct Case {
        const char* caption;
        std::function<bool()> add;
        std::function<size_t()> size;
        std::function<size_t()> capacity;
    };
    // The caption is also the expected message box caption, so it must match the method's text
    // exactly. Each case works on the store as the cases before it left it.
    const Case cases[] = {
        {"ZubData::AddTrack", [&] { return data.AddTrack("more"); },
         [&] { return data.tracks.size(); }, [&] { return data.tracks.capacity(); }},
        {"ZubData::AddTrackSegment", [&] { return data.AddTrackSegment(0); },
         [&] { return data.tracks[0].segments.size(); },
         [&] { return data.tracks[0].segments.capacity(); }},
        {"ZubData::AddTrackData", [&] { return data.AddTrackData(0, 0, 36, 140, 2, 2); },
         [&] { return data.tracks[0].segments[0].points.size(); },
         [&] { return data.tracks[0].segments[0].points.capacity(); }},
        {"ZubData::AddWaypoint", [&] { return data.AddWaypoint("w2", "c", 1, 2, 3, 4, 5, 6); },
         [&] { return data.waypoints.size(); }, [&] { return data.waypoints.capacity(); }},
        {"ZubData::AddRoute", [&] { return data.AddRoute("r2"); },
         [&] { return data.routes.size(); }, [&] { return data.routes.capacity(); }},
        {"ZubData::AddRouteWaypoint",
         [&] { return data.AddRouteWaypoint(0, "w", "", 1, 2, 3, 4, 5, 6); },
         [&] { return data.routes[0].waypoints.size(); },
         [&] { return data.routes[0].waypoints.capacity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // With spare capacity the append might not allocate at all, and the probe would have
        // nothing to fail.
        FillToCapacity(c.size(), c.capacity(), c.add);
        const size_t before = c.size();
        // Track 0's point count is watched in every case, so a failed append at another level that
        // damages the points is noticed too.
        const int32_t tracksBefore = data.GetTrackDataCount(0);
        Boxes boxes;
        {
            // Only the first allocation fails. Later ones in the same call, such as those for
            // recording the message box, succeed, and the inner block ends the probe before the
            // checks run.
            AllocationProbe failFirst(0);
            EXPECT_FALSE(c.add());
        }
        EXPECT_EQ(c.size(), before);
        EXPECT_EQ(data.GetTrackDataCount(0), tracksBefore);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, "Memory allocation");
        EXPECT_EQ(boxes.seen[0].caption, c.caption);
        EXPECT_EQ(boxes.seen[0].icon, msgbox::Icon::Stop);
        // Memory is back: the same append succeeds.
        EXPECT_TRUE(c.add());
        // Exactly one more than before: the failed attempt left no half-added element behind.
        EXPECT_EQ(c.size(), before + 1);
    }
    // What was there before the failures is intact.
    EXPECT_STREQ(data.GetTrackName(0), "t");
    EXPECT_EQ(data.GetTrackGarminTime(0, 0, 0), 1u);
    EXPECT_STREQ(data.GetWaypointID(0), "w");
    EXPECT_STREQ(data.GetRouteName(0), "r");
}

TEST(StoreMemory, LongSegmentGrowsAmortised) {
    ZubData data(nullptr);
    ASSERT_TRUE(data.AddTrack("long"));
    ASSERT_TRUE(data.AddTrackSegment(0));
    // Started after the track and segment exist, so their allocations are not counted.
    AllocationProbe probe;
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(data.AddTrackData(0, 0, 35 + i * 1e-5, 139, 10, static_cast<uint32_t>(i)));
    // Geometric growth: a handful of reallocations, not one per point.
    EXPECT_LT(probe.count(), 40);
    EXPECT_EQ(data.GetTrackDataCount(0), 10000);
    EXPECT_EQ(data.GetTrackGarminTime(0, 0, 9999), 9999u);
}

TEST(StoreMemory, DataObjectWithoutMemoryForTheDatum) {
    Boxes boxes;
    // Declared outside the block so that the object outlives the probe, and the checks below can
    // allocate normally.
    std::unique_ptr<ZubData> data;
    {
        // The object itself is the first allocation; the datum the second.
        AllocationProbe failSecond(1);
        // Allocation 0 is the object and succeeds; allocation 1 throws inside the constructor,
        // which has to catch it, report it and go on with a null datum. If the exception escaped,
        // make_unique would release the object and data would stay empty.
        data = std::make_unique<ZubData>(nullptr);
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Can't create MapDatum object");
    EXPECT_EQ(boxes.seen[0].caption, "ERROR");
    EXPECT_EQ(data->datum, nullptr);
    // Every datum-dependent operation takes its no-datum path.
    EXPECT_EQ(data->GetDatumCount(), 0);
    EXPECT_EQ(data->GetSelectedDatumNumber(), -1);
    ASSERT_TRUE(data->AddWaypoint("w", "", 35, 139, 5, 0, 0, 0));
    double p[3];
    ASSERT_TRUE(data->GetWaypointPosition(0, p[0], p[1], p[2]));
    // The position comes back exactly as given, since without a datum it is converted neither when
    // stored nor when read.
    EXPECT_EQ(p[0], 35.0);
    EXPECT_EQ(p[1], 139.0);
}

}  // namespace
