// Native data files of every version, written once from the record layouts (data/make-golden.py)
// and kept, each with what it must load as beside it (<name>.expected.txt). Unlike the files
// NativeFileTest builds, these cannot change together with the reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "platform/FileOutput.h"

namespace fs = std::filesystem;

namespace {

// What the object holds before loading: a version 2 file must leave it.
constexpr int32_t kZoneBeforeLoading = 3600;

std::string DataPath(const std::string& name) {
    return std::string(PLORIX_TEST_DATA_DIR) + "/" + name;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(fileio::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// The expected text without its comment lines.
std::string Expected(const std::string& name) {
    std::ifstream in(DataPath(name + ".expected.txt"));
    EXPECT_TRUE(in.good()) << name;
    std::string text;
    for (std::string line; std::getline(in, line);)
        if (line.empty() || line[0] != '#') text += line + '\n';
    return text;
}

// The shortest decimal that reads back as the same value: exact, and as written in the file.
template <typename T>
std::string Exact(T v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
    return std::string(buf, end);
}

std::string Millimetres(double metres) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, metres, std::chars_format::fixed, 3).ptr;
    return std::string(buf, end);
}

// Shift-JIS and other bytes outside printable ASCII as \xNN, so the text stays one line of ASCII.
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\') {
            out += *c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        }
    }
    return out + '"';
}

// Everything a caller can read of the object, one line per track, leg, point, waypoint and
// route. Altitudes and dst are float32 and print as such. Distances are from the first point
// to the millimetre: older versions compute them on loading, and the file format does not fix
// their last bit; the goldens store whole millimetres.
std::string Dump(const PlorixFile& f) {
    std::ostringstream out;
    out << "timeZone " << f.timeZone << "\ntracks " << f.trackCount << '\n';
    for (int t = 0; t < f.trackCount; ++t) {
        const int n = f.GetTrackDataCount(t);
        const int legs = f.GetTrackSegmentCount(t);
        out << "track " << t << " name " << Quoted(f.GetTrackName(t, nullptr, 0)) << " points " << n
            << " legs " << legs << '\n';
        std::vector<int> legOf(static_cast<size_t>(n), 0);
        for (int s = 1; s <= legs; ++s) {
            int first = -1, last = -1;
            f.GetTrackSegmentRange(t, s, &first, &last);
            out << "leg " << t << '.' << s << " points " << f.GetTrackSegmentDataCount(t, s)
                << " first " << first << " last " << last << '\n';
            for (int i = first; i >= 0 && i <= last; ++i) legOf[static_cast<size_t>(i)] = s;
        }
        for (int i = 0; i < n; ++i) {
            double lat, lon, alt;
            f.GetTrackPosition(t, i, &lat, &lon, &alt);
            out << "point " << t << '.' << i << " leg " << legOf[static_cast<size_t>(i)] << " lat "
                << Exact(lat) << " lon " << Exact(lon) << " alt " << Exact(static_cast<float>(alt))
                << " time " << f.GetTrackTime(t, i) << " direction " << f.GetTrackDirection(t, i)
                << " distance " << Millimetres(f.GetTrackDistance(t, 0, i)) << '\n';
        }
    }
    out << "waypoints " << f.waypointCount << '\n';
    for (int i = 0; i < f.waypointCount; ++i) {
        double lat, lon, alt;
        f.GetWaypointPosition(i, &lat, &lon, &alt);
        out << "waypoint " << i << " ID " << Quoted(f.GetWaypointID(i, nullptr, 0)) << " comment "
            << Quoted(f.GetWaypointComment(i, nullptr, 0)) << " lat " << Exact(lat) << " lon "
            << Exact(lon) << " alt " << Exact(static_cast<float>(alt)) << " rad "
            << f.GetWaypointRad(i) << " dst " << Exact(static_cast<float>(f.GetWaypointDst(i)))
            << " smbl " << f.GetWaypointSmbl(i) << " dspl " << f.GetWaypointDspl(i) << '\n';
    }
    out << "routes " << f.routeCount << '\n';
    for (int r = 0; r < f.routeCount; ++r) {
        const int n = f.GetRouteWaypointCount(r);
        out << "route " << r << " name " << Quoted(f.GetRouteName(r, nullptr, 0)) << " waypoints "
            << n << '\n';
        for (int i = 0; i < n; ++i) {
            double lat, lon, alt;
            f.GetRouteWaypointPosition(r, i, &lat, &lon, &alt);
            out << "routewaypoint " << r << '.' << i << " ID "
                << Quoted(f.GetRouteWaypointID(r, i, nullptr, 0)) << " comment "
                << Quoted(f.GetRouteWaypointComment(r, i, nullptr, 0)) << " lat " << Exact(lat)
                << " lon " << Exact(lon) << " alt " << Exact(static_cast<float>(alt)) << " dst "
                << Exact(static_cast<float>(f.GetRouteWaypointDst(r, i))) << " smbl "
                << f.GetRouteWaypointSmbl(r, i) << " dspl " << f.GetRouteWaypointDspl(r, i) << '\n';
        }
    }
    return out.str();
}

PlorixFile Loaded(const std::string& name) {
    PlorixFile f;
    f.timeZone = kZoneBeforeLoading;
    EXPECT_EQ(f.LoadFile(DataPath(name).c_str()), 1) << name;
    return f;
}

TEST(NativeGolden, EveryVersionLoadsAsWritten) {
    for (const char* name :
         {"v2.zub", "v3.zub", "v4.zub", "v5.px2", "v6.px2", "v7.zub", "v8.px2", "v8-other.px2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Dump(Loaded(name)), Expected(name));
    }
}

TEST(NativeGolden, SaveWritesTheGoldenBytes) {
    struct Case {
        const char* loaded;
        const char* saved;
    };
    const Case cases[] = {
        // The writer's own file comes back byte for byte.
        {"v8.px2", "v8.px2"},
        // Another writer's file comes back in the writer's order and without what the reader
        // did not take (cut texts, a route waypoint's rad, the route header's spare bytes).
        {"v8-other.px2", "v8-other.saved.px2"},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("plorix-golden-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        const std::string out = (dir / "saved.px2").string();
        ASSERT_EQ(Loaded(c.loaded).SaveFile(out.c_str()), 1);
        const std::string saved = ReadBytes(out), golden = ReadBytes(DataPath(c.saved));
        EXPECT_EQ(saved.size(), golden.size());
        const auto at =
            std::mismatch(saved.begin(), saved.end(), golden.begin(), golden.end()).first;
        EXPECT_EQ(at - saved.begin(),
                  static_cast<std::ptrdiff_t>(std::min(saved.size(), golden.size())))
            << "first differing byte";
    }
    fs::remove_all(dir);
}

}  // namespace
