/*
 * Shifts positions between WGS 84 and one selected local datum and measures distances on a sphere
 * sized for that datum. Both conversions take the selected row once, give its parameters to
 * MolodenskyShift, negated for the way back to WGS 84, and let Apply add the step and bring the
 * result into range. The only mutable state is the atomic index of the row. Both ways of selecting
 * store an index inside the table, which is why the row is fetched without a check. Relaxed
 * ordering is enough because the table itself never changes.
 */
#include "control/datum/MapDatum.h"

#include <algorithm>
#include <cmath>

#include "control/base/TextField.h"

namespace {

// pi is taken as 3.14159265359 here, as in every datum shift and distance of the system, so
// that positions and distances agree with the data it has always produced.
constexpr double kDegToRad = 0.017453292519944444;
// The inverse of kDegToRad under the same shortened pi; the two must change together.
constexpr double kRadToDeg = 57.29577951307855;

// WGS 84.
constexpr double kA = 6378137.0;
// This and the four constants below follow from kA and the flattening f = 1/298.257223563: e2 is
// 2f - f², and b/a is 1 - f. Changing one alone would make the shift inconsistent.
constexpr double kE2 = 0.0066943799901413165;
constexpr double kMeridianNumerator = 6335439.3272928195;  // a (1 - e2)
constexpr double kE2OverA = 1.0495823451489544e-9;
constexpr double kBOverA = 0.9966471893352525;
constexpr double kAOverB = 1.0033640898209764;

// A thousandth of an arc-second, in degrees.
constexpr double kSamePointDegrees = 2.7777777777777776e-7;

bool InTable(int32_t n) {
    return n >= 0 && n < static_cast<int32_t>(DatumTable().size());
}

double WrapLongitude(double lon) {
    // The remainder is taken to the nearest multiple of 360, so 190 becomes -170. A tie goes to
    // the even multiple: 540 gives -180, which the next line turns into 180, so that meridian has
    // a single value.
    double wrapped = std::remainder(lon, 360.0);  // exact, within [-180, 180]
    return wrapped == -180.0 ? 180.0 : wrapped;
}

bool Apply(const DatumShift& s, double lat, double lon, double alt, double& outLat, double& outLon,
           double& outAlt) {
    double newLat = lat + s.dLat;
    double newLon = lon + s.dLon;
    double newAlt = alt + s.dAlt;
    // All three sums are tested before the first output is written, so a failure leaves every
    // output as it was.
    if (!std::isfinite(newLat) || !std::isfinite(newLon) || !std::isfinite(newAlt)) return false;
    outLat = std::clamp(newLat, -90.0, 90.0);
    outLon = WrapLongitude(newLon);
    outAlt = newAlt;
    return true;
}

}  // namespace

// At latitude 0, longitude 0 and height 0, a dZ of 500 alone gives q = -500 / 6335439, a latitude
// step of about -0.0045 degrees, while a dX of 500 alone lowers the height by 500 metres.
DatumShift MolodenskyShift(double lat, double lon, double alt, double dA, double dF, double dX,
                           double dY, double dZ) {
    double phi = lat * kDegToRad;
    double lambda = lon * kDegToRad;
    double sphi = std::sin(phi);
    double cphi = std::cos(phi);
    double slam = std::sin(lambda);
    double clam = std::cos(lambda);

    double w = 1.0 - kE2 * sphi * sphi;
    double n = kA / std::sqrt(w);
    double m = kMeridianNumerator / std::pow(w, 1.5);
    double t = dX * clam + dY * slam;

    // The usual Molodensky corrections with the sign turned: the table's parameters lead from
    // the local datum to WGS 84, and this step goes the other way.
    double q = (t * sphi - dZ * cphi - dA * kE2OverA * n * sphi * cphi -
                dF * (n * kBOverA + m * kAOverB) * sphi * cphi) /
               (m + alt);
    // Towards the poles cphi approaches 0 and this quotient grows without bound; the arc tangent
    // below still keeps the longitude step within 90 degrees either way.
    double r = (dX * slam - dY * clam) / ((n + alt) * cphi);
    double h = dA * kA / n - (t * cphi + dZ * sphi) - dF * kBOverA * n * sphi * sphi;
    return {std::atan(q) * kRadToDeg, std::atan(r) * kRadToDeg, h};
}

MapDatum::MapDatum(std::string_view name) {
    SelectByName(name);
}

int32_t MapDatum::GetEntryCount() const {
    return static_cast<int32_t>(DatumTable().size());
}

int32_t MapDatum::SelectByName(std::string_view name) {
    auto table = DatumTable();
    // The first row with the name wins if two rows share it.
    auto found = std::find_if(table.begin(), table.end(),
                              [&](const MapDatumEntry& e) { return e.name == name; });
    int32_t index =
        found == table.end() ? kDatumFallbackIndex : static_cast<int32_t>(found - table.begin());
    selected_.store(index, std::memory_order_relaxed);
    return index;
}

void MapDatum::SelectByIndex(int32_t n) {
    selected_.store(InTable(n) ? n : kDatumFallbackIndex, std::memory_order_relaxed);
}

const MapDatumEntry& MapDatum::Current() const {
    return DatumTable()[GetSelectedIndex()];
}

int32_t MapDatum::GetName(char* buffer, int32_t size) const {
    return textfield::CopyOut(Current().name, buffer, size);
}

int32_t MapDatum::GetEntryName(int32_t n, char* buffer, int32_t size) const {
    return textfield::CopyOut(InTable(n) ? DatumTable()[n].name : std::string_view(), buffer, size);
}

int32_t MapDatum::GetEntryEllipsoidName(int32_t n, char* buffer, int32_t size) const {
    return textfield::CopyOut(InTable(n) ? DatumTable()[n].ellipsoid : std::string_view(), buffer,
                              size);
}

bool MapDatum::WGS84ToLocal(double lat, double lon, double alt, double& outLat, double& outLon,
                            double& outAlt) const {
    // A reference to one row keeps all five parameters from the same datum, even if another thread
    // changes the selection meanwhile.
    const MapDatumEntry& e = Current();
    return Apply(MolodenskyShift(lat, lon, alt, e.dA, e.dF, e.dX, e.dY, e.dZ), lat, lon, alt,
                 outLat, outLon, outAlt);
}

bool MapDatum::LocalToWGS84(double lat, double lon, double alt, double& outLat, double& outLon,
                            double& outAlt) const {
    const MapDatumEntry& e = Current();
    return Apply(MolodenskyShift(lat, lon, alt, -e.dA, -e.dF, -e.dX, -e.dY, -e.dZ), lat, lon, alt,
                 outLat, outLon, outAlt);
}

double MapDatum::CalcDistance(double lat1, double lon1, double lat2, double lon2) const {
    if (!std::isfinite(lat1) || !std::isfinite(lon1) || !std::isfinite(lat2) ||
        !std::isfinite(lon2)) {
        return 0.0;
    }
    // dA is the WGS 84 axis minus the local one, so subtracting it gives the local axis: a dA of
    // 739.845 yields 6377397.155 metres.
    double radius = kA - Current().dA;
    if (std::fabs(lat1 - lat2) < kSamePointDegrees && std::fabs(lon1 - lon2) < kSamePointDegrees) {
        return 0.0;
    }
    double p1 = lat1 * kDegToRad;
    double p2 = lat2 * kDegToRad;
    // The spherical law of cosines. From 0 to 90 degrees along the equator c is about 0, a quarter
    // circle. Longitudes on either side of 180 need no wrapping, as the cosine is periodic.
    double c = std::cos((lon2 - lon1) * kDegToRad) * std::cos(p2) * std::cos(p1) +
               std::sin(p2) * std::sin(p1);
    // Rounding takes c just past 1 for close points, where acos would answer NaN.
    return radius * std::acos(std::clamp(c, -1.0, 1.0));
}
