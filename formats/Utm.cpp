/*
 * Converts degrees to zone metres with a series expansion, and back by running that same series
 * repeatedly and correcting the guess by what is left over. An ellipsoid derives its coefficients
 * once in its constructor, and the conversions only read them. The free functions copy the
 * selected ellipsoid under the mutex and compute on the copy, so a selection made meanwhile
 * affects later calls only.
 */
#include "formats/Utm.h"

#include <cmath>
#include <mutex>

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kDegToRad = kPi * (1.0 / 180);
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000;
constexpr double kFalseNorthingSouth = 10000000;
constexpr double kWgs84A = 6378137;
constexpr double kWgs84F = 0.0033528106710763545;  // the value of 1/298.257223
constexpr char16_t kBands[] = u"CDEFGHJKLMNPQRSTUVWX";
// A ten-thousandth of an arc-second, in radians.
constexpr double kTolerance = 2.777777777777778e-8 * kDegToRad;
// Inside a zone the inverse settles in four to seven rounds.
constexpr int kMaxIterations = 50;

// Into [-180, 180).
double NormalizeLongitude(double lon) {
    if (lon >= -180 && lon < 180) return lon;
    // 190 gives remainder 10 and so -170; -190 gives -10, raised to 350, and so 170.
    double r = std::fmod(lon + 180, 360);
    if (r < 0) r += 360;
    r -= 180;
    // A tiny negative remainder plus 360 can round to 360 itself, which would yield 180, just
    // outside the range.
    return r >= 180 ? r - 360 : r;
}

double CentralMeridian(int zone) {
    return zone * 6 - 183;
}

std::mutex g_mutex;
UtmEllipsoid g_selected(0, 0);

UtmEllipsoid Selected() {
    std::lock_guard lock(g_mutex);
    return g_selected;
}

}  // namespace

UtmEllipsoid::UtmEllipsoid(double dA, double dF) : a(kWgs84A - dA), f(kWgs84F - dF) {
    e2 = 2 * f - f * f;
    ep2 = e2 / (1 - e2);
    e4 = e2 * e2;
    e6 = e4 * e2;
    e8 = e4 * e4;
    const double c = (1 - e2) * a;
    A0 = c * (1 + 0.75 * e2 + 0.703125 * e4 + 0.68359375 * e6 + 0.67291259765625 * e8);
    A2 = c * (0.75 * e2 + 0.9375 * e4 + 1.025390625 * e6 + 1.07666015625 * e8);
    A4 = c * (0.234375 * e4 + 0.41015625 * e6 + 0.538330078125 * e8);
    A6 = c * (0.068359375 * e6 + 0.15380859375 * e8);
    A8 = c * (0.01922607421875 * e8);
}

double UtmEllipsoid::MeridianArc(double phi) const {
    return A0 * phi - (A2 / 2) * std::sin(2 * phi) + (A4 / 4) * std::sin(4 * phi) -
           (A6 / 6) * std::sin(6 * phi) + (A8 / 8) * std::sin(8 * phi);
}

// Takes the cosine because callers have it already. At the equator the root equals 1 / (1 - f), so
// the result is the semi-major axis.
double UtmEllipsoid::PrimeVerticalRadius(double cosPhi) const {
    const double eta2 = ep2 * cosPhi * cosPhi;
    return (a / (1 - f)) / std::sqrt(1 + eta2);
}

void UtmEllipsoid::TMProjection(double phi, double dLambda, double* north, double* east) const {
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    // Grows without limit towards a pole, but below it is multiplied by c3 or c5, which shrink at
    // least as fast.
    const double t2 = (s * s) / (c * c);
    const double t4 = t2 * t2;
    const double eta2 = ep2 * c * c;
    const double N = PrimeVerticalRadius(c);
    const double L2 = dLambda * dLambda;
    const double L4 = L2 * L2;
    const double c3 = c * c * c;
    const double c5 = c3 * c * c;
    *north = MeridianArc(phi) + (N / 2) * s * c * L2 +
             (N / 24) * s * c3 * (5 - t2 + 9 * eta2 + 4 * eta2 * eta2) * L4 +
             (N / 720) * s * c5 * (61 - 58 * t2 + t4) * L4 * L2;
    *east = N * c * dLambda + (N / 6) * c3 * (1 - t2 + eta2) * dLambda * L2 +
            (N / 120) * c5 * (5 - 18 * t2 + t4) * dLambda * L4;
}

bool UtmEllipsoid::LatLonToUTM(double lat, double lon, short& zone, char16_t& band,
                               double& northing, double& easting) const {
    if (!std::isfinite(lat) || !std::isfinite(lon) || lat < -90 || lat > 90) return false;
    // 180 degrees east is 180 degrees west: zone 1, three degrees west of its meridian.
    lon = NormalizeLongitude(lon);
    const int z = static_cast<int>((lon + 180) / 6) % 60 + 1;
    // Integer division gives 0 on both sides of the equator, hence the two offsets: 35.7 gives 4 +
    // 10 = 14, 'S', and -33.9 gives -4 + 9 = 5, 'H'.
    int index = static_cast<int>(std::trunc(lat)) / 8 + (lat >= 0 ? 10 : 9);
    // From 80 degrees towards either pole the index leaves the table (20 or 21, -1 or -2), so the
    // outermost letter is used.
    if (index < 0) index = 0;
    if (index > 19) index = 19;
    // Normalised again: rounding in lon + 180 can put a longitude just below 180 into zone 1.
    const double dLambda = NormalizeLongitude(lon - CentralMeridian(z));
    double n = 0;
    double e = 0;
    TMProjection(lat * kDegToRad, dLambda * kDegToRad, &n, &e);
    n *= kK0;
    // Keeps southern northings positive. A negative latitude also gets a band below 'N', which is
    // how UTMToLatLon knows to take the offset off again.
    if (n < 0 || lat < 0) n += kFalseNorthingSouth;
    e = kK0 * e + kFalseEasting;
    if (!std::isfinite(n) || !std::isfinite(e)) return false;
    zone = static_cast<short>(z);
    band = kBands[index];
    northing = n;
    easting = e;
    return true;
}

bool UtmEllipsoid::UTMToLatLon(double northing, double easting, short zone, short band, double& lat,
                               double& lon) const {
    if (zone < 1 || zone > 60 || !std::isfinite(northing) || !std::isfinite(easting)) return false;
    if (band < 'N') northing -= kFalseNorthingSouth;
    const double F = northing / kK0;
    const double E = (easting - kFalseEasting) / kK0;
    // First guess: the arc is taken as proportional to latitude, and the easting as a distance
    // along that parallel.
    double phi = F / A0;
    double lambda = E / PrimeVerticalRadius(std::cos(phi)) / std::cos(phi);
    for (int round = 0;; ++round) {
        // Tested before each projection, so a diverging guess ends here instead of feeding NaN
        // into comparisons that could never succeed.
        if (round == kMaxIterations || !std::isfinite(phi) || !std::isfinite(lambda)) return false;
        double n = 0;
        double e = 0;
        TMProjection(phi, lambda, &n, &e);
        // The remaining metres divided by roughly the metres per radian give the next correction,
        // northing and easting each on its own.
        const double dPhi = (F - n) / A0;
        const double c = std::cos(phi);
        const double dLambda = (E - e) / PrimeVerticalRadius(c) / c;
        phi += dPhi;
        lambda += dLambda;
        if (std::fabs(dPhi) <= kTolerance && std::fabs(dLambda) <= kTolerance) break;
    }
    const double latitude = phi / kDegToRad;
    if (!std::isfinite(latitude) || latitude < -90 || latitude > 90 || !std::isfinite(lambda))
        return false;
    lat = latitude;
    // A point west of zone 1's edge comes out below -180 and has to be wrapped.
    lon = NormalizeLongitude(lambda / kDegToRad + CentralMeridian(zone));
    return true;
}

void SetUTMEllipsoid(double dA, double dF) {
    // Built before locking, so the lock covers just the copy.
    const UtmEllipsoid chosen(dA, dF);
    std::lock_guard lock(g_mutex);
    g_selected = chosen;
}

bool LatLonToUTM(double lat, double lon, short& zone, char16_t& band, double& northing,
                 double& easting) {
    return Selected().LatLonToUTM(lat, lon, zone, band, northing, easting);
}

bool UTMToLatLon(double northing, double easting, short zone, short band, double& lat,
                 double& lon) {
    return Selected().UTMToLatLon(northing, easting, zone, band, lat, lon);
}
