/*
 * Exercises datum selection, text output, coordinate shifts and distances of MapDatum, with
 * expected values worked out by hand or taken from the datum table. A MapDatum holds one selected
 * row, and its conversions and distances use that row, so most tests select a datum first and then
 * compute. A selection that matches no row falls back to Tokyo. The later tests cover the edges:
 * poles, the antimeridian, values that are not finite, nearly equal points, and a selection that
 * changes during conversions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "control/datum/MapDatum.h"

namespace {

// Row indexes in the datum table, not codes of their own; they must follow if rows are moved.
constexpr int kTokyo = 116;
constexpr int kWgs84 = 121;

TEST(MapDatum, Selection) {
    struct Case {
        const char* name;
        int expected;
    };
    // Names must match exactly; each near miss ends at the fallback, not at the closest name.
    const Case byName[] = {
        {"Tokyo", kTokyo},   {"WGS 84", kWgs84},        {"Adindan", 0},
        {"Zanderij", 123},   {"Astro Beacon \"E\"", 8}, {"tokyo", kTokyo},  // case matters
        {"WGS-84", kTokyo},                                                 // so does punctuation
        {"WGS 84 ", kTokyo},                                                // and the whole text
        {"", kTokyo},        {"European 1950", 33},
    };
    MapDatum datum("WGS 84");
    for (const Case& c : byName) {
        // Moves off Tokyo first; otherwise a failed lookup that left the selection alone could
        // look like a correct fallback.
        datum.SelectByIndex(0);
        EXPECT_EQ(datum.SelectByName(c.name), c.expected) << c.name;
        EXPECT_EQ(datum.GetSelectedIndex(), c.expected) << c.name;
        EXPECT_EQ(datum.Current().name, DatumTable()[c.expected].name);
    }

    // The table has 124 rows, so 123 is the last valid index and 124 the first to fall back. A bad
    // index is not clamped to the nearest row and does not keep the previous selection.
    const std::pair<int, int> byIndex[] = {
        {0, 0},       {123, 123},        {kWgs84, kWgs84},   {124, kTokyo},
        {-1, kTokyo}, {1 << 30, kTokyo}, {INT32_MIN, kTokyo}};
    for (auto [index, expected] : byIndex) {
        datum.SelectByIndex(0);
        datum.SelectByIndex(index);
        EXPECT_EQ(datum.GetSelectedIndex(), expected) << index;
    }

    EXPECT_EQ(MapDatum("Tokyo").GetSelectedIndex(), kTokyo);
    EXPECT_EQ(MapDatum("no such datum").GetSelectedIndex(), kTokyo);
    EXPECT_EQ(MapDatum("NAD83").GetSelectedIndex(), 78);
    EXPECT_EQ(datum.GetEntryCount(), 124);
}

TEST(MapDatum, TextGetters) {
    MapDatum datum("Tokyo");
    // A null buffer asks for the full length, without the NUL.
    EXPECT_EQ(datum.GetName(nullptr, 0), 5);  // length only
    char buffer[8];
    EXPECT_EQ(datum.GetName(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Tokyo");
    // Of the 5 bytes only 3 - 1 = 2 fit; the result is the number of bytes written, not the full
    // length, so a cut text can be told by comparing it with the length query.
    EXPECT_EQ(datum.GetName(buffer, 3), 2);  // size - 1 bytes and a NUL
    EXPECT_STREQ(buffer, "To");
    EXPECT_EQ(datum.GetName(buffer, 1), 0);
    EXPECT_STREQ(buffer, "");

    // A buffer of size 0 (or less) is never written.
    std::string guard = "xxxx";
    // A real buffer with no room returns 0, unlike the null pointer above, which returns the
    // length.
    EXPECT_EQ(datum.GetName(guard.data(), 0), 0);
    EXPECT_EQ(datum.GetEntryName(3, guard.data(), -5), 0);
    EXPECT_EQ(guard, "xxxx");

    char name[32];
    // The two quotation marks belong to the name and count towards the 16.
    EXPECT_EQ(datum.GetEntryName(8, name, sizeof name), 16);
    EXPECT_STREQ(name, "Astro Beacon \"E\"");
    EXPECT_EQ(datum.GetEntryEllipsoidName(kTokyo, nullptr, 0), 11);
    EXPECT_EQ(datum.GetEntryEllipsoidName(kTokyo, name, sizeof name), 11);
    EXPECT_STREQ(name, "Bessel_1841");
    EXPECT_EQ(datum.GetEntryEllipsoidName(111, name, sizeof name), 21);
    EXPECT_STREQ(name, "Modified_Fischer_1960");

    // Outside the table: 0, and an empty text rather than what the buffer held before.
    for (int bad : {-1, 124, INT32_MAX}) {
        std::string out = "stale";
        // Size 6 is the five letters of "stale" plus its NUL. The string is filled again before
        // the second getter so that each one has to clear it by itself.
        EXPECT_EQ(datum.GetEntryName(bad, out.data(), 6), 0);
        EXPECT_STREQ(out.c_str(), "");
        out = "stale";
        EXPECT_EQ(datum.GetEntryEllipsoidName(bad, out.data(), 6), 0);
        EXPECT_STREQ(out.c_str(), "");
        EXPECT_EQ(datum.GetEntryName(bad, nullptr, 0), 0);
    }
}

TEST(MapDatum, TokyoReferencePoint) {
    MapDatum datum("Tokyo");
    double lat = 0, lon = 0, alt = 0;
    ASSERT_TRUE(datum.WGS84ToLocal(35.68, 139.77, 0, lat, lon, alt));
    // Tokyo latitude is about 0.00328 degrees lower here and longitude 0.00314 higher. The
    // tolerances are half a unit of the last digit given: 5e-6 for five decimals, 5e-3 for two.
    EXPECT_NEAR(lat, 35.67672, 5e-6);
    EXPECT_NEAR(lon, 139.77314, 5e-6);
    EXPECT_NEAR(alt, -1.73, 5e-3);
    double lat2 = 0, lon2 = 0, alt2 = 0;
    ASSERT_TRUE(datum.LocalToWGS84(35.68, 139.77, 0, lat2, lon2, alt2));
    EXPECT_NEAR(lat2, 35.68328, 5e-6);
    EXPECT_NEAR(lon2, 139.76686, 5e-6);
    EXPECT_NEAR(alt2, 1.73, 5e-3);
    // Applied to one input, the two directions shift by the same amount.
    EXPECT_NEAR(lat - 35.68, 35.68 - lat2, 1e-12);
    EXPECT_NEAR(lon - 139.77, 139.77 - lon2, 1e-12);
    EXPECT_NEAR(alt, -alt2, 1e-9);
}

TEST(MapDatum, DirectionsAreExactlyAntisymmetric) {
    for (const MapDatumEntry& e : DatumTable()) {
        for (double lat = -89.5; lat <= 89.5; lat += 7.25) {
            for (double lon = -179.0; lon <= 180.0; lon += 23.5) {
                for (double alt : {0.0, 1234.5, -80.0}) {
                    // The shift is linear in the five parameters, so negating them all must negate
                    // each result. Rounding is symmetric in sign, which is why exact equality can
                    // be demanded; a zero shift passes too, since 0 equals -0.
                    DatumShift to = MolodenskyShift(lat, lon, alt, e.dA, e.dF, e.dX, e.dY, e.dZ);
                    DatumShift from =
                        MolodenskyShift(lat, lon, alt, -e.dA, -e.dF, -e.dX, -e.dY, -e.dZ);
                    ASSERT_EQ(to.dLat, -from.dLat) << e.name << " " << lat << " " << lon;
                    ASSERT_EQ(to.dLon, -from.dLon) << e.name << " " << lat << " " << lon;
                    ASSERT_EQ(to.dAlt, -from.dAlt) << e.name << " " << lat << " " << lon;
                }
            }
        }
    }
}

TEST(MapDatum, Wgs84IsAnExactIdentity) {
    MapDatum datum("WGS 84");
    for (double lat = -90.0; lat <= 90.0; lat += 0.73) {
        // Starts just inside -180, because results lie above -180 and that value itself could not
        // come back unchanged.
        for (double lon = -179.99; lon <= 180.0; lon += 1.13) {
            for (double alt : {0.0, 3776.24, -10.5}) {
                double out[3] = {};
                ASSERT_TRUE(datum.WGS84ToLocal(lat, lon, alt, out[0], out[1], out[2]));
                // Exact comparison, so even a harmless-looking detour, such as a round trip
                // through radians for the result, would fail here.
                ASSERT_EQ(out[0], lat);
                ASSERT_EQ(out[1], lon);
                ASSERT_EQ(out[2], alt);
                ASSERT_TRUE(datum.LocalToWGS84(lat, lon, alt, out[0], out[1], out[2]));
                ASSERT_EQ(out[0], lat);
                ASSERT_EQ(out[1], lon);
                ASSERT_EQ(out[2], alt);
            }
        }
    }
}

TEST(MapDatum, PolesAndAntimeridianStayInRange) {
    struct Case {
        const char* datum;
        double lat, lon;
    };
    const Case cases[] = {
        {"Tokyo", 90.0, 0.0},          {"Tokyo", -90.0, 45.0},
        {"Reunion", 89.9999999, 10.0}, {"Reunion", -89.9999999, -170.0},
        {"Tokyo", 10.0, 180.0},        {"Tokyo", 10.0, -180.0},
        {"Tokyo", -30.0, 179.99999},   {"NAD27 Alaska", 60.0, -179.99999},
        {"Tokyo", 35.0, 540.0},  // outside the usual range on input too
    };
    for (const Case& c : cases) {
        MapDatum datum(c.datum);
        double out[3] = {};
        // Each point is converted both ways, because a shift that moves away from the edge in one
        // direction moves across it in the other.
        for (bool toLocal : {true, false}) {
            bool ok = toLocal ? datum.WGS84ToLocal(c.lat, c.lon, 0, out[0], out[1], out[2])
                              : datum.LocalToWGS84(c.lat, c.lon, 0, out[0], out[1], out[2]);
            SCOPED_TRACE(std::string(c.datum) + " " + std::to_string(c.lat) + " " +
                         std::to_string(c.lon));
            ASSERT_TRUE(ok);
            EXPECT_GE(out[0], -90.0);
            EXPECT_LE(out[0], 90.0);
            // The range is open at -180 and closed at 180, so the antimeridian has a single value:
            // an input of -180 or 540 must also end up inside it.
            EXPECT_GT(out[1], -180.0);
            EXPECT_LE(out[1], 180.0);
            EXPECT_TRUE(std::isfinite(out[2]));
        }
    }

    // Across the antimeridian the shift wraps instead of leaving the range.
    MapDatum tokyo("Tokyo");
    double lat = 0, lon = 0, alt = 0;
    ASSERT_TRUE(tokyo.WGS84ToLocal(35.0, 179.9999, 0, lat, lon, alt));
    // The shift carries 179.9999 eastward past 180, so the answer continues from -180; the
    // opposite direction below crosses the other way.
    EXPECT_LT(lon, -179.99);
    ASSERT_TRUE(tokyo.LocalToWGS84(35.0, -179.9999, 0, lat, lon, alt));
    EXPECT_GT(lon, 179.99);
}

TEST(MapDatum, NonFiniteResultAnswersFalse) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    MapDatum datum("Tokyo");
    const double inputs[][3] = {{nan, 0, 0}, {0, nan, 0}, {0, 0, nan}, {inf, 0, 0}, {0, 0, -inf}};
    for (const auto& in : inputs) {
        // Recognisable values that must survive: a failed conversion returns false without writing
        // its outputs, so callers keep what they had.
        double out[3] = {1, 2, 3};
        EXPECT_FALSE(datum.WGS84ToLocal(in[0], in[1], in[2], out[0], out[1], out[2]));
        EXPECT_FALSE(datum.LocalToWGS84(in[0], in[1], in[2], out[0], out[1], out[2]));
        EXPECT_EQ(out[0], 1);
        EXPECT_EQ(out[1], 2);
        EXPECT_EQ(out[2], 3);
    }
}

TEST(MapDatum, Distance) {
    MapDatum datum("WGS 84");
    // In degrees, like the coordinates. A thousandth of it is kThreshold: 1 / 3600 / 1000 =
    // 2.78e-7.
    constexpr double kArcSecond = 1.0 / 3600;
    constexpr double kThreshold = 2.7777777777777776e-7;
    // Within a thousandth of an arc-second in both coordinates: exactly 0.
    EXPECT_EQ(datum.CalcDistance(35.0, 139.0, 35.0 + 0.9 * kThreshold, 139.0 - 0.9 * kThreshold),
              0.0);
    EXPECT_EQ(datum.CalcDistance(-12.5, 40.0, -12.5, 40.0), 0.0);
    // One degree of longitude on the equator of a sphere of radius 6378137 m.
    EXPECT_NEAR(datum.CalcDistance(0, 0, 0, 1), 6378137.0 * 0.017453292519944444, 1e-6);
    EXPECT_NEAR(datum.CalcDistance(0, 0, 0, 1), 111319.49079, 1e-3);
    // The radius is that of the selected datum.
    datum.SelectByName("Tokyo");
    // The radius is 6378137 less Tokyo's 739.845, thus 6377397.155 m.
    EXPECT_NEAR(datum.CalcDistance(0, 0, 1, 0), (6378137.0 - 739.845) * 0.017453292519944444, 1e-6);
    // Half the circumference, reached along the equator and from pole to pole. The cosine sum is
    // at -1 here, the other end of what an arc cosine accepts.
    EXPECT_NEAR(datum.CalcDistance(0, 0, 0, 180), (6378137.0 - 739.845) * 3.14159265358979, 1e-3);
    EXPECT_NEAR(datum.CalcDistance(90, 0, -90, 0), (6378137.0 - 739.845) * 3.14159265358979, 1e-3);

    // Close points past the threshold: the cosine sum rounds to just above 1 here (at this
    // latitude), which must give a distance near 0, never NaN.
    double d = datum.CalcDistance(1.0373, 139.0, 1.0373, 139.0 + 3e-7);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 0.2);
    for (double lat = -89.0; lat <= 89.0; lat += 0.0173) {
        // The steps are 1.1 and 10 times the threshold, both past the shortcut. The larger one is
        // about 0.3 m along each axis, so the distance stays under 1 m at every latitude.
        for (double step : {1.1 * kThreshold, kArcSecond / 100}) {
            double near = datum.CalcDistance(lat, 10.0, lat + step, 10.0 + step);
            ASSERT_TRUE(std::isfinite(near)) << lat;
            ASSERT_LT(near, 1.0) << lat;
        }
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // There is no failure result as with the conversions: a distance that cannot be computed is 0,
    // the same answer as for coinciding points.
    EXPECT_EQ(datum.CalcDistance(nan, 0, 1, 1), 0.0);
    EXPECT_EQ(datum.CalcDistance(0, 0, 1, std::numeric_limits<double>::infinity()), 0.0);
}

TEST(MapDatum, SelectionChangesWhileAnotherThreadConverts) {
    MapDatum datum("Tokyo");
    // The WGS 84 result is known in advance, as that datum returns its input exactly; the Tokyo
    // result is computed before the second thread starts. Equal inputs give equal bits, so both
    // can be compared exactly.
    double tokyo[3], wgs[3] = {35.5, 139.5, 10.0};
    datum.WGS84ToLocal(35.5, 139.5, 10.0, tokyo[0], tokyo[1], tokyo[2]);
    std::atomic<bool> stop{false};
    std::thread selector([&] {
        // Even rounds select Tokyo and odd ones WGS 84, so the selection keeps changing until stop
        // is set.
        for (int i = 0; !stop.load(); ++i) datum.SelectByIndex(i % 2 ? kWgs84 : kTokyo);
    });
    for (int i = 0; i < 20000; ++i) {
        double out[3];
        ASSERT_TRUE(datum.WGS84ToLocal(35.5, 139.5, 10.0, out[0], out[1], out[2]));
        // Each result belongs wholly to one of the two datums, never to a mix.
        bool isTokyo = out[0] == tokyo[0] && out[1] == tokyo[1] && out[2] == tokyo[2];
        bool isWgs = out[0] == wgs[0] && out[1] == wgs[1] && out[2] == wgs[2];
        ASSERT_TRUE(isTokyo || isWgs);
    }
    // Has to be set before the join, since the selector's loop has no other end.
    stop = true;
    selector.join();
}

}  // namespace
