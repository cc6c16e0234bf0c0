/*
 * Copies tracks, waypoints and routes record by record between the control and a window's data.
 * The Take functions size the window's store first, fill it and empty the control's store last;
 * the Load functions clear the control's store before adding to it. Text is UTF-16 on the
 * control's side and code page 932 on the window's, so each name, id and comment passes through
 * Sjis or Wide. Indices also differ between the sides: the control counts segments from 0, the
 * window counts legs from 1.
 */
#include "app/transfer/TransferCopy.h"

#include <cstdint>
#include <limits>

#include "CommonLib/PlorixFile.h"
#include "app/host/ZelnikHost.h"
#include "platform/CodePage.h"

namespace {

std::string Sjis(const std::u16string& text) {
    return codepage::Utf16ToCp932(text);
}

// A null pointer is read as an empty text.
std::u16string Wide(const char* text) {
    return codepage::Cp932ToUtf16(text ? text : "");
}

// The window keeps a leg number in 16 bits.
constexpr int kMaxLegs = std::numeric_limits<int16_t>::max();

}  // namespace

std::string UnnamedTrackName(int t) {
    return "TRACK-" + std::to_string(t);
}

std::string UnnamedRouteName(int r) {
    return "ROUTE-" + std::to_string(r);
}

// A false result comes before anything is deleted, so the control still holds its tracks when it
// has none to give or the window could not be sized.
bool TakeDownloadedTracks(TZelnik& zelnik, PlorixFile& data) {
    const int n = zelnik.GetTrackCount();
    if (n <= 0) return false;
    if (!data.SetTrackCount(n)) return false;
    const double dA = zelnik.GetMapDatumDeltaA();
    for (int t = 0; t < n; ++t) {
        data.SetTrackSegmentCount(t, zelnik.GetTrackSegmentCount(t));
        std::string name = Sjis(zelnik.GetTrackName(t));
        if (name.empty()) name = UnnamedTrackName(t);
        data.SetTrackName(t, name.c_str());
        const int points = zelnik.GetTrackDataCount(t);
        data.SetTrackDataCount(t, points);
        data.SetTrackSegmentCount(t, zelnik.GetTrackSegmentCount(t));
        // Control segments 0, 1, ... become legs 1, 2, ...; points are numbered through the
        // track. A control whose segments hold more points than it counted for the track
        // cannot write past the window's points: those calls answer 0.
        int i = 0;
        // j restarts in each segment while i runs on: segments of 3 and 2 points fill points 0 to
        // 2 as leg 1 and 3 to 4 as leg 2. The limit on s keeps s + 1 within a short, the last
        // possible leg being 32767.
        for (int s = 0; s < zelnik.GetTrackSegmentCount(t) && s < kMaxLegs; ++s) {
            const int inSegment = zelnik.GetTrackSegmentDataCount(t, s);
            for (int j = 0; j < inSegment && i < points; ++j, ++i) {
                double lat = 0, lon = 0, alt = 0;
                zelnik.GetTrackPosition(t, s, j, lat, lon, alt);
                data.SetTrackPosition(t, i, static_cast<short>(s + 1), lat, lon, alt);
                data.SetTrackGarminTime(t, i, zelnik.GetTrackGarminTime(t, s, j));
            }
        }
        // Computed once the track's points are all in place, with the axis difference of the datum
        // they arrived in.
        data.CalcTrackDistance(t, dA);
    }
    // Emptied only after the last track is copied, since the loop reads from this store
    // throughout.
    zelnik.DeleteTrackAll();
    return true;
}

bool TakeDownloadedWaypoints(TZelnik& zelnik, PlorixFile& data) {
    const int n = zelnik.GetWaypointCount();
    if (n <= 0) return false;
    if (!data.SetWaypointCount(n)) return false;
    for (int i = 0; i < n; ++i) {
        const std::string id = Sjis(zelnik.GetWaypointID(i));
        const std::string comment = Sjis(zelnik.GetWaypointComment(i));
        // SetWaypoint takes Dst before Smbl and Dspl, while AddWaypoint on the upload side takes
        // it last. Numbers convert silently, so a swapped order could compile.
        data.SetWaypoint(i, id.c_str(), comment.c_str(), zelnik.GetWaypointLatitude(i),
                         zelnik.GetWaypointLongitude(i), zelnik.GetWaypointAltitude(i), 0,
                         static_cast<float>(zelnik.GetWaypointDst(i)), zelnik.GetWaypointSmbl(i),
                         zelnik.GetWaypointDspl(i));
    }
    zelnik.DeleteWaypointAll();
    return true;
}

bool TakeDownloadedRoutes(TZelnik& zelnik, PlorixFile& data) {
    const int n = zelnik.GetRouteCount();
    if (n <= 0) return false;
    if (!data.SetRouteCount(n)) return false;
    for (int r = 0; r < n; ++r) {
        std::string name = Sjis(zelnik.GetRouteName(r));
        if (name.empty()) name = UnnamedRouteName(r);
        data.SetRouteName(r, name.c_str());
        const int m = zelnik.GetRouteWaypointCount(r);
        // A route without waypoints, or one whose waypoints cannot be sized, keeps its index and
        // name, and the copy goes on with the next route.
        if (m <= 0 || !data.SetRouteWaypointCount(r, m)) continue;
        for (int j = 0; j < m; ++j) {
            const std::string id = Sjis(zelnik.GetRouteWaypointID(r, j));
            const std::string comment = Sjis(zelnik.GetRouteWaypointComment(r, j));
            data.SetRouteWaypoint(
                r, j, id.c_str(), comment.c_str(), zelnik.GetRouteWaypointLatitude(r, j),
                zelnik.GetRouteWaypointLongitude(r, j), zelnik.GetRouteWaypointAltitude(r, j),
                static_cast<float>(zelnik.GetRouteWaypointDst(r, j)),
                zelnik.GetRouteWaypointSmbl(r, j), zelnik.GetRouteWaypointDspl(r, j));
        }
    }
    zelnik.DeleteRouteAll();
    return true;
}

void LoadTracksIntoControl(const PlorixFile& data, TZelnik& zelnik) {
    if (data.trackCount <= 0) return;
    zelnik.DeleteTrackAll();
    int stored = 0;  // the control's tracks: a track it refused takes no index there
    for (int t = 0; t < data.trackCount; ++t) {
        // Zero-filled, so a name that is not written reads as an empty text.
        char name[32] = {};
        data.GetTrackName(t, name, sizeof name);
        if (!zelnik.AddTrack(Wide(name))) continue;
        // The index in the control can fall behind t: if track 1 of tracks 0, 1 and 2 is refused,
        // track 2 is stored as 1. Later calls must use tc for the control and t for the window.
        const int tc = stored++;
        // Legs without points are left out, so the legs after one still go to the receiver.
        int segment = 0;
        // Legs are counted from 1 and segment from 0, and segment advances only after a leg was
        // added: with leg 2 empty, legs 1 and 3 become segments 0 and 1.
        for (int s = 1; s <= data.GetTrackSegmentCount(t); ++s) {
            int first = -1, last = -1;
            if (!data.GetTrackSegmentRange(t, s, &first, &last) || first < 0 || last < first)
                continue;
            // A refused segment ends this track only. The segments already added stay, and the
            // next track is still tried.
            if (!zelnik.AddTrackSegment(tc)) break;
            // The range includes its last point, so a leg with first equal to last has one point.
            for (int k = first; k <= last; ++k) {
                double lat = 0, lon = 0, alt = 0;
                data.GetTrackPosition(t, k, &lat, &lon, &alt);
                // Subtracting the epoch gives the control's scale, in which the epoch itself is 0.
                // Downloads need no such step, because SetTrackGarminTime takes that scale
                // directly.
                const auto time =
                    static_cast<int32_t>(data.GetTrackTime(t, k) - PlorixFile::kGarminEpoch);
                zelnik.AddTrackData(tc, segment, lat, lon, alt, time);
            }
            ++segment;
        }
    }
}

void LoadWaypointsIntoControl(const PlorixFile& data, TZelnik& zelnik) {
    if (data.waypointCount <= 0) return;
    zelnik.DeleteWaypointAll();
    for (int i = 0; i < data.waypointCount; ++i) {
        char id[64] = {};
        char comment[64] = {};
        // The first id that cannot be read ends the copy; the waypoints added before it stay in
        // the control.
        if (!data.GetWaypointID(i, id, sizeof id)) break;
        data.GetWaypointComment(i, comment, sizeof comment);
        double lat = 0, lon = 0, alt = 0;
        data.GetWaypointPosition(i, &lat, &lon, &alt);
        zelnik.AddWaypoint(Wide(id), Wide(comment), lat, lon, alt, data.GetWaypointSmbl(i),
                           data.GetWaypointDspl(i), data.GetWaypointDst(i));
    }
}

void LoadRoutesIntoControl(const PlorixFile& data, TZelnik& zelnik) {
    zelnik.DeleteRouteAll();
    int stored = 0;
    for (int r = 0; r < data.routeCount; ++r) {
        char name[64] = {};
        data.GetRouteName(r, name, sizeof name);
        // As with tracks, a refused route takes no index in the control, so rc addresses the
        // control and r the window.
        if (!zelnik.AddRoute(Wide(name))) continue;
        const int rc = stored++;
        for (int j = 0; j < data.GetRouteWaypointCount(r); ++j) {
            char id[64] = {};
            char comment[64] = {};
            data.GetRouteWaypointID(r, j, id, sizeof id);
            data.GetRouteWaypointComment(r, j, comment, sizeof comment);
            double lat = 0, lon = 0, alt = 0;
            data.GetRouteWaypointPosition(r, j, &lat, &lon, &alt);
            zelnik.AddRouteWaypoint(
                rc, Wide(id), Wide(comment), lat, lon, alt, data.GetRouteWaypointSmbl(r, j),
                data.GetRouteWaypointDspl(r, j), data.GetRouteWaypointDst(r, j));
        }
    }
}
