// Every importer builds its track through one builder that checks each append: when memory
// runs out (a new track, or the points of a large one), the import answers 0 and the data is
// as it was, with no point landing in a track that was there before.
#include <gtest/gtest.h>

#include <string>

#include "CommonLib/PlorixFile.h"
#include "FailingAllocations.h"
#include "formats/FormatTable.h"
#include "formats/ImportKit.h"
#include "tests/support/FormatFiles.h"

namespace {

constexpr size_t kLimit = 1 << 20;

// A walk of n points in one leg, one a second from 2009.
PlorixFile Walk(int n) {
    PlorixFile d;
    d.AddTrack(1);
    d.SetTrackDataCount(0, n);
    for (int i = 0; i < n; ++i) {
        d.SetTrackPosition(0, i, 1, 35 + i * 1e-5, 139 + i * 1e-5, 10);
        d.SetTrackGarminTime(0, i, 600000000 + i);
    }
    return d;
}

// Data that already holds `tracks` tracks, the last one of two points.
PlorixFile Held(int tracks) {
    PlorixFile d;
    d.SetTrackCount(tracks);
    d.SetTrackDataCount(tracks - 1, 2);
    d.SetTrackPosition(tracks - 1, 1, 1, 1, 2, 3);
    return d;
}

std::vector<const formats::Format*> TrackImports() {
    std::vector<const formats::Format*> list;
    for (const formats::Format* f : formats::ImportFormats())
        if (f->Reads(formats::kTrack)) list.push_back(f);
    return list;
}

class TrackImportUnderFailure : public ::testing::TestWithParam<const formats::Format*> {
  protected:
    // A file of one track of that many points (a MapServer export cuts long legs into tracks
    // of 1500 points, so its one line statement is written here).
    std::string Written(int points) {
        const std::string path = dir_.Path("walk");
        if (GetParam()->name == "MapServer script") {
            std::string script = "line pos=\"";
            for (int i = 0; i < points; ++i) script += "35.5,139.25,";
            formatfiles::WriteFile(path, script + "\" str=\"W\";");
            return path;
        }
        PlorixFile walk = Walk(points);
        formats::ExportOptions options;
        options.competitionId = "walk";
        EXPECT_EQ(GetParam()->exportFile(walk, path.c_str(), formats::kTrack, options), 1);
        return path;
    }
    // Imports with failing allocations; the data must be as it was.
    void ExpectUnchanged(PlorixFile& d, const std::string& path) {
        const int tracks = d.trackCount;
        const int last = d.GetTrackDataCount(tracks - 1);
        int result = -1;
        {
            FailingAllocations failing(kLimit);
            result = GetParam()->import(d, path.c_str(), formats::kTrack, {});
        }
        // MapServer imports answer 0 in every case.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(d.trackCount, tracks);
        EXPECT_EQ(d.GetTrackDataCount(tracks - 1), last);
        double lat = 0;
        d.GetTrackPosition(tracks - 1, 1, &lat, nullptr, nullptr);
        EXPECT_EQ(lat, 1);
    }
    formatfiles::TempDir dir_;
};

TEST_P(TrackImportUnderFailure, NewTrackThatCannotBeAddedTakesNoPoint) {
    const std::string path = Written(3);
    // So many tracks that one more needs a new block past the limit.
    PlorixFile d = Held(static_cast<int>(kLimit / sizeof(TrackHeader)) + 1);
    ExpectUnchanged(d, path);
}

TEST_P(TrackImportUnderFailure, PointsThatCannotBeStoredTakeTheirTrackAway) {
    const std::string path = Written(static_cast<int>(kLimit / sizeof(TrackData)) + 10);
    PlorixFile d = Held(1);
    ExpectUnchanged(d, path);
    // With memory enough the same file imports whole.
    PlorixFile again = Held(1);
    GetParam()->import(again, path.c_str(), formats::kTrack, {});
    EXPECT_EQ(again.trackCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, TrackImportUnderFailure, ::testing::ValuesIn(TrackImports()),
                         [](const ::testing::TestParamInfo<const formats::Format*>& info) {
                             std::string name(info.param->name);
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(TrackBuilder, LegsByRule) {
    PlorixFile d;
    {
        importkit::TrackBuilder pot(d, "POT", importkit::LegRule::NextOnChange);
        for (int64_t key : {-99999, -99999, 7, 3, 3, 9}) ASSERT_TRUE(pot.Add(1, 2, 3, key, 0));
        ASSERT_TRUE(pot.Finish());
    }
    {
        importkit::TrackBuilder text(d, "TEXT", importkit::LegRule::KeepRising);
        for (int64_t key : {2, 2, 5, 3, 40000}) ASSERT_TRUE(text.Add(1, 2, 3, key, 0));
        ASSERT_TRUE(text.Finish());
    }
    const std::vector<std::vector<short>> legs = {{1, 1, 2, 3, 3, 4}, {2, 2, 5, 6, 7}};
    for (int t = 0; t < 2; ++t) {
        std::vector<short> got;
        for (int i = 0; i < d.GetTrackDataCount(t); ++i) {
            int first = -1, last = -1;
            for (int s = 1; s <= d.GetTrackSegmentCount(t); ++s)
                if (d.GetTrackSegmentRange(t, s, &first, &last) && first <= i && i <= last)
                    got.push_back(static_cast<short>(s));
        }
        EXPECT_EQ(got, legs[static_cast<size_t>(t)]) << t;
        EXPECT_EQ(d.GetTrackSegmentCount(t), legs[static_cast<size_t>(t)].back());
    }
    // A track that got no point is removed again, unless it is to stay.
    { importkit::TrackBuilder empty(d, "EMPTY", importkit::LegRule::KeepRising); }
    EXPECT_EQ(d.trackCount, 2);
    {
        importkit::TrackBuilder kept(d, "KEPT", importkit::LegRule::KeepRising,
                                     importkit::TrackBuilder::IfEmpty::Keep);
    }
    ASSERT_EQ(d.trackCount, 3);
    EXPECT_EQ(d.GetTrackSegmentCount(2), 1);
}

}  // namespace
