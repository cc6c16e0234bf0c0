// The native data file ("PLORIX", versions 2 to 8 read, version 8 written).
//
// The reader works on the whole file in memory and never trusts a count: a section appends at
// most as many records as its remaining bytes can hold, keeps only records whose bytes are all
// there, and keeps what it added before any damage.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "CommonLib/ByteOrder.h"
#include "CommonLib/FileOutput.h"
#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"

namespace {

constexpr char kMagic[] = "PLORIX";
constexpr size_t kHeaderSize = 108;
constexpr int32_t kVersion = 8;
constexpr size_t kTrackHeaderSize = 32;
constexpr size_t kPointSize = 44;
constexpr size_t kWaypointSize = 120;
constexpr size_t kRouteHeaderSize = 72;

// ---- Writing ----

void WritePoint(le::SpanWriter& w, const TrackData& p) {
    w.F64(p.lat);
    w.F64(p.lon);
    w.I32(p.time);
    w.I16(p.segment);
    w.I16(p.direction);
    w.F32(p.alt);
    w.F64(p.distance);
    w.Zeros(8);
}

void WriteWaypoint(le::SpanWriter& w, const WaypointData& p) {
    w.F64(p.lat);
    w.F64(p.lon);
    w.F32(p.alt);
    w.I16(p.rad);
    w.Zeros(2);
    w.F32(p.dst);
    w.I16(p.smbl);
    w.I16(p.dspl);
    w.Text(p.ID, sizeof p.ID);
    w.Text(p.comment, sizeof p.comment);
}

// ---- Reading ----

// The record layouts of each version.
struct Layout {
    bool oneTrack;        // versions up to 5: a single track without a name
    size_t pointSize;     // 24, 32 or 44
    size_t waypointSize;  // 32, 76, 116 or 120
};

Layout LayoutOf(int32_t version) {
    if (version <= 3) return {true, 24, 32};  // 0 and below read like version 2
    if (version == 4) return {true, 24, 76};
    if (version == 5) return {true, 32, 116};
    if (version <= 7) return {false, kPointSize, 116};
    return {false, kPointSize, kWaypointSize};
}

// A reader over one section: from its offset up to the next section's offset (sections never
// overlap in a file this format's writers produce), or to the end of the file. An offset
// outside the file reads nothing.
std::span<const uint8_t> SectionAt(std::span<const uint8_t> file, int32_t offset,
                                   const int32_t (&all)[3]) {
    if (offset < 0 || static_cast<size_t>(offset) > file.size()) return {};
    size_t end = file.size();
    for (int32_t other : all)
        if (other > offset && static_cast<size_t>(other) < end) end = static_cast<size_t>(other);
    const size_t at = static_cast<size_t>(offset);
    return file.subspan(at, end - at);
}

// A section's leading count, or 0 when it is missing or negative.
size_t ReadCount(le::Reader& r) {
    int32_t n = r.I32();
    return (r.ok() && n > 0) ? static_cast<size_t>(n) : 0;
}

// How many records of `size` bytes the reader can still deliver, at most `count`.
size_t Available(const le::Reader& r, size_t count, size_t size) {
    return std::min(count, r.remaining() / size);
}

TrackData ReadPoint(le::Reader& r, const Layout& layout) {
    TrackData p;
    p.lat = r.F64();
    p.lon = r.F64();
    p.time = r.I32();
    p.segment = r.I16();
    if (layout.pointSize == kPointSize) {
        p.direction = r.I16();
        p.alt = r.F32();
        p.distance = r.F64();
        r.Skip(8);
    } else {
        r.Skip(2);
        if (layout.pointSize == 32) {
            p.alt = r.F32();
            r.Skip(4);
        }
    }
    return p;
}

// One waypoint record of any version, as the setters take it. Text buffers are one byte
// longer than the widest field, so every text ends with a NUL.
struct WaypointRecord {
    double lat = 0, lon = 0, alt = 0;
    short rad = 0;
    float dst = 0;
    short smbl = 0, dspl = 0;
    char ID[25] = {};
    char comment[65] = {};
};

WaypointRecord ReadWaypointRecord(le::Reader& r, size_t size) {
    WaypointRecord w;
    w.lat = r.F64();
    w.lon = r.F64();
    switch (size) {
        case 32:
            r.Skip(8);
            r.Text(w.ID, sizeof w.ID, 8);
            break;
        case 76:
            w.dst = r.F32();
            w.smbl = r.I16();
            w.dspl = r.I16();
            r.Text(w.ID, sizeof w.ID, 8);
            r.Text(w.comment, sizeof w.comment, 44);
            break;
        default:  // 116 and 120 bytes; only the latter carries `rad`
            w.alt = r.F32();
            if (size == kWaypointSize) {
                w.rad = r.I16();
                r.Skip(2);
            }
            w.dst = r.F32();
            w.smbl = r.I16();
            w.dspl = r.I16();
            r.Text(w.ID, sizeof w.ID, 24);
            r.Text(w.comment, sizeof w.comment, 64);
            break;
    }
    return w;
}

bool IsRegularFile(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<uint8_t> PlorixFile::SaveBytes() const {
    size_t trackBytes = 4;
    for (const TrackHeader& h : pTrackHeader)
        trackBytes += kTrackHeaderSize + kPointSize * h.pTrackData.size();
    const size_t waypointBytes = 4 + kWaypointSize * pWaypointData.size();
    size_t routeBytes = 4 + kRouteHeaderSize * pRouteHeader.size();
    for (const RouteHeader& h : pRouteHeader) routeBytes += kWaypointSize * h.pWaypointData.size();
    const size_t total = kHeaderSize + trackBytes + waypointBytes + routeBytes;
    // Section offsets are int32: a larger object has no file form.
    if (!PLORIX_CHECK(total <= static_cast<size_t>(INT32_MAX))) return {};

    std::vector<uint8_t> out(total);
    le::SpanWriter w(out);
    w.Text(kMagic, 16);
    w.I32(kVersion);
    w.I32(static_cast<int32_t>(kHeaderSize));
    w.I32(static_cast<int32_t>(kHeaderSize + trackBytes));
    w.I32(static_cast<int32_t>(kHeaderSize + trackBytes + waypointBytes));
    w.Zeros(72);
    w.I32(timeZone);

    w.I32(static_cast<int32_t>(pTrackHeader.size()));
    for (const TrackHeader& h : pTrackHeader) {
        w.Text(h.name, sizeof h.name);
        w.I32(static_cast<int32_t>(h.pTrackData.size()));
        w.I32(h.segmentCount);
        for (const TrackData& p : h.pTrackData) WritePoint(w, p);
    }
    w.I32(static_cast<int32_t>(pWaypointData.size()));
    for (const WaypointData& p : pWaypointData) WriteWaypoint(w, p);
    w.I32(static_cast<int32_t>(pRouteHeader.size()));
    for (const RouteHeader& h : pRouteHeader) {
        w.I32(static_cast<int32_t>(h.pWaypointData.size()));
        w.Text(h.name, sizeof h.name);
        w.Zeros(4);
    }
    for (const RouteHeader& h : pRouteHeader)
        for (const WaypointData& p : h.pWaypointData) WriteWaypoint(w, p);
    if (!PLORIX_CHECK(w.ok() && w.position() == total)) return {};
    return out;
}

int PlorixFile::SaveFile(const char* path) const {
    if (!PLORIX_CHECK(path != nullptr)) return 0;
    std::vector<uint8_t> bytes;
    if (!PLORIX_ALLOCATES("pFileImage", bytes = SaveBytes())) return 0;
    if (bytes.empty()) return 0;
    return fileio::WriteFileReplacing(path, std::span<const uint8_t>(bytes)) ? 1 : 0;
}

int PlorixFile::LoadFile(const char* path) {
    if (!PLORIX_CHECK(path != nullptr)) return 0;
    // Only a plain file: a device or a pipe could block or never end.
    if (!IsRegularFile(path)) return 0;
    std::string data;
    bool read = false;
    if (!PLORIX_ALLOCATES("pFileImage", read = fileio::ReadWholeFile(path, data))) return 0;
    if (!read) return 0;
    return LoadBytes({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
}

int PlorixFile::LoadBytes(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, 6) != 0) return 0;
    le::Reader header(file);
    header.Skip(16);
    const int32_t version = header.I32();
    if (version == 1 || version > kVersion) return 0;
    const int32_t trackOffset = header.I32();
    const int32_t waypointOffset = header.I32();
    const int32_t routeOffset = header.I32();
    header.Skip(72);
    const int32_t zone = header.I32();
    if (version >= 3) timeZone = zone;

    const int32_t offsets[3] = {trackOffset, waypointOffset, routeOffset};
    ReadTrackSection(SectionAt(file, trackOffset, offsets), trackOffset, version);
    ReadWaypointSection(SectionAt(file, waypointOffset, offsets), waypointOffset, version);
    ReadRouteSection(SectionAt(file, routeOffset, offsets), routeOffset, version);
    return 1;
}

void PlorixFile::ReadTrackSection(std::span<const uint8_t> section, int32_t offset,
                                  int32_t version) {
    if (offset == 0) return;
    const Layout layout = LayoutOf(version);
    le::Reader r(section);

    if (layout.oneTrack) {
        const size_t count = ReadCount(r);
        if (count > 0 && AddTrack(1)) {
            const int t = trackCount - 1;
            TrackHeader& h = pTrackHeader.back();
            CopyText(h.name, "TRACK LOG");
            h.segmentCount = r.I32();
            if (!r.ok()) h.segmentCount = 0;
            const size_t n = Available(r, count, layout.pointSize);
            if (PLORIX_ALLOCATES("pTrackHeader[t].pTrackData", h.pTrackData.reserve(n))) {
                for (size_t i = 0; i < n; ++i) h.pTrackData.push_back(ReadPoint(r, layout));
            }
            h.dataCount = static_cast<int32_t>(h.pTrackData.size());
            CalcTrackDistance(t, 0);
        }
    } else {
        // A track is appended once its header has arrived whole.
        const size_t count = ReadCount(r);
        for (size_t k = 0; k < count && r.Has(kTrackHeaderSize); ++k) {
            char name[sizeof TrackHeader::name];
            r.Text(name, sizeof name, sizeof name);
            const int32_t dataCount = r.I32();
            const int32_t segmentCount = r.I32();
            if (!AddTrack(1)) break;
            TrackHeader& h = pTrackHeader.back();
            std::memcpy(h.name, name, sizeof name);
            h.segmentCount = segmentCount;
            // A negative count leaves no way to find the next track.
            if (dataCount < 0) break;
            const size_t n = Available(r, static_cast<size_t>(dataCount), kPointSize);
            if (!PLORIX_ALLOCATES("pTrackHeader[t].pTrackData", h.pTrackData.reserve(n))) break;
            for (size_t i = 0; i < n; ++i) h.pTrackData.push_back(ReadPoint(r, layout));
            h.dataCount = static_cast<int32_t>(n);
            // Version 6 stores the length of each step; the object keeps the running sum.
            if (version == 6)
                for (size_t i = 1; i < n; ++i)
                    h.pTrackData[i].distance += h.pTrackData[i - 1].distance;
            if (n < static_cast<size_t>(dataCount)) break;  // the section ends inside the points
        }
    }

    for (TrackHeader& h : pTrackHeader) {
        if (h.segmentCount != 0) continue;
        h.segmentCount = 1;
        for (TrackData& p : h.pTrackData) p.segment = 1;
    }
}

void PlorixFile::ReadWaypointSection(std::span<const uint8_t> section, int32_t offset,
                                     int32_t version) {
    if (offset == 0) return;
    const Layout layout = LayoutOf(version);
    le::Reader r(section);
    const size_t n = Available(r, ReadCount(r), layout.waypointSize);
    if (n == 0) return;
    const int first = AddWaypoint(static_cast<int>(n));
    if (first < 0) return;
    for (size_t k = 0; k < n; ++k) {
        const WaypointRecord w = ReadWaypointRecord(r, layout.waypointSize);
        // Version 4 waypoints do not take their comment; older ones have none.
        const char* comment = layout.waypointSize >= 116 ? w.comment : "";
        SetWaypoint(first + static_cast<int>(k), w.ID, comment, w.lat, w.lon, w.alt, w.rad, w.dst,
                    w.smbl, w.dspl);
    }
}

void PlorixFile::ReadRouteSection(std::span<const uint8_t> section, int32_t offset,
                                  int32_t version) {
    if (offset == 0) return;
    const Layout layout = LayoutOf(version);
    le::Reader r(section);
    const size_t count = Available(r, ReadCount(r), kRouteHeaderSize);
    if (count == 0) return;

    std::vector<int32_t> waypointCounts;
    waypointCounts.reserve(count);
    const int firstRoute = routeCount;
    for (size_t k = 0; k < count; ++k) {
        if (!AddRoute()) return;
        char name[65] = {};
        waypointCounts.push_back(r.I32());
        r.Text(name, sizeof name, 64);
        r.Skip(4);
        SetRouteName(routeCount - 1, name);
    }
    for (size_t k = 0; k < count; ++k) {
        const int route = firstRoute + static_cast<int>(k);
        const size_t wanted = waypointCounts[k] > 0 ? static_cast<size_t>(waypointCounts[k]) : 0;
        const size_t n = Available(r, wanted, layout.waypointSize);
        for (size_t i = 0; i < n; ++i) {
            const WaypointRecord w = ReadWaypointRecord(r, layout.waypointSize);
            // Route waypoints of version 4 do carry their comment; `rad` is never taken.
            const char* comment = layout.waypointSize >= 76 ? w.comment : "";
            if (!InsertRouteWaypoint(route, 99999, w.ID, comment, w.lat, w.lon, w.alt, w.dst,
                                     w.smbl, w.dspl))
                return;
        }
        if (n < wanted) return;  // the file ends inside this route's waypoints
    }
}
