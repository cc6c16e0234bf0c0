// garminsim-pty: a simulated Garmin eTrex on a pseudo-terminal, to try the map program without a
// receiver. It prints the device path of the receiver (first line) and of a second line that
// sends NMEA positions along the same walk (second line), then serves until it is stopped.
//
//   ZELNIK_COM1=<first path> ZELNIK_COM2=<second path> plorix2
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GarminSim.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimRecords.h"
#include "tests/support/SimTracks.h"
#include "tests/support/SimWaypoints.h"

namespace {

// A signal handler may write little else than this type. The send loop reads it once a round, so a
// stop can take about a second to show.
volatile sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

struct Place {
    const char* name;
    const char* comment;
    double lat;
    double lon;
};

// A walk in central Tokyo (WGS 84).
constexpr Place kPlaces[] = {
    {"TOKYO ST", "Tokyo Station", 35.681236, 139.767125},
    {"KOKYO", "Imperial Palace", 35.685175, 139.752800},
    {"HIBIYA", "Hibiya Park", 35.673600, 139.755900},
    {"GINZA", "Ginza 4-chome", 35.671700, 139.765000},
    {"NIHONBASHI", "Nihonbashi bridge", 35.684000, 139.774300},
};

// The point at `t` (0..1) of the walk through every place and back to the first.
void WalkAt(double t, double& lat, double& lon) {
    const int n = int(std::size(kPlaces));
    // Splits `t` into a leg and a fraction of it: with five places, 0.3 gives 1.5, halfway from
    // KOKYO to HIBIYA. The modulo wraps 1.0 to the first place; a negative `t` would index before
    // the table.
    const double at = t * n;
    const int i = int(at) % n;
    const double f = at - std::floor(at);
    const Place& a = kPlaces[i];
    const Place& b = kPlaces[(i + 1) % n];
    lat = a.lat + (b.lat - a.lat) * f;
    lon = a.lon + (b.lon - a.lon) * f;
}

// Spreads the points evenly from `from` to `to`, both ends included, 15 seconds apart. It needs at
// least two points for a track, since one would divide zero by zero.
sim::SimTrack Walk(const char* name, int points, uint32_t start, double from, double to) {
    sim::SimTrack track;
    track.name = name;
    for (int i = 0; i < points; ++i) {
        sim::SimTrackPoint p;
        WalkAt(from + (to - from) * i / (points - 1), p.latitude, p.longitude);
        p.altitude = 20.0f + 5.0f * float(std::sin(i * 0.1));
        p.time = start + uint32_t(i) * 15u;
        // Splits the track in two segments; 240 points break at index 120.
        p.newSegment = i == 0 || i == points / 2;
        track.points.push_back(p);
    }
    return track;
}

sim::SimWaypoint Waypoint(const Place& place) {
    sim::SimWaypoint w;
    w.ident = place.name;
    w.comment = place.comment;
    // Waypoints hold semicircles, whereas the track points above take degrees.
    w.lat = sim::ToSemicircles(place.lat);
    w.lon = sim::ToSemicircles(place.lon);
    w.alt = 20.0f;
    w.smbl = 18;
    return w;
}

std::string Nmea(const std::string& body) {
    unsigned sum = 0;
    // The checksum is the XOR of the characters between `$` and `*`, neither included. The cast
    // keeps a negative char from setting higher bits, so two hex digits suffice.
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// Formats degrees and minutes run together: 35.681236 with two degree digits gives 3540.8742. The
// sign is dropped, so the caller must name the hemisphere.
std::string Angle(double value, int degreeDigits) {
    const double a = std::fabs(value);
    const int deg = int(a);
    char text[32];
    // Width 7 pads the minutes to two whole digits, so 5.5 becomes 05.5000.
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, deg, (a - deg) * 60.0);
    return text;
}

// RMC and GGA once a second, walking along the track.
void SendPositions(int master) {
    for (int second = 0; !g_stop; ++second) {
        double lat = 0, lon = 0;
        // One lap takes 600 seconds; second 150 is a quarter of the way round.
        WalkAt(std::fmod(second / 600.0, 1.0), lat, lon);
        // The clock counts from start-up, not the time of day: second 3725 reads 010205.
        const int h = (second / 3600) % 24, m = (second / 60) % 60, s = second % 60;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d%02d%02d", h, m, s);
        const std::string la = Angle(lat, 2), lo = Angle(lon, 3);
        const std::string text =
            Nmea(std::string("GPRMC,") + clock + ",A," + la + ",N," + lo + ",E,2.7,45.0,221226,,") +
            Nmea(std::string("GPGGA,") + clock + "," + la + ",N," + lo +
                 ",E,1,08,0.9,25.0,M,39.0,M,,");
        // The master does not block, so with nobody reading, its buffer fills and EAGAIN comes
        // back; that second's text is dropped and the walk goes on. Other errors end the loop.
        if (::write(master, text.data(), text.size()) < 0 && errno != EAGAIN) break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

}  // namespace

int main() {
    const sim::Model model = sim::ETrex();
    sim::GarminSimulator receiver;
    receiver.SetProduct(model.product);
    auto tracks = std::make_shared<sim::SimTracks>();
    // Both features take the record types of the model whose product is announced, so the two
    // agree.
    auto waypoints = std::make_shared<sim::WaypointFeature>(model.types);
    auto routes = std::make_shared<sim::RouteFeature>(model.types);
    tracks->SetTracks({Walk("ACTIVE LOG", 240, 1040000000u, 0.0, 1.0),
                       Walk("MORNING", 60, 1040100000u, 0.0, 0.4)});
    std::vector<sim::SimWaypoint> places;
    for (const Place& p : kPlaces) places.push_back(Waypoint(p));
    waypoints->Set(places);
    sim::SimRoute route;
    route.name = "PALACE LOOP";
    // Repeats the first place to close the loop.
    route.points = {places[0], places[1], places[2], places[0]};
    routes->Set({route});
    receiver.AddFeature(tracks);
    receiver.AddFeature(waypoints);
    receiver.AddFeature(routes);

    const int nmea = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char nmeaPath[128] = {};
    if (nmea < 0 || grantpt(nmea) != 0 || unlockpt(nmea) != 0 ||
        ptsname_r(nmea, nmeaPath, sizeof nmeaPath) != 0) {
        std::fprintf(stderr, "garminsim-pty: no pseudo-terminal\n");
        return 1;
    }
    // Keeps the line up while the program opens and closes its end.
    const int nmeaSlave = ::open(nmeaPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::fcntl(nmea, F_SETFL, O_NONBLOCK);

    std::printf("%s\n%s\n", receiver.SlavePath().c_str(), nmeaPath);
    // Output to a pipe is buffered, and a script waiting for the paths would not see them while
    // the program serves.
    std::fflush(stdout);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    // Holds the main thread until a signal or a write error; `receiver` must stay alive meanwhile.
    SendPositions(nmea);
    ::close(nmeaSlave);
    ::close(nmea);
    return 0;
}
