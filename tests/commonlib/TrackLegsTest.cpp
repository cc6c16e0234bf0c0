#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"

namespace {

// The legs of a track as the test itself keeps them, point by point, and the answers a walk
// over the whole track gives.
struct Model {
    std::vector<short> legs;
    int legCount = 0;

    std::vector<int> PointsOf(int s) const {
        std::vector<int> points;
        for (size_t i = 0; i < legs.size(); ++i)
            if (legs[i] == s) points.push_back(static_cast<int>(i));
        return points;
    }
};

// Every look-up of the track agrees with the model: ranges, counts, moving parts, and the legs
// handed out in one pass with their points, as indexes and as runs of the stored points.
void ExpectAgrees(const PlorixFile& f, const Model& m, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(f.GetTrackDataCount(0), static_cast<int>(m.legs.size()));
    std::vector<int> numbers;
    for (int s = -1; s <= m.legCount + 2; ++s) {
        const std::vector<int> points =
            s >= 1 && s <= m.legCount ? m.PointsOf(s) : std::vector<int>{};
        int first = 7, last = 7;
        const int found = f.GetTrackSegmentRange(0, s, &first, &last);
        EXPECT_EQ(found, points.empty() ? 0 : 1) << "leg " << s;
        EXPECT_EQ(first, points.empty() ? -1 : points.front()) << "leg " << s;
        EXPECT_EQ(last, points.empty() ? -1 : points.back()) << "leg " << s;
        EXPECT_EQ(f.GetTrackSegmentDataCount(0, s), static_cast<int>(points.size())) << "leg " << s;
        int a = 7, b = 7;
        EXPECT_EQ(f.FindMovingRange(0, s, 10.0, &a, &b), found) << "leg " << s;
        if (found) {
            EXPECT_GE(a, first);
            EXPECT_LE(b, last);
        }
        if (!points.empty()) numbers.push_back(s);
    }
    const std::span<const TrackData> stored = f.GetTrackPoints(0);
    ASSERT_EQ(stored.size(), m.legs.size());
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].segment, m.legs[i]) << i;
    const TrackLegs legs = f.GetTrackLegs(0);
    ASSERT_EQ(legs.size(), numbers.size());
    for (size_t k = 0; k < legs.size(); ++k) {
        const TrackLeg& leg = legs[k];
        EXPECT_EQ(leg.number, numbers[k]);
        const std::vector<int> expected = m.PointsOf(leg.number);
        EXPECT_EQ(std::vector<int>(legs.Points(leg).begin(), legs.Points(leg).end()), expected)
            << "leg " << leg.number;
        EXPECT_EQ(legs.Points(leg).size(), expected.size());
        EXPECT_EQ(leg.count, static_cast<int>(expected.size()));
        EXPECT_EQ(leg.first, expected.front());
        EXPECT_EQ(leg.last, expected.back());
        // The run from the leg's first to its last point, in place.
        const std::span<const TrackData> run = legs.Stored(leg);
        EXPECT_EQ(run.data(), stored.data() + leg.first) << "leg " << leg.number;
        EXPECT_EQ(run.size(), static_cast<size_t>(expected.back() - expected.front() + 1));
        if (leg.Together()) {
            for (const TrackData& p : run) EXPECT_EQ(p.segment, leg.number);
        }
    }
}

TrackData PointOnLeg(short leg, int i) {
    TrackData p;
    p.segment = leg;
    p.lat = 35 + i * 0.001;
    p.lon = 139;
    p.time = i * 10;
    return p;
}

// Appending, renumbering single points (the way an editor or a download sets them), cutting the
// track short and refilling it, with legs that lie together and legs scattered among others,
// leg numbers outside the leg count, 0, negative and the highest 16-bit one.
TEST(TrackLegs, LookUpsFollowEveryChangeOfThePoints) {
    const short kLegs[] = {1, 1, 2, 3, 3, 3, 5, 0, -4, 2, 32767, 6};
    std::mt19937 random(19);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    PlorixFile f;
    f.AddTrack(1);
    Model m;
    m.legCount = 6;
    f.SetTrackSegmentCount(0, m.legCount);
    for (int step = 0; step < 400; ++step) {
        const int what = pick(10);
        const int n = static_cast<int>(m.legs.size());
        std::string when = "step " + std::to_string(step);
        if (what < 4 || n == 0) {
            const short leg = kLegs[pick(std::size(kLegs))];
            ASSERT_EQ(f.AddTrackData(0, PointOnLeg(leg, n)), 1);
            m.legs.push_back(leg);
            when += " append leg " + std::to_string(leg);
        } else if (what < 8) {
            const int i = pick(n);
            const short leg = kLegs[pick(std::size(kLegs))];
            ASSERT_EQ(f.SetTrackPosition(0, i, leg, 35, 139, 0), 1);
            m.legs[static_cast<size_t>(i)] = leg == 0 ? 1 : leg;  // leg 0 is stored as leg 1
            when += " point " + std::to_string(i) + " to leg " + std::to_string(leg);
        } else if (what == 8) {
            const int keep = pick(n + 1);
            ASSERT_EQ(f.TruncateTrackDataCount(0, keep), 1);
            m.legs.resize(static_cast<size_t>(keep));
            when += " keep " + std::to_string(keep);
        } else {
            const int count = 1 + pick(8);
            ASSERT_EQ(f.SetTrackDataCount(0, count), 1);
            m.legs.assign(static_cast<size_t>(count), 0);  // no point on a leg yet
            f.SetTrackSegmentCount(0, m.legCount);
            when += " refill " + std::to_string(count);
        }
        ExpectAgrees(f, m, when);
        if (HasFatalFailure()) return;
    }
    // A copy carries the same answers; joining and deleting legs keep them right.
    const PlorixFile copy(f);
    ExpectAgrees(copy, m, "copy");
}

TEST(TrackLegs, JoiningAndDeletingKeepTheLookUps) {
    PlorixFile f;
    f.AddTrack(1);
    const short legs[] = {1, 1, 2, 2, 2, 3, 4, 4};
    for (int i = 0; i < 8; ++i) f.AddTrackData(0, PointOnLeg(legs[i], i));
    f.SetTrackSegmentCount(0, 4);
    ASSERT_EQ(f.JoinTrackSegment(0, 1), 1);
    ExpectAgrees(f, {{1, 1, 1, 1, 1, 2, 3, 3}, 3}, "joined legs 1 and 2");
    ASSERT_EQ(f.DeleteTrackSegment(0, 2), 1);
    ExpectAgrees(f, {{1, 1, 1, 1, 1, 2, 2}, 2}, "deleted leg 2");
}

TEST(TrackLegs, ABadTrackHasNoLegs) {
    PlorixFile f;
    EXPECT_TRUE(f.GetTrackLegs(0).empty());
    EXPECT_TRUE(f.GetTrackLegs(-1).empty());
    f.AddTrack(1);
    EXPECT_TRUE(f.GetTrackLegs(0).empty());
    EXPECT_TRUE(f.GetTrackPoints(0).empty());
    EXPECT_TRUE(f.GetTrackPoints(1).empty());
    // A leg the track does not hold has no run of points.
    f.AddTrackData(0, PointOnLeg(1, 0));
    f.SetTrackSegmentCount(0, 1);
    const TrackLegs legs = f.GetTrackLegs(0);
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs.Stored(legs[0]).size(), 1u);
    EXPECT_TRUE(legs.Stored({1, 0, 1, 2}).empty());
    EXPECT_TRUE(legs.Stored({1, -1, 0, 2}).empty());
    EXPECT_TRUE(TrackLegs().Stored(legs[0]).empty());
}

// A track whose legs lie interleaved (points of legs 2 and 1 alternating) exports each point
// once, leg after leg, in the order the points lie within a leg.
TEST(TrackLegs, ScatteredLegsExportEachPointOnce) {
    PlorixFile f;
    f.AddTrack(1);
    const short legs[] = {2, 1, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i) f.AddTrackData(0, PointOnLeg(legs[i], i));
    f.SetTrackSegmentCount(0, 2);  // leg 3 lies outside the leg count: not written
    const std::string path = ::testing::TempDir() + "scattered-" + std::to_string(getpid());
    ASSERT_EQ(f.ExportText(path.c_str(), 1, 0), 1);
    std::ifstream in(path);
    std::vector<std::string> order;  // latitude and leg of each line
    for (std::string line; std::getline(in, line);) {
        std::stringstream fields(line);
        std::string lat, lon, alt, leg;
        std::getline(fields, lat, ',');
        std::getline(fields, lon, ',');
        std::getline(fields, alt, ',');
        std::getline(fields, leg, ',');
        order.push_back(lat.substr(lat.find_first_not_of(' ')) + "/" + leg);
    }
    std::remove(path.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"35.001000/1", "35.003000/1", "35.005000/1",
                                               "35.000000/2", "35.002000/2"}));
}

}  // namespace
