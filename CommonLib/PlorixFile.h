// The data of one map window: tracks (points grouped into numbered legs), waypoints and routes,
// with the geometry the program shows (distances, bearings, bounding box, moving part of a leg).
//
// Results follow one convention: 1 for success, 0 for failure, unless an operation says
// otherwise; a bad index never throws and never changes anything. Text fields hold 8-bit
// Shift-JIS; limits count bytes.
//
// Storage grows amortised (std::vector), so appending n records costs O(n). The counts
// `trackCount`, `waypointCount`, `routeCount` (and `dataCount`/`waypointCount` of a record) are
// read by callers and kept equal to the stored records by every operation; callers never write
// them. Index checks go against the stored records themselves, so even a stray write to a count
// can never lead to an access outside them.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "CommonLib/PositionSummary.h"
#include "CommonLib/SystemTime.h"
#include "CommonLib/TrackLegs.h"

// One track point; 44 bytes in the native file (written field by field, never as a struct).
struct TrackData {
    double lat = 0;         // degrees, north positive
    double lon = 0;         // degrees, east positive
    int32_t time = 0;       // seconds since 1989-12-31 00:00:00 UTC
    int16_t segment = 0;    // leg number from 1
    int16_t direction = 0;  // whole degrees from the previous point (0 for the first)
    float alt = 0;          // metres
    double distance = 0;    // metres along the track from its first point
    uint8_t reserved[8] = {};
};

// One waypoint, also one route waypoint.
struct WaypointData {
    double lat = 0;
    double lon = 0;
    float alt = 0;
    int16_t rad = 0;  // radius value from POT and text imports; not used for route waypoints
    float dst = 0;    // proximity distance
    int16_t smbl = 0;
    int16_t dspl = 0;
    char ID[24] = {};
    char comment[64] = {};
};

// One track: its points are stored leg after leg in ascending leg number.
struct TrackHeader {
    char name[24] = {};
    int32_t dataCount = 0;     // == pTrackData.size()
    int32_t segmentCount = 0;  // legs are numbered from 1
    std::vector<TrackData> pTrackData;
    TrackLegIndex legIndex;  // kept by PlorixFile with every change of the points
    // Kept by PlorixFile: current after appends, taken anew when asked after other changes.
    mutable PositionSummary positions;
};

// One route: its waypoints in travel order.
struct RouteHeader {
    int32_t waypointCount = 0;  // == pWaypointData.size()
    char name[64] = {};
    std::vector<WaypointData> pWaypointData;
};

// The native file reader's own types (PlorixFileNative.cpp).
class NativeSource;
class NativeSection;

class PlorixFile {
  public:
    // Seconds from 1970-01-01 to 1989-12-31 00:00:00 UTC, the receiver's time base.
    static constexpr int32_t kGarminEpoch = 631065600;

    // ---- Lifetime and whole object (PlorixFile.cpp) ----
    // A new object takes the process-wide time-zone offset as its `timeZone`.
    PlorixFile();
    PlorixFile(const PlorixFile& src) = default;  // deep: every level is copied
    PlorixFile& operator=(const PlorixFile& src) = default;
    ~PlorixFile() = default;

    // The process-wide offset (seconds west of UTC) that new objects take; the program sets it
    // at start-up and before every transfer from the system's standard bias.
    static void SetDefaultTimeZone(int32_t secondsWest);
    static int32_t DefaultTimeZone();

    // Bounding box of all data with margins; the whole world when the data has no extent.
    // Answered from bounds kept with the records: after a change, only the track (or the kind of
    // waypoints) it touched is walked again, once. Like every call, never on two threads at once.
    void GetDataRange(double* west, double* north, double* east, double* south, double* maxAlt,
                      double* minAlt) const;

    // ---- Native data file (PlorixFileNative.cpp) ----
    // Writes version 8 through a temporary file renamed over `path`; 0 when any step fails, and
    // then the previous file stays as it was.
    int SaveFile(const char* path) const;
    // Appends the contents of a version 2 to 8 file; 0 (object unchanged) when the file cannot be
    // read or its header is refused. Damaged sections keep what they added before the damage.
    int LoadFile(const char* path);
    // The same on bytes already in memory.
    int LoadBytes(std::span<const uint8_t> file);
    // The bytes SaveFile writes.
    std::vector<uint8_t> SaveBytes() const;

    // ---- Time and geometry (PlorixFileGeometry.cpp) ----
    // Seconds since 1970 UTC of a local calendar time (the system's standard bias, no DST).
    // Times pass in 64 bits: a receiver's times run past 2038.
    static int64_t SystemTimeToTime(const SYSTEMTIME* local);
    // Calendar fields of t seconds after 1970-01-01 00:00:00, without any zone shift.
    static void TimeToSystemTime(int64_t t, short* year, short* month, short* day, short* hour,
                                 short* minute, short* second);
    // Metres on a sphere of radius 6378137 - dA.
    static double CalcGreatCircleDistance(double lat1, double lon1, double lat2, double lon2,
                                          double dA);
    // Initial course from point 1 to point 2, degrees clockwise from north, 0 to below 360.
    static double CalcDirection(double lat1, double lon1, double lat2, double lon2);

    // ---- Tracks (PlorixFileTracks.cpp) ----
    void DeleteTrackAll();
    int SetTrackCount(int n);
    int AddTrack(int n);
    int DeleteTrack(int t);
    int CopyTracks(const PlorixFile* src);
    int SetTrackName(int t, const char* name);
    const char* GetTrackName(int t, char* buf, int len) const;
    int GetTrackDataCount(int t) const;
    int SetTrackDataCount(int t, int n);
    // Appends one point to track t (amortised); the point is stored as given. 1, or 0 for a bad t.
    int AddTrackData(int t, const TrackData& point);
    // Lowers the point count of track t to n (0 <= n <= its count); 0 otherwise.
    int TruncateTrackDataCount(int t, int n);
    int SetTrackSegmentCount(int t, int n);
    int GetTrackSegmentCount(int t) const;
    // Leg look-ups answer from the index kept with the track: a leg costs its own points only.
    int GetTrackSegmentDataCount(int t, int s) const;
    int GetTrackSegmentRange(int t, int s, int* first, int* last) const;
    // Every leg 1 to segmentCount of track t that holds points, ascending, with its points; one
    // pass over the track whatever its leg count (see TrackLegs). Empty for a bad t.
    TrackLegs GetTrackLegs(int t) const;
    // The points of track t as stored (empty for a bad t); valid while the track is unchanged.
    std::span<const TrackData> GetTrackPoints(int t) const;
    // Whether every point of track t has a finite latitude and longitude (so a painter need not
    // ask point by point); known from the last change on, false for a bad t.
    bool TrackPositionsFinite(int t) const;
    int JoinTrackSegment(int t, int s);
    int DeleteTrackSegment(int t, int s);
    int SetTrackPosition(int t, int i, short segment, double lat, double lon, double alt);
    int GetTrackPosition(int t, int i, double* lat, double* lon, double* alt) const;
    int SetTrackGarminTime(int t, int i, int time);
    // Seconds since 1970 UTC: the stored time plus kGarminEpoch, which runs to 2058 and so
    // needs 64 bits.
    int64_t GetTrackTime(int t, int i) const;
    double GetTrackDistance(int t, int i, int j) const;
    short GetTrackDirection(int t, int i) const;
    int GetTrackElapsedTime(int t, int i, int j) const;
    int FindMovingRange(int t, int s, double speedKmh, int* first, int* last) const;
    int CalcTrackDistance(int t, double dA);

    // ---- Waypoints (PlorixFileWaypoints.cpp) ----
    void DeleteWaypointAll();
    int SetWaypointCount(int n);
    // Index of the first new record (the former count), or -1 for n <= 0 or a failed
    // allocation: 0 is a valid answer (the first waypoint of an empty object).
    int AddWaypoint(int n);
    int CopyWaypoints(const PlorixFile* src);
    int TruncateWaypointCount(int n);
    int SetWaypoint(int i, const char* ID, const char* comment, double lat, double lon, double alt,
                    short rad, float dst, short smbl, short dspl);
    const char* GetWaypointID(int i, char* buf, int len) const;
    const char* GetWaypointComment(int i, char* buf, int len) const;
    int GetWaypointPosition(int i, double* lat, double* lon, double* alt) const;
    short GetWaypointRad(int i) const;
    double GetWaypointDst(int i) const;
    short GetWaypointSmbl(int i) const;
    short GetWaypointDspl(int i) const;

    // ---- Routes (PlorixFileRoutes.cpp) ----
    void DeleteRouteAll();
    int SetRouteCount(int n);
    int AddRoute();  // the new routeCount, 0 on failure
    int DeleteRoute(int r);
    int CopyRoutes(const PlorixFile* src);
    int SetRouteName(int r, const char* name);
    const char* GetRouteName(int r, char* buf, int len) const;
    int GetRouteWaypointCount(int r) const;
    int SetRouteWaypointCount(int r, int n);
    int TruncateRouteWaypointCount(int r, int n);
    int SetRouteWaypoint(int r, int i, const char* ID, const char* comment, double lat, double lon,
                         double alt, float dst, short smbl, short dspl);
    int InsertRouteWaypoint(int r, int pos, const char* ID, const char* comment, double lat,
                            double lon, double alt, float dst, short smbl, short dspl);
    int DeleteRouteWaypoint(int r, int i);
    const char* GetRouteWaypointID(int r, int i, char* buf, int len) const;
    const char* GetRouteWaypointComment(int r, int i, char* buf, int len) const;
    int GetRouteWaypointPosition(int r, int i, double* lat, double* lon, double* alt) const;
    double GetRouteWaypointDst(int r, int i) const;
    short GetRouteWaypointSmbl(int r, int i) const;
    short GetRouteWaypointDspl(int r, int i) const;
    double CalcRouteDistance(int r, int i, int j) const;

    // ---- Import and export formats (formats/*.cpp) ----
    // kind: 1 tracks, 2 waypoints, 3 routes.
    int ImportPot(const char* path, int kind);
    int ExportPot(const char* path, int kind, const char* datumName, const char* ellipsoidName,
                  double dA, double dF, double dX, double dY, double dZ);
    int ExportPcx5(const char* path, int kind, int datumIndex, const char* datumName,
                   const char* secondDatumName, double DA, double DF, double DX, double DY,
                   double DZ);
    int ImportProAtlas(const char* path, int kind);
    int ExportProAtlas(const char* path, int kind);
    int ImportText(const char* path, int kind, int coordinateFormat);
    int ExportText(const char* path, int kind, int coordinateFormat);
    // colours: COLORREF values 0x00BBGGRR; null means the default table of eight.
    int ExportMapServer(const char* path, bool wgs84, bool tracks, bool waypoints, bool routes,
                        const int32_t* colours, int colourCount, int lineWidth);
    int ImportMapServer(const char* path, int kind);
    int ImportIgc(const char* path, int kind);
    int ExportIgc(const char* path, int kind, const char* competitionId, const char* datumName);
    int ExportKml(const char* path, int kind);

    // Read by callers; kept equal to the stored records by every operation.
    int32_t trackCount = 0;
    int32_t waypointCount = 0;
    int32_t routeCount = 0;
    // Seconds west of UTC (UTC minus local standard time); read and written by callers.
    int32_t timeZone = 0;

  private:
    TrackHeader* Track(int t);
    const TrackHeader* Track(int t) const;
    TrackData* Point(int t, int i);
    const TrackData* Point(int t, int i) const;
    const WaypointData* Waypoint(int i) const;
    // Leg s of track t from the track's index; false for a bad t or s or a leg without points.
    bool FindLeg(int t, int s, TrackLeg* leg) const;
    static void RebuildLegIndex(TrackHeader& h);
    // The kept summaries, taken anew first when out of date.
    static const PositionSummary& TrackPositions(const TrackHeader& h);
    const PositionSummary& WaypointPositions() const;
    const PositionSummary& RoutePositions() const;
    RouteHeader* Route(int r);
    const RouteHeader* Route(int r) const;
    const WaypointData* RouteWaypoint(int r, int i) const;
    // Bring the public counts back in line with the stored records.
    void SyncTrackCount() { trackCount = static_cast<int32_t>(pTrackHeader.size()); }
    void SyncWaypointCount() { waypointCount = static_cast<int32_t>(pWaypointData.size()); }
    void SyncRouteCount() { routeCount = static_cast<int32_t>(pRouteHeader.size()); }

    // Native file: the header, then the three sections in this order, each appending.
    int Load(NativeSource& source);
    void ReadTrackSection(NativeSection& section, int32_t version);
    void ReadWaypointSection(NativeSection& section, int32_t version);
    void ReadRouteSection(NativeSection& section, int32_t version);

    std::vector<TrackHeader> pTrackHeader;
    std::vector<WaypointData> pWaypointData;
    std::vector<RouteHeader> pRouteHeader;
    // Of all waypoints, and of all route waypoints route after route.
    mutable PositionSummary waypointPositions_;
    mutable PositionSummary routePositions_;

    static std::atomic<int32_t> defaultTimeZone_;
};
