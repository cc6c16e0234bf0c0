// PCX5 2.09: fixed-column text files of tracks (.trk), waypoints (.wpt) and routes (.rte).
// Only written; there is no reader.
#pragma once

#include <cstdint>
#include <string>

class PCX5 {
  public:
    // Route lines carry the route index in two digits, so a file holds routes 00 to 99.
    static constexpr int kMaxRoutes = 100;

    PCX5();
    ~PCX5() = default;
    void SetDatum(int index, const char* name, const char* secondName, double DA, double DF,
                  double DX, double DY, double DZ);

    // Each writes one piece into buffer and answers 1, or leaves an empty text and answers 0
    // when it would not fit (its length must be below size) or when its columns cannot express
    // a value: a position off the globe or not a number, an altitude that does not round into
    // -9999..99999, a time outside 1970-2069 (the years have two digits). Pieces of several
    // lines are joined by CR LF. Times are Unix seconds (UTC).
    int FormatHeader(char* buffer, int size) const;
    int FormatTrackHeader(char* buffer, int size) const;
    int FormatTrackPoint(double latitude, double longitude, double altitude, int64_t time,
                         char* buffer, int size) const;
    int FormatWaypointHeader(char* buffer, int size) const;
    int FormatWaypoint(const char* ID, const char* comment, double latitude, double longitude,
                       double altitude, int64_t time, double proximity, short symbol, char* buffer,
                       int size) const;
    // The route line, an empty line and the column header; nothing for an index above 99.
    int FormatRouteHeader(int routeIndex, const char* name, char* buffer, int size) const;
    int FormatRouteWaypoint(const char* ID, const char* comment, double latitude, double longitude,
                            double altitude, int64_t time, double proximity, char* buffer,
                            int size) const;

    // The same pieces as strings (empty where the buffer form would write nothing).
    std::string Header() const;
    static std::string TrackHeader();
    static std::string TrackPoint(double latitude, double longitude, double altitude, int64_t time);
    static std::string WaypointHeader();
    static std::string Waypoint(const char* ID, const char* comment, double latitude,
                                double longitude, double altitude, int64_t time, double proximity,
                                short symbol);
    static std::string RouteHeader(int routeIndex, const char* name);
    static std::string RouteWaypoint(const char* ID, const char* comment, double latitude,
                                     double longitude, double altitude, int64_t time,
                                     double proximity);

  private:
    int datumIndex = 120;
    char datumName[64] = "WGS-84";
    char secondDatumName[64] = "WGS-84";
    double DA = 0, DF = 0, DX = 0, DY = 0, DZ = 0;
};
