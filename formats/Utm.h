// UTM coordinates (zone, latitude band letter, northing and easting in metres) to and from
// latitude and longitude in degrees, on the ellipsoid of the map datum the user selected.
#pragma once

// One ellipsoid with its derived meridian-arc coefficients; the free functions below convert
// on the one the program selected with SetUTMEllipsoid.
class UtmEllipsoid {
  public:
    // dA, dF: the datum's differences WGS 84 minus local; 0, 0 is WGS 84 itself.
    UtmEllipsoid(double dA, double dF);

    double SemiMajorAxis() const { return a; }
    double Flattening() const { return f; }

    // False, with the outputs untouched, for a latitude outside [-90, 90] or a value that is
    // not a finite number. Longitudes outside [-180, 180) are brought into it first.
    bool LatLonToUTM(double lat, double lon, short& zone, char16_t& band, double& northing,
                     double& easting) const;
    // A band code below 'N' means the southern hemisphere. False, with the outputs untouched,
    // for a zone outside 1 to 60, a value that is not finite, or input so far outside any zone
    // that the inverse series does not settle.
    bool UTMToLatLon(double northing, double easting, short zone, short band, double& lat,
                     double& lon) const;

    // Meridian arc length in metres from the equator to latitude phi (radians).
    double MeridianArc(double phi) const;
    // Unscaled transverse Mercator coordinates for latitude phi and the longitude difference
    // dLambda from the central meridian, both in radians.
    void TMProjection(double phi, double dLambda, double* north, double* east) const;

  private:
    double PrimeVerticalRadius(double cosPhi) const;

    double a, f, e2, ep2, e4, e6, e8;
    double A0, A2, A4, A6, A8;
};

// Selects the ellipsoid of every later conversion; until the first call it is WGS 84.
void SetUTMEllipsoid(double dA, double dF);
bool LatLonToUTM(double lat, double lon, short& zone, char16_t& band, double& northing,
                 double& easting);
bool UTMToLatLon(double northing, double easting, short zone, short band, double& lat, double& lon);
