/*
 * Checks the conversion between latitude/longitude and UTM by fixed expectations, round trips and
 * refusals, and then measures it against the proj and invproj tools. In the comparison, points go
 * into a file that the tool reads as standard input, and the printed pairs are matched with the
 * points by index. Easting and northing from our own forward step feed both inverses, so these
 * start from the same numbers. Tests build their own UtmEllipsoid, except the one that changes the
 * ellipsoid selected for the free functions and sets it back at its end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileOutput.h"
#include "CommonLib/NumberText.h"
#include "formats/Utm.h"
#include "formats/vxstring.h"

// POSIX leaves this declaration to the program. The spawned tools get the same environment as the
// test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kWgs84F = 0.0033528106710763545;
// The Tokyo datum's Bessel 1841 ellipsoid as PROJ's +ellps=bessel gives it.
constexpr double kBesselDA = 6378137 - 6377397.155;
// Both differences are WGS 84 minus Bessel, the form UtmEllipsoid takes. The positive values,
// 739.845 m and about 0.00001004, thus describe a smaller and less flattened ellipsoid.
const double kBesselDF = kWgs84F - 1 / 299.1528128;

struct Utm {
    short zone = 0;
    char16_t band = 0;
    double northing = 0;
    double easting = 0;
};

// Uses EXPECT because ASSERT works only in functions returning void. After a refusal the caller
// goes on with whatever LatLonToUTM left in `u`.
Utm Forward(const UtmEllipsoid& el, double lat, double lon) {
    Utm u;
    EXPECT_TRUE(el.LatLonToUTM(lat, lon, u.zone, u.band, u.northing, u.easting))
        << lat << " " << lon;
    return u;
}

TEST(Utm, ZonesAndBands) {
    // The arguments are differences from WGS 84, so two zeros mean WGS 84 itself.
    const UtmEllipsoid wgs84(0, 0);
    struct Case {
        double lat, lon;
        short zone;
        char16_t band;
    };
    // A latitude on a band edge belongs to the band farther from the equator: 72 gives X, -8 gives
    // L, -72 gives C; the equator itself gives N. The end bands X and C also take what lies beyond
    // them, such as 84.5 and -89. Zones follow floor((lon + 180) / 6) + 1 once the longitude is
    // wrapped into -180 to 180, with 180 itself becoming -180: -181 becomes 179 and gives 60,
    // while -174 starts zone 2.
    const Case cases[] = {
        {35, 135, 53, u'S'},
        {35, 137, 53, u'S'},
        {43, 141.35, 54, u'T'},
        {-33.9, 151.2, 56, u'H'},
        {0, 0, 31, u'N'},
        {7.99, 10, 32, u'N'},
        {-0.5, 10, 32, u'M'},
        {-7.9, 10, 32, u'M'},
        {-8, 10, 32, u'L'},
        {64, 20, 34, u'W'},
        {71.99, 20, 34, u'W'},
        {72, 20, 34, u'X'},
        {84.5, 20, 34, u'X'},
        {-72, 20, 34, u'C'},
        {-89, 20, 34, u'C'},
        {10, -180, 1, u'P'},
        {10, 180, 1, u'P'},
        {10, 179.999, 60, u'P'},
        {10, 181, 1, u'P'},
        {10, -181, 60, u'P'},
        {10, 540, 1, u'P'},
        {10, -174, 2, u'P'},
        {10, -174.0000001, 1, u'P'},
    };
    for (const Case& c : cases) {
        Utm u = Forward(wgs84, c.lat, c.lon);
        EXPECT_EQ(u.zone, c.zone) << c.lat << " " << c.lon;
        EXPECT_EQ(u.band, c.band) << c.lat << " " << c.lon;
    }
}

TEST(Utm, LongitudeIsNormalisedBeforeTheZone) {
    // 180 E is 180 W: zone 1, three degrees west of its central meridian, not 357 degrees east.
    const UtmEllipsoid wgs84(0, 0);
    for (double lon : {180.0, 540.0, -180.0, -540.0}) {
        Utm u = Forward(wgs84, -20, lon);
        Utm w = Forward(wgs84, -20, -180);
        EXPECT_EQ(u.zone, 1) << lon;
        EXPECT_NEAR(u.easting, w.easting, 1e-6) << lon;
        EXPECT_NEAR(u.northing, w.northing, 1e-6) << lon;
        // Zone 1 has its central meridian at 177 W. Three degrees west of it at 20 S is about 314
        // km, so the easting is near 186000; a longitude left unwrapped would fall far outside
        // these limits.
        EXPECT_LT(u.easting, 500000);
        EXPECT_GT(u.easting, 150000);
    }
    Utm east = Forward(wgs84, 50, 181.5);
    Utm west = Forward(wgs84, 50, -178.5);
    EXPECT_EQ(east.zone, 1);
    EXPECT_NEAR(east.easting, west.easting, 1e-6);
}

TEST(Utm, RoundTripAcrossZonesAndEllipsoids) {
    for (const UtmEllipsoid& el : {UtmEllipsoid(0, 0), UtmEllipsoid(kBesselDA, kBesselDF)}) {
        for (double lat = -80; lat <= 84; lat += 4.1) {
            // Across all of zone 54 and over the 180th meridian (zones 60 and 1).
            for (double lon :
                 {138.0001, 138.7, 140.3, 141.0, 141.9, 143.5, 143.9999, 179.2, -179.9}) {
                // The band has to travel with the coordinates, since a northing alone does not
                // tell the hemisphere.
                Utm u = Forward(el, lat, lon);
                double backLat = 0, backLon = 0;
                ASSERT_TRUE(
                    el.UTMToLatLon(u.northing, u.easting, u.zone, u.band, backLat, backLon));
                // A ten-thousandth of an arc-second is 3 mm; the iteration ends well below it.
                EXPECT_NEAR(backLat, lat, 1e-9) << lat << " " << lon;
                // 1e-9 degree is about 0.1 mm on the equator.
                EXPECT_NEAR(backLon, lon, 1e-9) << lat << " " << lon;
            }
        }
    }
}

TEST(Utm, BandDecidesTheHemisphereOfTheInverse) {
    const UtmEllipsoid wgs84(0, 0);
    double lat = 0, lon = 0;
    // Zone 56 has its central meridian at 56 * 6 - 183 = 153, where the easting is 500000.
    // Southern northings count from 10000000 at the equator, so 6000000 lies 4000 km south of it
    // under band M but 6000 km north of it under band N.
    ASSERT_TRUE(wgs84.UTMToLatLon(6000000, 500000, 56, 'M', lat, lon));
    EXPECT_LT(lat, 0);
    EXPECT_NEAR(lon, 153, 1e-9);
    ASSERT_TRUE(wgs84.UTMToLatLon(6000000, 500000, 56, 'N', lat, lon));
    EXPECT_GT(lat, 0);
    ASSERT_TRUE(wgs84.UTMToLatLon(6000000, 500000, 56, 'h', lat, lon));  // lower case: north
    EXPECT_GT(lat, 0);
}

TEST(Utm, RefusesWhatCannotBeConverted) {
    const UtmEllipsoid wgs84(0, 0);
    // Values no conversion would give, so that the checks after the refusals show the outputs were
    // left untouched.
    short zone = -7;
    char16_t band = u'?';
    double n = -1, e = -1;
    EXPECT_FALSE(wgs84.LatLonToUTM(NAN, 10, zone, band, n, e));
    EXPECT_FALSE(wgs84.LatLonToUTM(10, INFINITY, zone, band, n, e));
    EXPECT_FALSE(wgs84.LatLonToUTM(90.5, 10, zone, band, n, e));
    EXPECT_EQ(zone, -7);
    EXPECT_EQ(n, -1);

    double lat = 123, lon = 456;
    EXPECT_FALSE(wgs84.UTMToLatLon(NAN, 500000, 33, 'N', lat, lon));
    EXPECT_FALSE(wgs84.UTMToLatLon(5000000, INFINITY, 33, 'N', lat, lon));
    // Zones run from 1 to 60; 0 and 61 are the nearest values outside.
    EXPECT_FALSE(wgs84.UTMToLatLon(5000000, 500000, 0, 'N', lat, lon));
    EXPECT_FALSE(wgs84.UTMToLatLon(5000000, 500000, 61, 'N', lat, lon));
    EXPECT_EQ(lat, 123);
    EXPECT_EQ(lon, 456);
    // Far outside any zone the series need not settle: either a refusal or a real position,
    // never a NaN and never an endless loop.
    for (double far : {-1e9, -5e7, 1e7, 3e7, 1e12}) {
        for (double north : {0.0, 9.99e6, 3e7, -2e7}) {
            double la = 0, lo = 0;
            if (wgs84.UTMToLatLon(north, far, 33, 'N', la, lo)) {
                // The longitude range is half open: the 180th meridian has one form, -180, which
                // agrees with its place in zone 1.
                EXPECT_TRUE(std::isfinite(la) && std::isfinite(lo) && std::fabs(la) <= 90 &&
                            lo >= -180 && lo < 180)
                    << north << " " << far;
            }
        }
    }
}

TEST(Utm, SelectedEllipsoidServesTheFreeFunctions) {
    short zone = 0;
    char16_t band = 0;
    double wgsN = 0, wgsE = 0, tokyoN = 0, tokyoE = 0;
    // Selected explicitly so that the result does not depend on what ran before.
    SetUTMEllipsoid(0, 0);
    ASSERT_TRUE(LatLonToUTM(35, 139, zone, band, wgsN, wgsE));
    // Bessel's axis is shorter by 739.845 m in 6378137 m, which takes about 449 m off a northing
    // of 3.87 million metres. Its smaller flattening gives some of that back, hence a limit of 300
    // m below.
    SetUTMEllipsoid(kBesselDA, kBesselDF);
    ASSERT_TRUE(LatLonToUTM(35, 139, zone, band, tokyoN, tokyoE));
    // The smaller Bessel ellipsoid gives a shorter meridian arc.
    EXPECT_LT(tokyoN, wgsN - 300);
    double lat = 0, lon = 0;
    ASSERT_TRUE(UTMToLatLon(tokyoN, tokyoE, zone, static_cast<short>(band), lat, lon));
    EXPECT_NEAR(lat, 35, 1e-9);
    EXPECT_NEAR(lon, 139, 1e-9);
    SetUTMEllipsoid(0, 0);
}

// ---- Comparison with PROJ (Debian proj-bin) ----

// Runs `args` (found on PATH) with standard input from `inputPath`; its standard output.
// Fixed arguments, no shell.
bool RunTool(const std::vector<std::string>& args, const std::string& inputPath, std::string& out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the child in the order they are added, so the pipe's write end must
    // become standard output before both original descriptors are closed. Standard error is not
    // redirected, and a tool's complaints show in the test's own output.
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    // The pointers refer into `args`, which outlives the call. The cast only satisfies the
    // signature; posix_spawnp does not change the strings.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawnp returns its error number instead of setting errno.
    if (rc != 0) {
        ::close(pipeFds[0]);
        return false;
    }
    out.clear();
    char buf[4096];
    // The end of the output shows as a read of 0 bytes, which comes only when no write end is
    // open. That is why the parent closed its own copy before this loop.
    for (;;) {
        ssize_t r = ::read(pipeFds[0], buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Waiting comes after reading: a tool blocked on a full pipe would never exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Pairs of numbers, one pair a line, as proj and invproj print them.
std::vector<std::pair<double, double>> Pairs(const std::string& text) {
    std::vector<std::pair<double, double>> out;
    VXStrToken lines(text.c_str(), "\n");
    // Each tokenizer keeps its own position, so splitting a line into fields does not disturb the
    // walk over the lines.
    for (const char* line = lines.FirstToken(0); line; line = lines.NextToken(0)) {
        VXStrToken fields(line, " \t");
        std::vector<double> v;
        for (const char* f = fields.FirstToken(0); f; f = fields.NextToken(0)) {
            double d = 0;
            // Neighbouring delimiters give empty tokens, which are skipped here. A field that is
            // no number is dropped too; its line then lacks a pair and is left out, and Run
            // notices the smaller count.
            if (*f && numtext::ParseDouble(f, d)) v.push_back(d);
        }
        if (v.size() == 2) out.emplace_back(v[0], v[1]);
    }
    return out;
}

// `ellps` names the ellipsoid for PROJ while `dA` and `dF` describe it for UtmEllipsoid; both must
// mean the same one.
struct PointSet {
    const char* ellps;
    double dA, dF;
    short zone;
    std::vector<double> latitudes;
};

class AgainstProj : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart.
        dir_ = fs::temp_directory_path() / ("plorix-utm-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteInput(const std::vector<std::pair<double, double>>& pairs) {
        fileio::TextFileWriter w;
        // The order is x then y, so degrees go in as longitude, latitude. Ten decimals of a degree
        // are about 0.01 mm.
        for (auto [x, y] : pairs) w.Line(numtext::Format("%.10f %.10f", x, y));
        std::string path = (dir_ / "in.txt").string();
        EXPECT_TRUE(w.Commit(path));
        return path;
    }
    std::vector<std::pair<double, double>> Run(const std::vector<std::string>& args,
                                               const std::vector<std::pair<double, double>>& in) {
        std::string out;
        EXPECT_TRUE(RunTool(args, WriteInput(in), out))
            << args[0] << " did not run: the package proj-bin provides it";
        auto pairs = Pairs(out);
        EXPECT_EQ(pairs.size(), in.size()) << args[0];
        return pairs;
    }
    fs::path dir_;
};

TEST_F(AgainstProj, ForwardAndInverseAgreeToTheMillimetre) {
    // WGS 84 in both hemispheres and several zones; Bessel for the Tokyo datum over Japan.
    const PointSet sets[] = {
        {"WGS84", 0, 0, 53, {0.3, 20, 35, 45.5, 60, 83.5}},
        {"WGS84", 0, 0, 56, {-79.5, -60, -33.9, -10, -0.5}},
        {"WGS84", 0, 0, 1, {-45, -5, 5, 50}},
        {"WGS84", 0, 0, 31, {-70, -0.2, 0.2, 52}},
        {"bessel", kBesselDA, kBesselDF, 52, {26, 31, 34}},
        {"bessel", kBesselDA, kBesselDF, 54, {35, 40, 43, 45.5}},
    };
    // Degrees from the central meridian; 2.5 and beyond is the outer strip of the zone.
    const double offsets[] = {-2.999, -2.7, -2.5, -1.8, -0.9, 0, 0.4, 1.3, 2.2, 2.5, 2.8, 2.999};
    double worstInner = 0, worstOuter = 0;
    for (const PointSet& set : sets) {
        const UtmEllipsoid el(set.dA, set.dF);
        // Zone 53 gives 135 and zone 1 gives -177. The offsets stay below 3 degrees, so each point
        // must come out in the set's own zone.
        const double cm = set.zone * 6 - 183;
        for (bool south : {false, true}) {
            std::vector<std::pair<double, double>> lonLat;
            for (double lat : set.latitudes) {
                // The hemispheres are run apart because +south holds for a whole run of the tool.
                if ((lat < 0) != south) continue;
                for (double off : offsets) lonLat.emplace_back(cm + off, lat);
            }
            // Some sets lie in one hemisphere only, such as zone 56 with its southern latitudes.
            if (lonLat.empty()) continue;
            std::vector<std::string> args = {"+proj=utm", "+zone=" + std::to_string(set.zone),
                                             std::string("+ellps=") + set.ellps};
            if (south) args.push_back("+south");
            std::vector<std::string> fwd = {"proj", "-f", "%.6f"};
            std::vector<std::string> inv = {"invproj", "-f", "%.12f"};
            fwd.insert(fwd.end(), args.begin(), args.end());
            inv.insert(inv.end(), args.begin(), args.end());

            auto projEN = Run(fwd, lonLat);
            std::vector<std::pair<double, double>> ours;
            for (auto [lon, lat] : lonLat) {
                Utm u = Forward(el, lat, lon);
                EXPECT_EQ(u.zone, set.zone) << lat << " " << lon;
                ours.emplace_back(u.easting, u.northing);
            }
            auto projLonLat = Run(inv, ours);
            // Run only records a wrong count; the loop below indexes both results and must not
            // start with a short one.
            ASSERT_EQ(projEN.size(), lonLat.size());
            ASSERT_EQ(projLonLat.size(), lonLat.size());
            for (size_t i = 0; i < lonLat.size(); ++i) {
                auto [lon, lat] = lonLat[i];
                const bool outer = std::fabs(lon - cm) >= 2.5;
                // Inner part of the zone 1 mm; the series as built adds up to about 2 mm at the
                // edge of the zone near the equator.
                const double allowed = outer ? 0.0025 : 0.001;
                const double fwdError =
                    std::hypot(ours[i].first - projEN[i].first, ours[i].second - projEN[i].second);
                // Inverse: both from our easting and northing, compared on the ground.
                double backLat = 0, backLon = 0;
                // M and N merely stand for south and north here; they need not be the point's real
                // band.
                ASSERT_TRUE(el.UTMToLatLon(ours[i].second, ours[i].first, set.zone,
                                           south ? 'M' : 'N', backLat, backLon));
                const double metresPerDegree = 111320;
                // A degree of longitude shrinks with the cosine of the latitude: at 60 N it is
                // half as long as on the equator.
                const double invError =
                    std::hypot((backLat - projLonLat[i].second) * metresPerDegree,
                               (backLon - projLonLat[i].first) * metresPerDegree *
                                   std::cos(lat * 3.14159265 / 180));
                EXPECT_LE(fwdError, allowed) << set.ellps << " " << lat << " " << lon;
                EXPECT_LE(invError, allowed) << set.ellps << " " << lat << " " << lon;
                double& worst = outer ? worstOuter : worstInner;
                worst = std::max({worst, fwdError, invError});
            }
        }
    }
    RecordProperty("worst_inner_mm", numtext::Format("%.4f", worstInner * 1000));
    RecordProperty("worst_outer_mm", numtext::Format("%.4f", worstOuter * 1000));
    std::printf("PROJ comparison: worst %.4f mm within 2.5 deg of the meridian, %.4f mm beyond\n",
                worstInner * 1000, worstOuter * 1000);
}

TEST_F(AgainstProj, TokyoCentralMeridianExample) {
    // 35 N 135 E on WGS 84: zone 53, E 500000.0000, N 3873043.0645.
    auto en = Run({"proj", "-f", "%.4f", "+proj=utm", "+zone=53", "+ellps=WGS84"}, {{135, 35}});
    ASSERT_EQ(en.size(), 1u);
    // The tool is held to the known figures first and our conversion afterwards, so a failure
    // shows which side differs.
    EXPECT_NEAR(en[0].first, 500000.0, 1e-4);
    EXPECT_NEAR(en[0].second, 3873043.0645, 1e-4);
    Utm u = Forward(UtmEllipsoid(0, 0), 35, 135);
    EXPECT_EQ(u.zone, 53);
    EXPECT_EQ(u.band, u'S');
    EXPECT_NEAR(u.easting, 500000.0, 1e-6);
    EXPECT_NEAR(u.northing, 3873043.0645, 0.0005);
}

}  // namespace
