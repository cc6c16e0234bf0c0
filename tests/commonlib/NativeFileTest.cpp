/*
 * Builds native files byte by byte and checks what PlorixFile makes of them, both when saving and
 * when loading old, cut or damaged files. The fixture writers turn plain records into sections,
 * FileOf puts the 108-byte header and the offsets in front, and the tests hand the bytes to
 * LoadBytes or LoadFile. Because the fixtures do not come from PlorixFile's own writer, an error
 * shared by its saving and loading still shows up. SaveBytes doubles as the comparison of two
 * objects' contents. The last tests load tracks with absurd leg counts and run the exporters over
 * them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CommonLib/ByteOrder.h"
#include "CommonLib/PlorixFile.h"
#include "platform/FileOutput.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Fixture files written field by field from the documented layouts ----

struct Pt {
    // The order of the fields matters: the tests fill a Pt by position, so {35, 139, 100, 1, 10}
    // means latitude, longitude, time, leg and altitude.
    double lat, lon;
    // Stored seconds; GetTrackTime adds 631065600 to them, so a stored 400 reads back as 400 +
    // 631065600.
    int32_t time;
    int16_t segment;
    float alt;
    // This and distance have defaults so that a point can be given by its first five values.
    // TrackSection writes both from version 6 on; older layouts have no place for them.
    int16_t direction = 0;
    // Its meaning depends on the version: in version 6 the length of the step to this point, from
    // version 7 on the running distance.
    double distance = 0;
};

struct Wp {
    double lat, lon;
    float alt;
    // Reaches the file only from version 8 on; PutWaypoint drops it for older layouts.
    int16_t rad;
    float dst;
    int16_t smbl, dspl;
    std::string ID, comment;
};

struct Rt {
    std::string name;
    std::vector<Wp> waypoints;
};

struct Trk {
    std::string name;
    // The leg count the file declares. It is written as given and may contradict the legs of the
    // points, which the leg count tests rely on.
    int32_t segmentCount;
    std::vector<Pt> points;
};

// Writes one waypoint record, for the waypoint section and the route section alike. The record
// takes 32 bytes up to version 3, 76 in version 4, 116 in versions 5 to 7 and 120 in version 8.
// Fields that a layout lacks are silently dropped, so a test has to expect their default after
// loading.
void PutWaypoint(le::Writer& w, int version, const Wp& p) {
    w.F64(p.lat);
    w.F64(p.lon);
    if (version <= 3) {
        w.Zeros(8);
        w.Text(p.ID.c_str(), 8);
    } else if (version == 4) {
        w.F32(p.dst);
        w.I16(p.smbl);
        w.I16(p.dspl);
        w.Text(p.ID.c_str(), 8);
        w.Text(p.comment.c_str(), 44);
    } else if (version <= 7) {
        w.F32(p.alt);
        w.F32(p.dst);
        w.I16(p.smbl);
        w.I16(p.dspl);
        w.Text(p.ID.c_str(), 24);
        w.Text(p.comment.c_str(), 64);
    } else {
        w.F32(p.alt);
        w.I16(p.rad);
        w.Zeros(2);
        w.F32(p.dst);
        w.I16(p.smbl);
        w.I16(p.dspl);
        // The ID goes out as raw bytes and the next line pads it to 24, so the comment starts at
        // the same place whatever the ID's length: 8 bytes of ID are followed by 16 zeros.
        w.Bytes(p.ID.data(), std::min<size_t>(p.ID.size(), 24));  // may fill all 24 bytes
        w.Zeros(24 - std::min<size_t>(p.ID.size(), 24));
        w.Text(p.comment.c_str(), 64);
    }
}

// Versions up to 5 hold one track; later ones any number with names.
Bytes TrackSection(int version, const std::vector<Trk>& tracks) {
    Bytes b;
    le::Writer w(b);
    if (version <= 5) {
        // The old layout starts right with the point count, without a track count or a name.
        // Further tracks in the list are left out, and an empty list makes at() throw.
        const Trk& t = tracks.at(0);
        w.I32(static_cast<int32_t>(t.points.size()));
        w.I32(t.segmentCount);
        for (const Pt& p : t.points) {
            w.F64(p.lat);
            w.F64(p.lon);
            w.I32(p.time);
            w.I16(p.segment);
            // The filler is not zero, so that a loader which took these bytes for a direction or
            // another value would give a visibly wrong result.
            w.I16(0x5555);  // ignored
            if (version == 5) {
                w.F32(p.alt);
                w.I32(0x55555555);  // ignored
            }
        }
        return b;
    }
    w.I32(static_cast<int32_t>(tracks.size()));
    for (const Trk& t : tracks) {
        w.Text(t.name.c_str(), 24);
        w.I32(static_cast<int32_t>(t.points.size()));
        w.I32(t.segmentCount);
        for (const Pt& p : t.points) {
            w.F64(p.lat);
            w.F64(p.lon);
            w.I32(p.time);
            w.I16(p.segment);
            w.I16(p.direction);
            w.F32(p.alt);
            w.F64(p.distance);
            w.Zeros(8);
        }
    }
    return b;
}

Bytes WaypointSection(int version, const std::vector<Wp>& waypoints) {
    Bytes b;
    le::Writer w(b);
    // Even without waypoints the section holds its 4-byte count. That differs from passing {} to
    // FileOf, which leaves the whole section out.
    w.I32(static_cast<int32_t>(waypoints.size()));
    for (const Wp& p : waypoints) PutWaypoint(w, version, p);
    return b;
}

Bytes RouteSection(int version, const std::vector<Rt>& routes) {
    Bytes b;
    le::Writer w(b);
    // The headers of all routes come first, 72 bytes each, and then the waypoints of all routes in
    // one run. A reader can assign the waypoints to their routes only by the counts in the
    // headers.
    w.I32(static_cast<int32_t>(routes.size()));
    for (const Rt& r : routes) {
        w.I32(static_cast<int32_t>(r.waypoints.size()));
        w.Text(r.name.c_str(), 64);
        w.I32(0x12345678);  // without meaning
    }
    for (const Rt& r : routes)
        for (const Wp& p : r.waypoints) PutWaypoint(w, version, p);
    return b;
}

// A whole file: the header, then the sections given (an empty one gets offset 0).
Bytes FileOf(int version, int32_t timeZone, const Bytes& tracks, const Bytes& waypoints,
             const Bytes& routes) {
    Bytes b;
    le::Writer w(b);
    w.Text("PLORIX", 16);
    w.I32(version);
    // The first section follows the header directly: 16 bytes of text, 4 of version, 12 of
    // offsets, 72 of zeros and 4 of time zone make 108. An omitted section has size 0, so the
    // offset of the next one does not move.
    int32_t at = 108;
    for (const Bytes* s : {&tracks, &waypoints, &routes}) {
        w.I32(s->empty() ? 0 : at);
        at += static_cast<int32_t>(s->size());
    }
    w.Zeros(72);
    w.I32(timeZone);
    for (const Bytes* s : {&tracks, &waypoints, &routes}) b.insert(b.end(), s->begin(), s->end());
    return b;
}

// The path goes one degree north, then one degree east, and the last point repeats the third one's
// place. The step from leg 1 to leg 2 is the eastward one, so distances across a leg border are
// covered too.
const std::vector<Pt> kFourPoints = {
    {35, 139, 100, 1, 10}, {36, 139, 200, 1, 20}, {36, 140, 300, 2, 30}, {36, 140, 400, 2, 40}};
// Every field has a value other than zero, so a field that the loader skips can be told from one
// that it read.
const Wp kWaypoint = {35.5, 139.5, 123.5f, 77, 45.0f, 18, 3, "ABCDEFGH", "comment"};

// Gives each test a folder of its own and the helpers to write, read and load files in it.
class NativeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test programs that run at the same time out of
        // each other's folders. TearDown removes the folder with all it holds.
        dir_ = fs::temp_directory_path() /
               ("plorix-native-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::string Write(const char* name, const Bytes& bytes) const {
        // A plain write: fixtures need no flush to disk.
        std::string p = Path(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good());
        return p;
    }
    static Bytes Read(const std::string& path) {
        std::string s;
        // A failed read is reported but does not stop the test; the caller then compares against
        // whatever arrived.
        EXPECT_TRUE(fileio::ReadWholeFile(path, s));
        return Bytes(s.begin(), s.end());
    }
    // Loads the bytes from memory and from a file on disk; both ways must agree.
    PlorixFile LoadBoth(const Bytes& bytes, int expected = 1) const {
        // Both objects start empty, and equal SaveBytes results stand for equal contents. The
        // object loaded from disk is returned, so the caller's own checks apply to the path
        // through the file. Each call overwrites the same both.px2.
        PlorixFile fromMemory, fromFile;
        EXPECT_EQ(fromMemory.LoadBytes(bytes), expected);
        const std::string p = Write("both.px2", bytes);
        EXPECT_EQ(fromFile.LoadFile(p.c_str()), expected);
        EXPECT_EQ(fromFile.SaveBytes(), fromMemory.SaveBytes());
        return fromFile;
    }
    fs::path dir_;
};

int32_t I32At(const Bytes& b, size_t at) {
    // Copied rather than read through a cast pointer, since the position need not be aligned for
    // an int32_t. The caller must make sure that four bytes exist at that position.
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// ---- Writing ----

TEST_F(NativeFile, EmptyObjectIs120Bytes) {
    PlorixFile f;
    f.timeZone = -32400;
    const std::string p = Path("empty.px2");
    ASSERT_EQ(f.SaveFile(p.c_str()), 1);
    const Bytes b = Read(p);
    ASSERT_EQ(b.size(), 120u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 16),
              std::string("PLORIX\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(I32At(b, 16), 8);
    // The saver writes a section even when it is empty, as a 4-byte count of 0. The offsets are
    // therefore 108, 112 and 116 and the file ends at 120, whereas FileOf gives an omitted section
    // the offset 0.
    EXPECT_EQ(I32At(b, 20), 108);
    EXPECT_EQ(I32At(b, 24), 112);
    EXPECT_EQ(I32At(b, 28), 116);
    EXPECT_EQ(Bytes(b.begin() + 32, b.begin() + 104), Bytes(72, 0));
    EXPECT_EQ(I32At(b, 104), -32400);
    EXPECT_EQ(Bytes(b.begin() + 108, b.end()), Bytes(12, 0));
}

TEST_F(NativeFile, OneTrackOfTwoPointsIsByteExact) {
    PlorixFile f;
    f.timeZone = 0;
    f.AddTrack(1);
    f.SetTrackName(0, "RUN");
    f.SetTrackDataCount(0, 2);
    f.SetTrackPosition(0, 0, 1, 35, 139, 12.5);
    f.SetTrackPosition(0, 1, 1, 36, 139, 20);
    f.SetTrackGarminTime(0, 0, 1000);
    f.SetTrackGarminTime(0, 1, 1060);
    f.CalcTrackDistance(0, 0);
    const Bytes b = f.SaveBytes();
    const double d = PlorixFile::CalcGreatCircleDistance(35, 139, 36, 139, 0);
    // The expected track declares one leg although the test sets no leg count itself. The second
    // point carries the running distance d, and both directions are 0 because the track runs due
    // north.
    Trk t{"RUN", 1, {{35, 139, 1000, 1, 12.5f, 0, 0}, {36, 139, 1060, 1, 20, 0, d}}};
    Bytes expected =
        FileOf(8, 0, TrackSection(8, {t}), WaypointSection(8, {}), RouteSection(8, {}));
    // The track section takes 4 bytes of count, 32 of header and 2 * 44 of points, 124 in all. So
    // the waypoint count lies at 108 + 124 = 232, the route count at 236, and the file ends at
    // 240.
    ASSERT_EQ(b.size(), 240u);
    EXPECT_EQ(I32At(b, 24), 232);
    EXPECT_EQ(I32At(b, 28), 236);
    EXPECT_EQ(b, expected);
}

TEST_F(NativeFile, RoundTripKeepsEverything) {
    PlorixFile f;
    f.timeZone = 18000;
    f.AddTrack(2);
    f.SetTrackName(1, "SECOND");
    for (int i = 0; i < 5; ++i) {
        TrackData p;
        p.lat = 35 + i * 0.01;
        p.lon = 139 - i * 0.01;
        p.time = 1000 + i;
        // Points 0 to 2 fall on leg 1 and points 3 and 4 on leg 2, which matches the leg count of
        // 2 set below.
        p.segment = static_cast<int16_t>(1 + i / 3);
        p.alt = 10.25f * static_cast<float>(i);
        f.AddTrackData(1, p);
    }
    f.SetTrackSegmentCount(1, 2);
    // Track 0 has no points, yet its leg count of 3 has to survive saving and loading; without
    // points there is no highest leg to bind it to.
    f.SetTrackSegmentCount(0, 3);
    f.CalcTrackDistance(1, 0);
    f.AddWaypoint(2);
    f.SetWaypoint(1, "W", "wc", 1, 2, 3, -7, 4.5f, 18, 3);
    f.AddRoute();
    f.AddRoute();
    f.SetRouteName(1, "R2");
    // Index 9 lies past the end of the still empty route, which appends the waypoint. Route 0
    // stays empty, so the file also holds a route header without waypoints.
    f.InsertRouteWaypoint(1, 9, "RW", "rc", 5, 6, 7, 8, 9, 10);
    const std::string p = Path("all.px2");
    ASSERT_EQ(f.SaveFile(p.c_str()), 1);
    PlorixFile g;
    // Set to another value than the saved 18000, so that the check below proves that loading
    // replaced it.
    g.timeZone = 0;
    ASSERT_EQ(g.LoadFile(p.c_str()), 1);
    EXPECT_EQ(g.SaveBytes(), f.SaveBytes());
    EXPECT_EQ(g.timeZone, 18000);
    EXPECT_EQ(g.GetWaypointRad(1), -7);
    EXPECT_EQ(g.GetTrackSegmentCount(0), 3);
    EXPECT_EQ(g.routeCount, 2);
}

TEST_F(NativeFile, SaveFailureKeepsThePreviousFile) {
    PlorixFile small, big;
    const std::string p = Path("keep.px2");
    ASSERT_EQ(small.SaveFile(p.c_str()), 1);
    big.AddTrack(1);
    big.SetTrackDataCount(0, 1000);  // 44 kB

    // A file-size limit makes the write fail the way a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, old{};
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write returns an error instead and SaveFile can report it.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    struct rlimit limit = saved;
    // Only the soft limit goes down, to 4096 bytes, far below the 44 kB to be written. The hard
    // limit stays, since an unprivileged process could not raise it again afterwards.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked later, so that the limit and the signal handling are back to
    // normal before the checks below read files or print anything.
    const int result = big.SaveFile(p.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(p), small.SaveBytes());
    // Exactly one entry in the folder: the failed save left no partial or temporary file beside
    // the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // A folder as target, and a folder that does not exist.
    EXPECT_EQ(big.SaveFile(dir_.string().c_str()), 0);
    EXPECT_EQ(big.SaveFile(Path("missing/x.px2").c_str()), 0);
}

// ---- Reading ----

TEST_F(NativeFile, LoadingTwiceDoublesEverything) {
    // Loading appends to what the object already holds. Two tracks, one waypoint and one route
    // therefore become four, two and two, and route 1, from the second load, must have its own
    // waypoint.
    Trk t{"T", 1, kFourPoints};
    const Bytes file = FileOf(8, 0, TrackSection(8, {t, t}), WaypointSection(8, {kWaypoint}),
                              RouteSection(8, {{"R", {kWaypoint}}}));
    const std::string p = Write("twice.px2", file);
    PlorixFile f;
    ASSERT_EQ(f.LoadFile(p.c_str()), 1);
    ASSERT_EQ(f.LoadFile(p.c_str()), 1);
    EXPECT_EQ(f.trackCount, 4);
    EXPECT_EQ(f.waypointCount, 2);
    EXPECT_EQ(f.routeCount, 2);
    EXPECT_EQ(f.GetRouteWaypointCount(1), 1);
}

TEST_F(NativeFile, RefusedHeadersLeaveTheObjectUnchanged) {
    const Bytes good = FileOf(8, 5, TrackSection(8, {{"T", 1, kFourPoints}}), {}, {});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // The neighbours of the accepted versions and one far off. Version 0 is not among them,
    // because it loads like version 2.
    for (int version : {1, 9, 1000}) {
        Bytes b = good;
        std::memcpy(b.data() + 16, &version, 4);
        cases.push_back({"version", b});
    }
    // One length well short of the 108-byte header and, below, one just a single byte short.
    cases.push_back({"100 bytes", Bytes(good.begin(), good.begin() + 100)});
    cases.push_back({"107 bytes", Bytes(good.begin(), good.begin() + 107)});
    Bytes magic = good;
    magic[5] = 'Y';
    cases.push_back({"magic", magic});
    cases.push_back({"empty", {}});

    PlorixFile f;
    // The object gets a zone other than the file's 5, and a waypoint, so that a load which changed
    // anything before refusing would alter the SaveBytes result.
    f.timeZone = 77;
    f.AddWaypoint(1);
    const Bytes before = f.SaveBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = Write("refused.px2", c.bytes);
        EXPECT_EQ(f.LoadFile(p.c_str()), 0);
        EXPECT_EQ(f.SaveBytes(), before);
    }
    EXPECT_EQ(f.LoadFile(Path("does-not-exist").c_str()), 0);
    EXPECT_EQ(f.LoadFile(dir_.string().c_str()), 0);
    // This device delivers zeros without end, so the load has to give up by itself; a reader that
    // waited for the end of the file would not return.
    EXPECT_EQ(f.LoadFile("/dev/zero"), 0);
    EXPECT_EQ(f.SaveBytes(), before);
}

TEST_F(NativeFile, OldVersionsWithOneTrack) {
    // Points: north, east; legs 1, 1, 2, 2; directions and distances computed on loading.
    const double north = PlorixFile::CalcGreatCircleDistance(35, 139, 36, 139, 0);
    const double east = PlorixFile::CalcGreatCircleDistance(36, 139, 36, 140, 0);
    for (int version : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(version);
        const Bytes file = FileOf(version, -32400, TrackSection(version, {{"", 2, kFourPoints}}),
                                  WaypointSection(version, {kWaypoint}),
                                  RouteSection(version, {{"ROUTE ONE", {kWaypoint, kWaypoint}}}));
        PlorixFile f;
        f.timeZone = 3600;
        ASSERT_EQ(f.LoadBytes(file), 1);
        // Version 2 (and 0, read like it) keeps the object's zone.
        EXPECT_EQ(f.timeZone, version >= 3 ? -32400 : 3600);
        ASSERT_EQ(f.trackCount, 1);
        // The old layout stores no track name, so the loader supplies this one.
        EXPECT_STREQ(f.GetTrackName(0, nullptr, 0), "TRACK LOG");
        ASSERT_EQ(f.GetTrackDataCount(0), 4);
        EXPECT_EQ(f.GetTrackSegmentCount(0), 2);
        EXPECT_EQ(f.GetTrackSegmentDataCount(0, 2), 2);
        EXPECT_EQ(f.GetTrackTime(0, 3), 400 + 631065600);
        EXPECT_EQ(f.GetTrackDirection(0, 1), 0);   // the step to point 1 goes north
        EXPECT_EQ(f.GetTrackDirection(0, 2), 90);  // the step to point 2 goes east
        // The running distance does not restart at the second leg: it adds the step north on leg 1
        // and the step east onto leg 2. The last step has length 0 because points 2 and 3
        // coincide.
        EXPECT_NEAR(f.GetTrackDistance(0, 0, 3), north + east, 1e-6);
        double lat, lon, alt;
        f.GetTrackPosition(0, 2, &lat, &lon, &alt);
        // Of the versions tried here, version 5 alone stores an altitude; the others load as 0.
        EXPECT_EQ(alt, version == 5 ? 30 : 0);

        ASSERT_EQ(f.waypointCount, 1);
        EXPECT_STREQ(f.GetWaypointID(0, nullptr, 0), "ABCDEFGH");
        // The version 4 record does contain the 44-byte comment, but a plain waypoint loads
        // without it. Route waypoints of the same version keep theirs, as checked further down.
        EXPECT_STREQ(f.GetWaypointComment(0, nullptr, 0), version == 5 ? "comment" : "");
        f.GetWaypointPosition(0, &lat, &lon, &alt);
        EXPECT_EQ(lat, 35.5);
        EXPECT_EQ(alt, version == 5 ? 123.5 : 0);
        EXPECT_EQ(f.GetWaypointRad(0), 0);
        EXPECT_EQ(f.GetWaypointDst(0), version >= 4 ? 45 : 0);
        EXPECT_EQ(f.GetWaypointSmbl(0), version >= 4 ? 18 : 0);

        ASSERT_EQ(f.routeCount, 1);
        EXPECT_STREQ(f.GetRouteName(0, nullptr, 0), "ROUTE ONE");
        ASSERT_EQ(f.GetRouteWaypointCount(0), 2);
        // Version 4 route waypoints do take their comment.
        EXPECT_STREQ(f.GetRouteWaypointComment(0, 1, nullptr, 0), version >= 4 ? "comment" : "");
        EXPECT_EQ(f.GetRouteWaypointDspl(0, 1), version >= 4 ? 3 : 0);
    }
}

TEST_F(NativeFile, Version6SumsStepLengths) {
    std::vector<Pt> points = kFourPoints;
    // Read as step lengths, these add up to 0, 100, 150 and 175, which version 6 must give.
    // Version 7 must return them as they stand, even though they fall from 100 to 50.
    const double steps[] = {0, 100, 50, 25};
    for (size_t i = 0; i < 4; ++i) {
        points[i].distance = steps[i];
        // Stored directions 0, 10, 20 and 30 differ from what the positions would give. Point 2 is
        // reached eastward, so a loader that recomputed would answer 90 instead of 20.
        points[i].direction = static_cast<int16_t>(i * 10);
    }
    for (int version : {6, 7}) {
        SCOPED_TRACE(version);
        const Bytes file =
            FileOf(version, 0, TrackSection(version, {{"SIX", 2, points}, {"", 0, points}}),
                   WaypointSection(version, {kWaypoint}), {});
        PlorixFile f;
        ASSERT_EQ(f.LoadBytes(file), 1);
        ASSERT_EQ(f.trackCount, 2);
        EXPECT_STREQ(f.GetTrackName(0, nullptr, 0), "SIX");
        // Version 7 stores running distances already.
        const std::vector<double> expected = version == 6 ? std::vector<double>{0, 100, 150, 175}
                                                          : std::vector<double>{0, 100, 50, 25};
        for (int i = 1; i < 4; ++i) EXPECT_EQ(f.GetTrackDistance(0, 0, i), expected[i]) << i;
        EXPECT_EQ(f.GetTrackDirection(0, 2), 20);  // stored directions stay
        // A track stored without legs gets leg 1 for all its points.
        EXPECT_EQ(f.GetTrackSegmentCount(1), 1);
        // The four points were written on legs 1, 1, 2 and 2; all of them count for leg 1 after
        // loading because the track declares 0 legs.
        EXPECT_EQ(f.GetTrackSegmentDataCount(1, 1), 4);
        EXPECT_STREQ(f.GetWaypointComment(0, nullptr, 0), "comment");
        EXPECT_EQ(f.GetWaypointRad(0), 0);  // no rad before version 8
        double lat, lon, alt;
        f.GetWaypointPosition(0, &lat, &lon, &alt);
        EXPECT_EQ(alt, 123.5);
        EXPECT_EQ(f.routeCount, 0);
    }
}

TEST_F(NativeFile, Version8TextsAndRadius) {
    Wp longId = kWaypoint;
    longId.ID = "ABCDEFGHIJKLMNOPQRSTUVWX";  // 24 bytes, no NUL in the field
    Trk fullName{"", 1, kFourPoints};
    Bytes tracks = TrackSection(8, {fullName});
    // The name starts behind the 4-byte track count and now fills its 24 bytes without a NUL. The
    // loader must stop at the field's end instead of reading on into the point count.
    std::memset(tracks.data() + 4, 'N', 24);  // a name filling its whole field
    const Bytes file =
        FileOf(8, 0, tracks, WaypointSection(8, {longId}), RouteSection(8, {{"R", {kWaypoint}}}));
    PlorixFile f;
    ASSERT_EQ(f.LoadBytes(file), 1);
    EXPECT_EQ(std::string(f.GetTrackName(0, nullptr, 0)), std::string(23, 'N'));
    // Of the 24 ID bytes, A to X, the first 22 remain, A to V. The track name above keeps 23, so
    // the two texts have different limits.
    EXPECT_STREQ(f.GetWaypointID(0, nullptr, 0), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(f.GetWaypointRad(0), 77);
    // Route waypoints never take the radius (and have no getter for it); a save writes 0.
    const Bytes saved = f.SaveBytes();
    // Skips the 4-byte route count and the one 72-byte route header to reach the first route
    // waypoint. Its radius lies 20 bytes in, behind two doubles and the altitude. The file had 77
    // there.
    const size_t routeWaypoint = static_cast<size_t>(I32At(saved, 28)) + 4 + 72;
    int16_t rad;
    std::memcpy(&rad, saved.data() + routeWaypoint + 20, 2);
    EXPECT_EQ(rad, 0);
}

TEST_F(NativeFile, MissingWaypointSectionLoadsTheRest) {
    const Bytes file = FileOf(8, 0, TrackSection(8, {{"T", 1, kFourPoints}}), {},
                              RouteSection(8, {{"R", {kWaypoint}}}));
    // Confirms that the fixture really has offset 0 for the waypoints; the loader has to pass over
    // that section and still read the routes behind it.
    EXPECT_EQ(I32At(file, 24), 0);
    PlorixFile f;
    ASSERT_EQ(f.LoadBytes(file), 1);
    EXPECT_EQ(f.trackCount, 1);
    EXPECT_EQ(f.waypointCount, 0);
    EXPECT_EQ(f.routeCount, 1);
}

// A file is read piece by piece; records across the pieces' borders arrive whole.
TEST_F(NativeFile, LargeSectionsReadInPiecesAsFromMemory) {
    std::vector<Pt> points;
    // The time equals the index, so checking the last time proves that the last record arrived in
    // its place. The legs run from 1 to 5, which matches the declared count.
    for (int i = 0; i < 5000; ++i)
        points.push_back({35 + i * 1e-4, 139, i, static_cast<int16_t>(1 + i / 1000), 1.0f * i});
    std::vector<Wp> waypoints(1500, kWaypoint);
    std::vector<Rt> routes(3, Rt{"R", std::vector<Wp>(700, kWaypoint)});
    for (int version : {5, 8}) {
        SCOPED_TRACE(version);
        const Bytes file =
            FileOf(version, 0, TrackSection(version, {{"BIG", 5, points}}),
                   WaypointSection(version, waypoints), RouteSection(version, routes));
        const PlorixFile f = LoadBoth(file);
        ASSERT_EQ(f.GetTrackDataCount(0), 5000);
        EXPECT_EQ(f.GetTrackTime(0, 4999), 4999 + 631065600);
        EXPECT_EQ(f.waypointCount, 1500);
        EXPECT_EQ(f.GetRouteWaypointCount(2), 700);
        EXPECT_STREQ(f.GetRouteWaypointID(2, 699, nullptr, 0), "ABCDEFGH");
    }
}

// Thousands of small tracks: headers and points lie across every boundary of the pieces a file
// is read in, and a file cut anywhere near one loads the same prefix as the bytes in memory.
TEST_F(NativeFile, SmallRecordsAcrossReadPieces) {
    // The tracks hold 0, 1, 2 or 3 points in turn, so they take 32, 76, 120 or 164 bytes. This
    // shifts the records against the 65536-byte borders, and headers as well as points get split.
    std::vector<Trk> tracks;
    for (int k = 0; k < 3000; ++k)
        tracks.push_back({"T" + std::to_string(k), 1,
                          std::vector<Pt>(static_cast<size_t>(k % 4), kFourPoints[k % 4])});
    const Bytes file = FileOf(8, 0, TrackSection(8, tracks), WaypointSection(8, {kWaypoint}),
                              RouteSection(8, {{"R", {kWaypoint, kWaypoint}}}));
    // Makes sure the track section is long enough for the cuts below: with about 98 bytes a track
    // it runs past the last border tried, 3 * 65536.
    ASSERT_GT(file.size(), 4u * 65536);
    const PlorixFile whole = LoadBoth(file);
    ASSERT_EQ(whole.trackCount, 3000);
    EXPECT_EQ(whole.GetTrackDataCount(2999), 3);
    EXPECT_STREQ(whole.GetTrackName(2999, nullptr, 0), "T2999");
    EXPECT_EQ(whole.GetRouteWaypointCount(0), 2);
    // The cuts reach 50 bytes to either side, more than a 32-byte header or a 44-byte point. All
    // of them fall inside the track section, so some tracks must be absent.
    for (size_t edge : {size_t{65536}, size_t{2 * 65536}, size_t{3 * 65536}})
        for (size_t n = edge - 50; n <= edge + 50; n += 7) {
            SCOPED_TRACE(n);
            const PlorixFile cut = LoadBoth(Bytes(file.begin(), file.begin() + n));
            EXPECT_LT(cut.trackCount, 3000);
        }
}

// ---- Damaged files ----

TEST_F(NativeFile, EveryTruncationLoadsAPrefix) {
    std::vector<Trk> tracks = {{"A", 1, kFourPoints}, {"B", 2, kFourPoints}};
    // One version for each way the sections are laid out or read. Up to version 5 just track "A"
    // is written, since TrackSection takes the first one alone.
    for (int version : {2, 4, 5, 6, 8}) {
        SCOPED_TRACE(version);
        const Bytes file = FileOf(version, 0, TrackSection(version, tracks),
                                  WaypointSection(version, {kWaypoint, kWaypoint}),
                                  RouteSection(version, {{"R", {kWaypoint}}, {"S", {kWaypoint}}}));
        PlorixFile whole;
        ASSERT_EQ(whole.LoadBytes(file), 1);
        // Shorter files are refused for their header, as tested above. From 108 bytes on the load
        // succeeds and keeps the whole records that fit.
        for (size_t n = 108; n < file.size(); ++n) {
            SCOPED_TRACE(n);
            // Every length from memory; every 16th also through a file on disk.
            const Bytes cut(file.begin(), file.begin() + n);
            PlorixFile f;
            if (n % 16 == 0)
                f = LoadBoth(cut);
            else
                ASSERT_EQ(f.LoadBytes(cut), 1);
            // A track that did not arrive counts 0 points, so the sum can be taken without looking
            // at trackCount first.
            EXPECT_LE(f.GetTrackDataCount(0) + f.GetTrackDataCount(1),
                      whole.GetTrackDataCount(0) + whole.GetTrackDataCount(1));
            EXPECT_LE(f.waypointCount, whole.waypointCount);
            // Whatever arrived is the real record, never a zero-filled stand-in.
            for (int i = 0; i < f.waypointCount; ++i)
                EXPECT_STREQ(f.GetWaypointID(i, nullptr, 0), "ABCDEFGH");
            EXPECT_LE(f.routeCount, whole.routeCount);
        }
    }
}

TEST_F(NativeFile, DamagedCountsAndOffsets) {
    const Trk t{"T", 1, kFourPoints};
    const Bytes good = FileOf(8, 0, TrackSection(8, {t, t, t}), WaypointSection(8, {kWaypoint}),
                              RouteSection(8, {{"R", {kWaypoint}}}));
    const size_t trackAt = 108, waypointAt = static_cast<size_t>(I32At(good, 24));
    const size_t routeAt = static_cast<size_t>(I32At(good, 28));
    // Returns a copy of the intact file with one 32-bit number replaced, so each case carries a
    // single damage.
    auto patched = [&](size_t at, int32_t value) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int tracks, points0, points1, waypoints, routes;
    };
    // The second track starts at trackAt + 4 + 32 + 176, behind the track count, the first header
    // and its four 44-byte points; its point count follows the 24-byte name. With a huge route
    // count, the 120 waypoint bytes yield one more 72-byte header, and the 48 left over are too
    // few for a third, hence 2 routes.
    const Case cases[] = {
        {"intact", good, 3, 4, 4, 1, 1},
        {"negative track count", patched(trackAt, -5), 0, 0, 0, 1, 1},
        // A section ends where the next one begins: no track is made of waypoint bytes.
        {"huge track count", patched(trackAt, 0x7fffffff), 3, 4, 4, 1, 1},
        // The second track claims more points than its section holds: the first stays whole,
        // the second takes every 44 bytes up to the waypoint section (its own 4 points and the
        // third track's bytes), and the section ends there.
        {"huge point count", patched(trackAt + 4 + 32 + 176 + 24, 0x7fffffff), 2, 4, 8, 1, 1},
        {"negative point count", patched(trackAt + 4 + 32 + 176 + 24, -1), 2, 4, 0, 1, 1},
        {"negative waypoint count", patched(waypointAt, -1), 3, 4, 4, 0, 1},
        {"huge waypoint count", patched(waypointAt, 0x40000000), 3, 4, 4, 1, 1},
        // Route headers come first, so the waypoint bytes read as a second header.
        {"huge route count", patched(routeAt, 0x7fffffff), 3, 4, 4, 1, 2},
        {"huge route waypoint count", patched(routeAt + 4, 0x7fffffff), 3, 4, 4, 1, 1},
        {"track offset past the end", patched(20, 1 << 30), 0, 0, 0, 1, 1},
        {"negative track offset", patched(20, -108), 0, 0, 0, 1, 1},
        // The count there is the version (8), and 8 records do not fit before the track section.
        {"waypoint offset inside the header", patched(24, 16), 3, 4, 4, 0, 1},
        {"route offset at the last byte", patched(28, static_cast<int32_t>(good.size() - 1)), 3, 4,
         4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LoadBoth expects the result 1: a damaged count or offset costs records but does not make
        // the load fail.
        const PlorixFile f = LoadBoth(c.bytes);
        EXPECT_EQ(f.trackCount, c.tracks);
        EXPECT_EQ(f.GetTrackDataCount(0), c.points0);
        EXPECT_EQ(f.GetTrackDataCount(1), c.points1);
        EXPECT_EQ(f.waypointCount, c.waypoints);
        EXPECT_EQ(f.routeCount, c.routes);
    }
}

// ---- Leg counts that the points cannot carry ----

// Points on the given legs, one degree of latitude apart, timed from 2002 on.
std::vector<Pt> PointsOnLegs(const std::vector<int16_t>& legs) {
    // Point i lies at latitude 35 + 0.01 * i on the meridian 139, which the KML check below
    // recognises by its longitude. The times rise by one second per point.
    std::vector<Pt> points;
    for (size_t i = 0; i < legs.size(); ++i)
        points.push_back({35 + 0.01 * static_cast<double>(i), 139,
                          400000000 + static_cast<int32_t>(i), legs[i], 10});
    return points;
}

// One track of one point that declares 0x7FFFFFFF legs: 188 bytes.
Bytes HugeLegCountFile() {
    // The size is 108 for the header, 4 for the track count, 32 for the track header and 44 for
    // the point.
    return FileOf(8, 0, TrackSection(8, {{"ONE", 0x7fffffff, PointsOnLegs({1})}}), {}, {});
}

// Thirteen points on legs 1 to 7 declaring 33,554,432 legs, then a waypoint section cut off
// after its count: 723 bytes.
Bytes ManyLegsFile() {
    const Bytes tracks = TrackSection(
        8, {{"MANY", 33554432, PointsOnLegs({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7})}});
    Bytes cut = WaypointSection(8, {kWaypoint});
    // Keeps the 4-byte count, which promises one waypoint, and three bytes of that record. With
    // 108 + 4 + 32 + 13 * 44 = 716 bytes before it, the file comes to 723.
    cut.resize(7);
    return FileOf(8, 0, tracks, cut, {});
}

TEST_F(NativeFile, LegCountsAreBoundByWhatThePointsCarry) {
    struct Case {
        const char* what;
        int version;
        int32_t declared;
        std::vector<int16_t> legs;  // of the points
        int expected;
    };
    // A count above the highest leg of the points drops to that leg, so 33554432 becomes 7, while
    // a smaller or negative one stays. Zero gives one leg, and so do points whose legs are all
    // zero or below. Without points the limit is 32767, the highest leg that 16 bits hold.
    const Case cases[] = {
        {"0x7FFFFFFF legs for one point", 8, 0x7fffffff, {1}, 1},
        {"33,554,432 legs for seven", 8, 33554432, {1, 1, 2, 3, 3, 7}, 7},
        {"more legs than the points hold", 8, 5, {1, 2}, 2},
        {"fewer legs than the points hold stay", 8, 1, {1, 2, 3}, 1},
        {"the highest 16-bit leg", 8, 0x7fffffff, {1, 32767}, 32767},
        {"points without a leg", 8, 9, {0, -3}, 1},
        {"no leg count: one leg", 8, 0, {4, 5}, 1},
        {"negative count stays", 8, -2, {1}, -2},
        {"no points: kept within 16 bits", 8, 3, {}, 3},
        {"no points, huge count", 8, 0x7fffffff, {}, 32767},
        {"old one-track file", 5, 0x7fffffff, {1, 1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlorixFile f = LoadBoth(
            FileOf(c.version, 0, TrackSection(c.version, {{"T", c.declared, PointsOnLegs(c.legs)}}),
                   {}, {}));
        ASSERT_EQ(f.trackCount, c.legs.empty() && c.version <= 5 ? 0 : 1);
        EXPECT_EQ(f.GetTrackSegmentCount(0), c.expected);
        EXPECT_EQ(f.GetTrackDataCount(0), static_cast<int>(c.legs.size()));
    }
    // A negative point count ends the section, with the track's leg count bound all the same.
    Bytes negative = FileOf(8, 0, TrackSection(8, {{"NEG", 0x7fffffff, {}}}), {}, {});
    // Goes over the point count, which follows the 4-byte track count and the 24-byte name.
    const int32_t minusOne = -1;
    std::memcpy(negative.data() + 108 + 4 + 24, &minusOne, 4);
    EXPECT_EQ(LoadBoth(negative).GetTrackSegmentCount(0), 32767);
}

// The files that made every track export hang: each exporter writes the points once.
TEST_F(NativeFile, HugeLegCountsExportTheirPointsOnce) {
    ASSERT_EQ(HugeLegCountFile().size(), 188u);
    ASSERT_EQ(ManyLegsFile().size(), 723u);
    struct Export {
        const char* name;
        std::function<int(PlorixFile&, const char*)> run;
        std::function<bool(const std::string&)> isPoint;  // a line that carries one point
    };
    const auto startsWith = [](const char* prefix) {
        return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    // For the formats whose files consist of point lines alone, so that any line with content
    // counts as a point.
    const auto any = [](const std::string& line) { return !line.empty(); };
    const Export exports[] = {
        {"POT",
         [](PlorixFile& f, const char* p) {
             return f.ExportPot(p, 1, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
         },
         startsWith("ORD=POI")},
        {"PCX5",
         [](PlorixFile& f, const char* p) {
             return f.ExportPcx5(p, 1, 100, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
         },
         startsWith("T  ")},
        {"KML", [](PlorixFile& f, const char* p) { return f.ExportKml(p, 1); },
         startsWith("          139.000000000,")},
        {"IGC", [](PlorixFile& f, const char* p) { return f.ExportIgc(p, 1, "x", "WGS 84"); },
         startsWith("B")},
        {"text", [](PlorixFile& f, const char* p) { return f.ExportText(p, 1, 0); }, any},
        {"Pro Atlas", [](PlorixFile& f, const char* p) { return f.ExportProAtlas(p, 1); }, any},
        // A line needs two points, so only legs that hold two become one each.
        {"MapServer",
         [](PlorixFile& f, const char* p) {
             return f.ExportMapServer(p, true, true, false, false, nullptr, 0, 1);
         },
         startsWith("line\t")},
    };
    struct File {
        const char* name;
        Bytes bytes;
        int legs, points, lines;
    };
    // Legs 1 to 6 hold two points each and leg 7 holds one. That makes 13 points but only 6 lines,
    // and the single point of the first file makes none.
    const File files[] = {{"188 bytes", HugeLegCountFile(), 1, 1, 0},
                          {"723 bytes", ManyLegsFile(), 7, 13, 6}};
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        PlorixFile f;
        ASSERT_EQ(f.LoadFile(Write("legs.px2", file.bytes).c_str()), 1);
        EXPECT_EQ(f.GetTrackSegmentCount(0), file.legs);
        EXPECT_EQ(f.GetTrackLegs(0).size(), static_cast<size_t>(file.legs));
        for (const Export& e : exports) {
            SCOPED_TRACE(e.name);
            const std::string out = Path("export.out");
            ASSERT_EQ(e.run(f, out.c_str()), 1);
            std::ifstream in(out);
            int lines = 0;
            for (std::string line; std::getline(in, line);) {
                // getline leaves the carriage return of a CRLF ending in place. Without this step
                // an empty line would still hold one character and be counted as a point.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines += e.isPoint(line);
            }
            EXPECT_EQ(lines, std::string(e.name) == "MapServer" ? file.lines : file.points);
        }
    }
}

}  // namespace
