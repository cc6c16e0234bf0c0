/*
 * Fills a PlorixFile with small fixed sets of tracks, waypoints and routes, and gives tests
 * byte-exact file reading and a temporary folder. The track and route functions address what they
 * add by fixed index from 0, so they expect a PlorixFile that holds none yet. Golden passes its
 * path to ReadFile, so expected and written files are read the same way.
 */
#include "PotPcx5Fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace potfixture {
namespace {

// `garmin` is stored unconverted, and `leg` goes in with the point; AddTracks sets each track's
// leg count separately, to the highest leg used.
void AddPoint(PlorixFile& f, int t, short leg, double lat, double lon, double alt, int garmin) {
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.alt = static_cast<float>(alt);
    p.time = garmin;
    p.segment = leg;
    f.AddTrackData(t, p);
}

}  // namespace

void AddTracks(PlorixFile& f) {
    f.AddTrack(2);
    f.SetTrackName(0, "T1");
    AddPoint(f, 0, 1, 35.5, -139.25, 123.5, 590213106);  // 2008-09-13 04:05:06 UTC
    AddPoint(f, 0, 1, 35.5 + 30.0 / 3600, -139.25, -12.7, 590213170);
    AddPoint(f, 0, 2, -0.12, 0.5, 0, 600134399);  // 2009-01-05 23:59:59 UTC
    f.SetTrackSegmentCount(0, 2);
    f.SetTrackName(1, "T2");
    AddPoint(f, 1, 1, 10, 20, 1000.4, 0);
    f.SetTrackSegmentCount(1, 1);
}

void AddPotWaypoints(PlorixFile& f) {
    f.SetWaypointCount(2);
    f.SetWaypoint(0, "CAMPSITE", "lake", 35.5, 139.25, -12.7, 50, 0, 0, 0);
    f.SetWaypoint(1, "", "", -0.12, -0.12, 0, 0, 0, 0, 0);
}

void AddPotRoutes(PlorixFile& f) {
    f.AddRoute();
    f.SetRouteName(0, "R1");
    f.InsertRouteWaypoint(0, 99999, "A1", "first", 35.5, 139.25, 10, 0, 0, 0);
    f.InsertRouteWaypoint(0, 99999, "A2", "", 35.5 + 30.0 / 3600, 139.25, 20, 0, 0, 0);
    f.AddRoute();
    f.SetRouteName(1, "R2");
    f.InsertRouteWaypoint(1, 99999, "B1", "x", 1, 2, 0, 0, 0, 0);
}

void AddPcx5Waypoints(PlorixFile& f) {
    f.SetWaypointCount(2);
    f.SetWaypoint(0, "WAYPOINT01", "lake", 35.5, 139.25, -12.7, 0, 0, 18, 0);
    // "A" and three kanji: the sixth byte is the first half of the third kanji.
    f.SetWaypoint(1, "A\x93\x8c\x8b\x9e\x89\x77", "", -0.12, 5.5, 123.5, 0, 0, 0, 0);
}

void AddPcx5Routes(PlorixFile& f) {
    f.AddRoute();
    f.SetRouteName(0, "R1");
    f.InsertRouteWaypoint(0, 99999, "A1", "first", 35.5, 139.25, 10, 0, 0, 0);
    f.InsertRouteWaypoint(0, 99999, "A2", "", -0.12, 5.5, 20, 0, 0, 0);
    f.AddRoute();
    f.SetRouteName(1, "R2");
    f.InsertRouteWaypoint(1, 99999, "B1", "x", 1, 2, 0, 0, 0, 0);
}

// Binary mode keeps CR LF pairs as they are on disk, so comparisons see the line ends. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden(const char* name) {
    return ReadFile(std::filesystem::path(PLORIX_TEST_DATA_DIR) / name);
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "plorix-pot-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and it
    // creates the folder in the same step.
    path_ = ::mkdtemp(templ.data());
}

TempDir::~TempDir() {
    std::filesystem::remove_all(path_);
}

}  // namespace potfixture
