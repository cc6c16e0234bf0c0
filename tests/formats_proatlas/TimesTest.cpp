// Track times through the text and Pro Atlas track files: every time a point holds comes back
// to the second, in any zone of the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "tests/support/FormatFiles.h"
#include "tests/support/TrackTimes.h"

namespace {

std::vector<tracktimes::TimeCase> PointTimes() {
    std::vector<tracktimes::TimeCase> cases;
    // Cases whose pointHolds is false are left out, because the test below expects to read back
    // exactly the utc it put in.
    for (const tracktimes::TimeCase& c : tracktimes::Cases())
        if (c.pointHolds) cases.push_back(c);
    return cases;
}

class LineFormatTimes : public ::testing::TestWithParam<tracktimes::TimeCase> {};

TEST_P(LineFormatTimes, ComeBackToTheSecond) {
    formatfiles::TempDir dir;
    const std::string path = dir.Path("t.txt");
    for (int32_t zone : {-32400, 0, 18000}) {
        SCOPED_TRACE(zone);
        PlorixFile src = tracktimes::OnePoint(GetParam().utc);
        src.timeZone = zone;
        PlorixFile text, proAtlas;
        // Both readers get the writer's zone before they import, so the same zone is in force in
        // both directions.
        text.timeZone = proAtlas.timeZone = zone;
        ASSERT_EQ(src.ExportText(path.c_str(), 1, 1), 1);
        ASSERT_EQ(text.ImportText(path.c_str(), 1, 1), 1);
        // The path is reused, so the text file has to be imported before this export; in the other
        // order ImportText would meet Pro Atlas data.
        ASSERT_EQ(src.ExportProAtlas(path.c_str(), 1), 1);
        ASSERT_EQ(proAtlas.ImportProAtlas(path.c_str(), 1), 1);
        for (const PlorixFile* back : {&text, &proAtlas}) {
            // Checked first because the next line asks for point 0 of track 0.
            ASSERT_EQ(back->GetTrackDataCount(0), 1);
            EXPECT_EQ(back->GetTrackTime(0, 0), GetParam().utc);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, LineFormatTimes, ::testing::ValuesIn(PointTimes()),
                         tracktimes::Name);

}  // namespace
