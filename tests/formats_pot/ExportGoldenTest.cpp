// Every export compared byte for byte with a file written by hand from the column layouts.
#include <gtest/gtest.h>

#include "PotPcx5Fixture.h"
#include "formats/Pcx5.h"

using namespace potfixture;

namespace {

// The Tokyo datum as the control gives it.
constexpr double kDA = 739.845, kDF = 0.00001003748, kDX = -128, kDY = 481, kDZ = 664;

struct GoldenCase {
    const char* golden;
    int kind;
    void (*fill)(PlorixFile&);
};

class PotExport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PotExport, MatchesGolden) {
    TempDir dir;
    PlorixFile f;
    GetParam().fill(f);
    const std::string path = dir.File("out.pot");
    ASSERT_EQ(
        f.ExportPot(path.c_str(), GetParam().kind, "Tokyo", "Bessel_1841", kDA, kDF, kDX, kDY, kDZ),
        1);
    EXPECT_EQ(ReadFile(path), Golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PotExport,
                         ::testing::Values(GoldenCase{"tracks.pot", 1, AddTracks},
                                           GoldenCase{"waypoints.pot", 2, AddPotWaypoints},
                                           GoldenCase{"routes.pot", 3, AddPotRoutes}));

class Pcx5Export : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Pcx5Export, MatchesGolden) {
    TempDir dir;
    PlorixFile f;
    GetParam().fill(f);
    const std::string path = dir.File("out.pcx");
    ASSERT_EQ(
        f.ExportPcx5(path.c_str(), GetParam().kind, 116, "Tokyo", "Tokyo", kDA, kDF, kDX, kDY, kDZ),
        1);
    EXPECT_EQ(ReadFile(path), Golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pcx5Export,
                         ::testing::Values(GoldenCase{"tracks.trk", 1, AddTracks},
                                           GoldenCase{"waypoints.wpt", 2, AddPcx5Waypoints},
                                           GoldenCase{"routes.rte", 3, AddPcx5Routes}));

TEST(Export, OtherKindWritesTheHeadAlone) {
    TempDir dir;
    PlorixFile f;
    AddTracks(f);
    const std::string pot = dir.File("x.pot"), pcx = dir.File("x.trk");
    EXPECT_EQ(f.ExportPot(pot.c_str(), 7, "Tokyo", "Bessel_1841", kDA, kDF, kDX, kDY, kDZ), 1);
    EXPECT_EQ(ReadFile(pot), "Dat=Tokyo/Bessel_1841/739.845/0.00001003748/-128/481/664\r\n");
    EXPECT_EQ(f.ExportPcx5(pcx.c_str(), 0, 116, "Tokyo", "Tokyo", kDA, kDF, kDX, kDY, kDZ), 1);
    const std::string trk = Golden("tracks.trk");
    EXPECT_EQ(ReadFile(pcx), trk.substr(0, trk.find("\r\n\r\nH  LATITUDE") + 2));
}

TEST(Export, UnwritableTargetAnswersZeroAndKeepsNothingHalfWritten) {
    TempDir dir;
    PlorixFile f;
    AddTracks(f);
    const std::string missing = dir.File("no/such/folder.pot");
    EXPECT_EQ(f.ExportPot(missing.c_str(), 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.ExportPcx5(missing.c_str(), 1, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.ExportPot(nullptr, 1, "", "", 0, 0, 0, 0, 0), 0);
}

TEST(Pcx5, RoutesPastTheHundredthRefuseTheExportAndKeepTheOldFile) {
    TempDir dir;
    PlorixFile f;
    for (int r = 0; r < 100; ++r) {
        f.AddRoute();
        f.InsertRouteWaypoint(r, 99999, "W", "", 1, 2, 0, 0, 0, 0);
    }
    const std::string path = dir.File("many.rte");
    ASSERT_EQ(f.ExportPcx5(path.c_str(), 3, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 1);
    const std::string hundred = ReadFile(path);
    EXPECT_NE(hundred.find("\r\nR  99  "), std::string::npos);
    size_t waypoints = 0;
    for (size_t at = hundred.find("\r\nW  "); at != std::string::npos;
         at = hundred.find("\r\nW  ", at + 1))
        ++waypoints;
    EXPECT_EQ(waypoints, 100u);

    f.AddRoute();
    f.InsertRouteWaypoint(100, 99999, "W", "", 1, 2, 0, 0, 0, 0);
    EXPECT_EQ(f.ExportPcx5(path.c_str(), 3, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ReadFile(path), hundred);
    // Tracks and waypoints of the same data still go out.
    EXPECT_EQ(f.ExportPcx5(dir.File("w.wpt").c_str(), 2, 120, "WGS-84", "WGS-84", 0, 0, 0, 0, 0),
              1);
}

TEST(Pcx5, FormattersLeaveNothingWhenTheBufferIsTooSmall) {
    PCX5 pcx5;
    char small[20] = "untouched";
    pcx5.FormatTrackPoint(35.5, -139.25, 123.5, 1221278706, small, sizeof small);
    EXPECT_STREQ(small, "");
    char big[80];
    pcx5.FormatTrackPoint(35.5, -139.25, 123.5, 1221278706, big, sizeof big);
    EXPECT_STREQ(big, "T  +35.5000000 -139.2500000 13-SEP-08 04:05:06 00124");
    char route[200] = "untouched";
    pcx5.FormatRouteHeader(100, "R", route, sizeof route);
    EXPECT_STREQ(route, "");
}

}  // namespace
