#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"

namespace {

constexpr double kArcSecond = 1.0 / 3600;

struct Course {
    const char* what;
    double lat1, lon1, lat2, lon2;
    double direction;  // degrees, to 1e-6
};

TEST(Direction, FollowsTheCompassAndCrossesTheAntimeridianTheShortWay) {
    const Course cases[] = {
        {"north along a meridian", 35, 139, 36, 139, 0},
        {"south along a meridian", 36, 139, 35, 139, 180},
        {"east along a parallel", 35, 139, 35, 140, 90},
        {"west along a parallel", 35, 140, 35, 139, 270},
        {"identical points", 35, 139, 35, 139, 180},
        {"east across the antimeridian", 35, 179.9, 35.1, -179.9, 58.527653276},
        {"west across the antimeridian", 35.1, -179.9, 35, 179.9, 238.642511611},
        {"north-east", 0, 0, 1, 1, 44.995636455},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PlorixFile::CalcDirection(c.lat1, c.lon1, c.lat2, c.lon2), c.direction, 1e-6);
    }
}

TEST(Distance, IsSphericalWithAThousandthArcSecondThreshold) {
    // Half a thousandth of an arc-second in both coordinates counts as the same point.
    EXPECT_EQ(PlorixFile::CalcGreatCircleDistance(35, 139, 35 + 0.0005 * kArcSecond,
                                                  139 + 0.0005 * kArcSecond, 0),
              0);
    // Five thousandths of an arc-second in latitude: the arc on the sphere (0.155 m); the
    // cosine formula rounds by a few centimetres at such distances.
    const double rad = 0.005 * kArcSecond * 3.14159265359 / 180;
    EXPECT_NEAR(PlorixFile::CalcGreatCircleDistance(35, 139, 35 + 0.005 * kArcSecond, 139, 0),
                rad * 6378137, 0.05);
    // dA shrinks the sphere; two very close points never give NaN.
    EXPECT_NEAR(PlorixFile::CalcGreatCircleDistance(0, 0, 1, 0, 739.845),
                (6378137 - 739.845) * 3.14159265359 / 180, 1e-6);
    for (double d = 1e-7; d < 1e-5; d *= 1.7)
        EXPECT_TRUE(
            std::isfinite(PlorixFile::CalcGreatCircleDistance(35, 139, 35 + d, 139 + d, 0)));
    // Antipodes: the clamped cosine gives half the circumference.
    EXPECT_NEAR(PlorixFile::CalcGreatCircleDistance(0, 0, 0, 180, 0), 6378137 * 3.14159265359,
                1e-3);
    // Numbers that are not numbers give 0, not NaN.
    EXPECT_EQ(PlorixFile::CalcGreatCircleDistance(NAN, 0, 1, 1, 0), 0);
    EXPECT_EQ(PlorixFile::CalcDirection(NAN, 0, 1, 1), 0);
}

// GeodSolve on a sphere of the WGS 84 semi-major axis (flattening 0) is an independent peer for
// both the distance and the initial course.
TEST(Geometry, AgreesWithGeodSolveOnTheSphere) {
    struct Pair {
        double lat1, lon1, lat2, lon2;
    };
    const Pair pairs[] = {{35, 139, 35.5, 139.5},     {35, 179.9, 35.1, -179.9},
                          {-33.9, 151.2, 51.5, -0.1}, {10, -20, -30, 40},
                          {60, 10, 60.001, 10.002},   {0, 0, 45, 90}};
    std::string input;
    for (const Pair& p : pairs)
        input += numtext::Format("%.9f %.9f %.9f %.9f\n", p.lat1, p.lon1, p.lat2, p.lon2);
    char inPath[] = "/tmp/plorix-geod-XXXXXX";
    int fd = mkstemp(inPath);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    std::string cmd = std::string("GeodSolve -e 6378137 0 -i -p 9 < ") + inPath;
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr) << "GeodSolve (geographiclib-tools) is needed";
    char line[256];
    size_t k = 0;
    while (fgets(line, sizeof line, out) && k < std::size(pairs)) {
        double azi1 = 0, azi2 = 0, s12 = 0;
        ASSERT_EQ(sscanf(line, "%lf %lf %lf", &azi1, &azi2, &s12), 3) << line;
        const Pair& p = pairs[k++];
        if (azi1 < 0) azi1 += 360;
        EXPECT_NEAR(PlorixFile::CalcGreatCircleDistance(p.lat1, p.lon1, p.lat2, p.lon2, 0), s12,
                    s12 * 1e-9 + 1e-3);  // the cosine formula's rounding near 1
        EXPECT_NEAR(PlorixFile::CalcDirection(p.lat1, p.lon1, p.lat2, p.lon2), azi1, 1e-6);
    }
    EXPECT_EQ(pclose(out), 0);
    unlink(inPath);
    EXPECT_EQ(k, std::size(pairs));
}

TEST(Time, CalendarFieldsWithoutZoneShift) {
    struct Case {
        int64_t t;
        short y, mo, d, h, mi, s;
    };
    const Case cases[] = {{0, 1970, 1, 1, 0, 0, 0},
                          {631065600, 1989, 12, 31, 0, 0, 0},
                          {951782400, 2000, 2, 29, 0, 0, 0},
                          {-1, 1969, 12, 31, 23, 59, 59},
                          {2147483647, 2038, 1, 19, 3, 14, 7},
                          // Past 32 bits: a point's time runs to 2058.
                          {2147483648, 2038, 1, 19, 3, 14, 8},
                          {2214129600, 2040, 2, 29, 12, 0, 0},
                          {int64_t{INT32_MAX} + 631065600, 2058, 1, 18, 3, 14, 7},
                          {3155760000, 2070, 1, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        short y, mo, d, h, mi, s;
        PlorixFile::TimeToSystemTime(c.t, &y, &mo, &d, &h, &mi, &s);
        EXPECT_EQ((std::vector<short>{y, mo, d, h, mi, s}),
                  (std::vector<short>{c.y, c.mo, c.d, c.h, c.mi, c.s}))
            << c.t;
    }
}

TEST(Time, LocalCalendarTimeAddsTheStandardBias) {
    SYSTEMTIME st;
    st.wYear = 2003;
    st.wMonth = 4;
    st.wDay = 5;
    st.wHour = 12;
    st.wMinute = 34;
    st.wSecond = 56;
    st.wMilliseconds = 999;  // dropped
    const char* old = getenv("TZ");
    std::string saved = old ? old : "";
    // Japan: no daylight saving; Berlin: the standard offset even on a summer date.
    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(PlorixFile::SystemTimeToTime(&st), 1049546096 - 32400);
    setenv("TZ", "Europe/Berlin", 1);
    st.wMonth = 7;
    EXPECT_EQ(PlorixFile::SystemTimeToTime(&st), 1057408496 - 3600);
    // Past 2038 the seconds do not wrap (2214086400 is 2040-02-29 00:00:00 UTC).
    st.wYear = 2040;
    st.wMonth = 2;
    st.wDay = 29;
    EXPECT_EQ(PlorixFile::SystemTimeToTime(&st),
              int64_t{2214086400} + 12 * 3600 + 34 * 60 + 56 - 3600);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
