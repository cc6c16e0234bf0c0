// The datum shift and the distance against independent implementations: PROJ's cct with its
// Molodensky operation, and GeographicLib's GeodSolve on a sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "PeerTool.h"
#include "control/datum/MapDatum.h"

namespace {

struct Point {
    double lat, lon, alt;
};

// Whitespace-separated numbers of every line of a tool's output.
std::vector<std::vector<double>> ParseColumns(const std::string& text) {
    std::vector<std::vector<double>> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; it then ends with the text.
        if (end == std::string::npos) end = text.size();
        std::vector<double> row;
        size_t i = start;
        while (i < end) {
            while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
            size_t j = i;
            while (j < end && text[j] != ' ' && text[j] != '\t') ++j;
            if (j > i) {
                double v = 0;
                // An unreadable field becomes NaN instead of being dropped, so later columns keep
                // their index and the limit checks on that value fail.
                if (!numtext::ParseDouble(std::string_view(text).substr(i, j - i), v)) v = NAN;
                row.push_back(v);
            }
            i = j;
        }
        // Blank lines leave no row, which keeps row i matched to input line i.
        if (!row.empty()) rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

std::string Param(const char* key, double value) {
    // 17 significant digits carry a double through text unchanged, so the tool computes with
    // exactly the table's value.
    return numtext::Format("+%s=%.17g", key, value);
}

// 35 latitudes, 24 longitudes (-175 to 170) and 3 heights give 2520 points. The steps are whole
// degrees, so the loop variables gather no rounding error.
std::vector<Point> Grid() {
    std::vector<Point> points;
    for (double lat = -85.0; lat <= 85.0; lat += 5.0)
        for (double lon = -175.0; lon <= 180.0; lon += 15.0)
            for (double alt : {0.0, 2500.0, -50.0}) points.push_back({lat, lon, alt});
    return points;
}

struct Worst {
    double lat = 0, lon = 0, alt = 0;
    void Take(double dLat, double dLon, double dAlt) {
        // std::max keeps its first argument when the second is NaN, so a NaN never reaches the
        // printed summary; only the expectations report it.
        lat = std::max(lat, dLat);
        lon = std::max(lon, dLon);
        alt = std::max(alt, dAlt);
    }
};

// The shift takes the arctangent of the angular steps; PROJ adds the steps themselves. The two
// part by about step^3 / 3, which is below 2e-9 degree up to 70 degrees of latitude and grows
// towards the poles (about 1e-7 degree of longitude at 85 degrees for a 1 km shift). Beyond 70
// degrees the comparison therefore undoes the arctangent first.
constexpr double kPlainLatitudeLimit = 70.0;
constexpr double kDegToRad = 0.017453292519944444;  // the shift's own value of pi / 180

// Turns a shift that went through the arctangent back into the plain step. A shift of 0.01 degree,
// for example, comes back larger by about 1e-10 degree.
double UndoArctangent(double shiftDegrees) {
    return std::tan(shiftDegrees * kDegToRad) / kDegToRad;
}

// One input file serves all 22 runs of cct: 11 datums, each in both directions. The same grid
// points are read as WGS 84 positions in one direction and as local ones in the other.
TEST(ProjPeer, MolodenskyShiftAgreesWithCct) {
    const char* datums[] = {"Tokyo",
                            "Adindan",
                            "Austria NS",
                            "European 1950",
                            "Indian Bangladesh",
                            "NAD27 CONUS",
                            "NAD83",
                            "Ord Srvy Grt Britn",
                            "Reunion",
                            "WGS 72",
                            "Midway Astro 1961"};
    const std::vector<Point> grid = Grid();
    std::string input;
    for (const Point& p : grid)
        input += numtext::Format("%.12f %.12f %.6f 0\n", p.lon, p.lat, p.alt);
    TempFile file(input);

    Worst plain, undone;
    for (const char* name : datums) {
        MapDatum datum(name);
        // Stops if the name led to another entry, since the parameters for cct are taken from
        // whichever entry is current.
        ASSERT_EQ(datum.Current().name, name);
        const MapDatumEntry& e = datum.Current();
        for (bool toLocal : {true, false}) {
            // cct's parameters lead from its ellipsoid (WGS 84 here) to the other one; cct
            // reads and writes longitude, latitude (degrees), height (metres), time.
            double sign = toLocal ? -1.0 : 1.0;
            // The entry's differences are WGS 84 minus local, so the way to local needs them
            // negated: for Tokyo, dA = 739.845 is passed as da=-739.845. Twelve decimals keep the
            // rounding of the printed degrees far below the 2e-9 limit.
            ToolResult r = RunTool({"cct", "-d", "12", "+proj=molodensky", "+ellps=WGS84",
                                    Param("da", sign * e.dA), Param("df", sign * e.dF),
                                    Param("dx", sign * e.dX), Param("dy", sign * e.dY),
                                    Param("dz", sign * e.dZ), file.path()});
            ASSERT_EQ(r.exitCode, 0) << "cct (package proj-bin) must be installed and run";
            auto rows = ParseColumns(r.output);
            ASSERT_EQ(rows.size(), grid.size());
            for (size_t i = 0; i < grid.size(); ++i) {
                const Point& p = grid[i];
                // Only the first three columns are used; the time may follow as a fourth.
                ASSERT_GE(rows[i].size(), 3u);
                double out[3];
                ASSERT_TRUE(toLocal
                                ? datum.WGS84ToLocal(p.lat, p.lon, p.alt, out[0], out[1], out[2])
                                : datum.LocalToWGS84(p.lat, p.lon, p.alt, out[0], out[1], out[2]));
                // Shifts are compared rather than positions, because the arctangent can only be
                // undone on the shift itself.
                double projLat = rows[i][1] - p.lat;
                // Folds the difference into -180 to 180, so a longitude written a full turn away
                // still gives the small shift: 359.997 becomes -0.003.
                double projLon = std::remainder(rows[i][0] - p.lon, 360.0);
                double ourLat = out[0] - p.lat;
                double ourLon = std::remainder(out[1] - p.lon, 360.0);
                double dAlt = std::fabs(out[2] - rows[i][2]);
                SCOPED_TRACE(numtext::Format("%s %s lat %g lon %g alt %g", name,
                                             toLocal ? "to local" : "to WGS 84", p.lat, p.lon,
                                             p.alt));
                EXPECT_LE(dAlt, 1e-5);
                double dLat = std::fabs(UndoArctangent(ourLat) - projLat);
                double dLon = std::fabs(UndoArctangent(ourLon) - projLon);
                undone.Take(dLat, dLon, dAlt);
                EXPECT_LE(dLat, 2e-9);
                EXPECT_LE(dLon, 2e-9);
                // Up to 70 degrees both checks apply, the raw shift as well as the one with the
                // arctangent undone.
                if (std::fabs(p.lat) <= kPlainLatitudeLimit) {
                    dLat = std::fabs(ourLat - projLat);
                    dLon = std::fabs(ourLon - projLon);
                    plain.Take(dLat, dLon, dAlt);
                    EXPECT_LE(dLat, 2e-9);
                    EXPECT_LE(dLon, 2e-9);
                }
            }
        }
    }
    std::printf(
        "largest difference to cct within %g degrees of latitude: latitude %.3g deg, longitude "
        "%.3g deg, height %.3g m\n",
        kPlainLatitudeLimit, plain.lat, plain.lon, plain.alt);
    std::printf(
        "with the arctangent undone, up to 85 degrees: latitude %.3g deg, longitude %.3g deg, "
        "height %.3g m\n",
        undone.lat, undone.lon, undone.alt);
}

struct Pair {
    double lat1, lon1, lat2, lon2;
};

// Pairs from a few metres to nearly half the globe apart, in every quadrant.
std::vector<Pair> DistancePairs() {
    // 11 latitudes, 9 longitudes and 10 offsets give 990 pairs. No offset is zero in both parts,
    // so no pair coincides and the divisions by distance and by sine below have a nonzero divisor.
    std::vector<Pair> pairs;
    const double offsets[][2] = {{0.0001, 0.0},   {0.0, 0.0003}, {0.002, -0.001}, {0.05, 0.07},
                                 {-1.0, 2.5},     {10.0, -20.0}, {-35.0, 60.0},   {50.0, 120.0},
                                 {-100.0, 150.0}, {0.5, 179.0}};
    for (double lat = -80.0; lat <= 80.0; lat += 16.0)
        for (double lon = -170.0; lon <= 180.0; lon += 40.0)
            for (const auto& o : offsets) {
                double lat2 = lat + o[0];
                // Reflects a latitude that ran past a pole: 80 + 50 = 130 becomes 50, and -80 -
                // 100 = -180 becomes 0. The longitude is not turned by 180 degrees; the result is
                // just another valid pair, given alike to both sides.
                if (lat2 > 90.0 || lat2 < -90.0) lat2 = std::copysign(180.0, lat2) - lat2;
                pairs.push_back({lat, lon, lat2, std::remainder(lon + o[1], 360.0)});
            }
    return pairs;
}

TEST(ProjPeer, DistanceAgreesWithGeodSolveOnTheSphere) {
    const std::vector<Pair> pairs = DistancePairs();
    std::string input;
    for (const Pair& p : pairs)
        input += numtext::Format("%.12f %.12f %.12f %.12f\n", p.lat1, p.lon1, p.lat2, p.lon2);
    TempFile file(input);
    double worstAbsolute = 0, worstRelative = 0, worstLongRelative = 0;
    for (const char* name : {"WGS 84", "Tokyo", "Indian Bangladesh", "European 1950"}) {
        MapDatum datum(name);
        // dA is the WGS 84 semi-major axis minus the local one, so this recovers the local axis:
        // 6378137 - 739.845 = 6377397.155 m for Tokyo.
        double radius = 6378137.0 - datum.Current().dA;
        // Flattening 0: GeodSolve's geodesic on a sphere of that radius is the great circle.
        ToolResult r = RunTool({"GeodSolve", "-i", "-e", numtext::Format("%.17g", radius), "0",
                                "-p", "9", "--input-file", file.path()});
        ASSERT_EQ(r.exitCode, 0) << "GeodSolve (package geographiclib-tools) must be installed";
        auto rows = ParseColumns(r.output);
        ASSERT_EQ(rows.size(), pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            // The inverse problem prints the two azimuths and then the distance in metres, which
            // is the column read here.
            ASSERT_EQ(rows[i].size(), 3u);
            double expected = rows[i][2];
            double ours = datum.CalcDistance(p.lat1, p.lon1, p.lat2, p.lon2);
            double diff = std::fabs(ours - expected);
            worstAbsolute = std::max(worstAbsolute, diff);
            worstRelative = std::max(worstRelative, diff / expected);
            // Short pairs are left out of this figure, as their rounding error is large against
            // the distance and would hide how well long ones agree.
            if (expected >= 1000.0)
                worstLongRelative = std::max(worstLongRelative, diff / expected);
            // The arc cosine is ill-conditioned for short arcs: a rounding of the cosine sum by
            // one unit moves the arc by about 1e-16 / sin(arc) radians.
            double arc = expected / radius;
            // The last term dominates for short arcs: 0.0001 degree of latitude (about 11 m)
            // allows some 3.7 mm, while 1000 km allows only about 0.002 mm. The sine also shrinks
            // towards half a turn, where the arc cosine is just as sensitive.
            double tolerance = 1e-6 + 1e-12 * expected + 1e-15 * radius / std::sin(arc);
            EXPECT_LE(diff, tolerance)
                << numtext::Format("%s %g %g %g %g: %.9f vs %.9f", name, p.lat1, p.lon1, p.lat2,
                                   p.lon2, ours, expected);
        }
    }
    std::printf(
        "largest difference to GeodSolve: %.3g m, relative %.3g (%.3g from 1 km on), %zu pairs "
        "on 4 spheres\n",
        worstAbsolute, worstRelative, worstLongRelative, pairs.size());
}

}  // namespace
