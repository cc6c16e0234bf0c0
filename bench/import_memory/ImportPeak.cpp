// Peak memory of reading one large track, by format: run under /usr/bin/time -v (or heaptrack)
// and compare "Maximum resident set size" with the native file's load of the same points.
//
//   import-peak make FOLDER POINTS   writes track.px2, .pot, .txt, .log, .igc and .mps there
//   import-peak FORMAT PATH          reads the file once (FORMAT: px2 pot txt log igc mps)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommonLib/PlorixFile.h"

namespace {

// A walk north-east at a few metres a second, one point a second from 2009, in 100 legs.
PlorixFile Walk(int points) {
    PlorixFile d;
    d.AddTrack(1);
    d.SetTrackName(0, "WALK");
    const int perLeg = points / 100 > 0 ? points / 100 : 1;
    for (int i = 0; i < points; ++i) {
        TrackData p;
        p.lat = 35 + i * 2e-6;
        p.lon = 139 + i * 3e-6;
        p.alt = static_cast<float>(100 + i % 500);
        p.time = 600000000 + i;
        p.segment = static_cast<int16_t>(1 + i / perLeg);
        d.AddTrackData(0, p);
    }
    d.SetTrackSegmentCount(0, 1 + (points - 1) / perLeg);
    d.CalcTrackDistance(0, 0);
    return d;
}

int Make(const std::string& folder, int points) {
    PlorixFile d = Walk(points);
    const std::string base = folder + "/track";
    const bool ok =
        d.SaveFile((base + ".px2").c_str()) &&
        d.ExportPot((base + ".pot").c_str(), 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) &&
        d.ExportText((base + ".txt").c_str(), 1, 1) &&
        d.ExportProAtlas((base + ".log").c_str(), 1) &&
        d.ExportIgc((base + ".igc").c_str(), 1, "walk", "WGS 84") &&
        d.ExportMapServer((base + ".mps").c_str(), true, true, false, false, nullptr, 0, 1);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], std::atoi(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: import-peak make FOLDER POINTS | import-peak FORMAT PATH\n");
        return 2;
    }
    const std::string format = argv[1];
    const char* path = argv[2];
    PlorixFile d;
    int ok = 0;
    if (format == "px2") ok = d.LoadFile(path);
    if (format == "pot") ok = d.ImportPot(path, 1);
    if (format == "txt") ok = d.ImportText(path, 1, 1);
    if (format == "log") ok = d.ImportProAtlas(path, 1);
    if (format == "igc") ok = d.ImportIgc(path, 1);
    if (format == "mps") ok = d.ImportMapServer(path, 1) || d.trackCount > 0;
    long points = 0;
    for (int t = 0; t < d.trackCount; ++t) points += d.GetTrackDataCount(t);
    std::printf("%s: %ld points in %d tracks\n", format.c_str(), points, d.trackCount);
    return ok ? 0 : 1;
}
