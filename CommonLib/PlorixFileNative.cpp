// The native data file ("PLORIX", versions 2 to 8 read, version 8 written).
//
// The reader goes once through the file, a bounded piece at a time, decoding each record into
// its place, and never trusts a count: a section appends at most as many records as its
// remaining bytes can hold, keeps only records whose bytes are all there, and keeps what it
// added before any damage.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "CommonLib/ByteOrder.h"
#include "CommonLib/ByteRoutines.h"
#include "CommonLib/InternalCheck.h"
#include "CommonLib/PlorixFile.h"
#include "platform/FileOutput.h"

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

}  // namespace

// Where the file's bytes come from: bytes already in memory, or an open file read through one
// window of a fixed size, so that loading never holds the file's bytes beside the records made
// of them, and a run of small records (headers, counts) costs one read.
class NativeSource {
  public:
    static constexpr size_t kWindow = 64 * 1024;

    explicit NativeSource(std::span<const uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
    NativeSource(int fd, size_t size) : fd_(fd), size_(size) {}
    size_t size() const { return size_; }
    // Bytes [at, at + n), fewer when the source ends or a read fails. The span stays valid
    // until the next call.
    std::span<const uint8_t> Get(size_t at, size_t n) {
        if (at >= size_ || n == 0) return {};
        n = std::min(n, size_ - at);
        if (fd_ < 0) return bytes_.subspan(at, n);
        if (at < start_ || at - start_ + n > held_) Fill(at, std::max(n, kWindow));
        const size_t from = at - start_;
        return {window_.data() + from, std::min(n, held_ - from)};
    }

  private:
    // Up to `n` bytes from `at` into the window; fewer when the file ends or shrank meanwhile,
    // or a read fails.
    void Fill(size_t at, size_t n) {
        n = std::min(n, size_ - at);
        if (window_.size() < n) window_.resize(n);
        start_ = at;
        held_ = 0;
        while (held_ < n) {
            const ssize_t r =
                ::pread(fd_, window_.data() + held_, n - held_, static_cast<off_t>(at + held_));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            held_ += static_cast<size_t>(r);
        }
    }

    std::span<const uint8_t> bytes_;
    int fd_ = -1;
    size_t size_ = 0;
    std::vector<uint8_t> window_;
    size_t start_ = 0;  // file offset of window_[0]
    size_t held_ = 0;   // bytes of the window read from the file
};

// The bytes of one section: from its offset up to the next section's offset (sections never
// overlap in a file this format's writers produce), or to the end of the file. An offset
// outside the file reads nothing.
class NativeSection {
  public:
    NativeSection(NativeSource& source, int32_t offset, const int32_t (&all)[3]) : source_(source) {
        if (offset < 0 || static_cast<size_t>(offset) > source.size()) return;
        size_t end = source.size();
        for (int32_t other : all)
            if (other > offset && static_cast<size_t>(other) < end)
                end = static_cast<size_t>(other);
        pos_ = static_cast<size_t>(offset);
        end_ = end;
    }
    size_t remaining() const { return end_ - pos_; }
    // The next n bytes (fewer at the end); valid until the next Take.
    std::span<const uint8_t> TakeBytes(size_t n) {
        std::span<const uint8_t> bytes = source_.Get(pos_, std::min(n, remaining()));
        pos_ += bytes.size();
        if (bytes.size() < n) pos_ = end_;  // nothing after a short read
        return bytes;
    }
    le::Reader Take(size_t n) { return le::Reader(TakeBytes(n)); }
    // A leading count, or 0 when it is missing or negative.
    size_t Count() {
        le::Reader r = Take(4);
        const int32_t n = r.I32();
        return (r.ok() && n > 0) ? static_cast<size_t>(n) : 0;
    }
    // How many records of `size` bytes the section still holds, at most `count`.
    size_t Available(size_t count, size_t size) const {
        return std::min(count, remaining() / size);
    }
    // Hands up to `count` whole records to `take` (the bytes of each), reading them in pieces of
    // one read window; stops early when `take` answers false or the bytes end. The number of
    // records handed over.
    template <typename Take>
    size_t ForEachRecord(size_t count, size_t size, Take&& take) {
        count = Available(count, size);
        const size_t perPiece = std::max<size_t>(1, NativeSource::kWindow / size);
        size_t done = 0;
        while (done < count) {
            const size_t want = std::min(count - done, perPiece);
            const std::span<const uint8_t> piece = TakeBytes(want * size);
            const size_t got = piece.size() / size;
            for (size_t i = 0; i < got; ++i, ++done)
                if (!take(piece.subspan(i * size, size))) return done;
            if (got < want) break;
        }
        return done;
    }

  private:
    NativeSource& source_;
    size_t pos_ = 0;
    size_t end_ = 0;
};

namespace {

// A field of a record whose bytes are known to be there.
template <typename T>
T FieldAt(const uint8_t* record, size_t offset) {
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

// One whole point record of any version into a zero-filled point (the hot loop of loading a
// large track: the fields go straight from the bytes read to their place).
void ReadPoint(const uint8_t* b, const Layout& layout, TrackData& p) {
    p.lat = FieldAt<double>(b, 0);
    p.lon = FieldAt<double>(b, 8);
    p.time = FieldAt<int32_t>(b, 16);
    p.segment = FieldAt<int16_t>(b, 20);
    if (layout.pointSize == kPointSize) {
        p.direction = FieldAt<int16_t>(b, 22);
        p.alt = FieldAt<float>(b, 24);
        p.distance = FieldAt<double>(b, 28);
    } else if (layout.pointSize == 32) {
        p.alt = FieldAt<float>(b, 24);
    }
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

// A large point area is asked for in huge pages: filling it then costs a page fault per 2 MB
// instead of per 4 kB, which is most of what loading a large track costs beyond decoding.
void AdviseLargeArea(void* area, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    if (bytes < 2 * kHuge) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(area) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(area) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Closes a file descriptor when it leaves scope.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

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
    const FileCloser file{::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return 0;
    // Only a plain file: a device or a pipe could block or never end.
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return 0;
    NativeSource source(file.fd, static_cast<size_t>(st.st_size));
    return Load(source);
}

int PlorixFile::LoadBytes(std::span<const uint8_t> file) {
    NativeSource source(file);
    return Load(source);
}

int PlorixFile::Load(NativeSource& source) {
    le::Reader header(source.Get(0, kHeaderSize));
    char magic[6];
    header.Bytes(magic, sizeof magic);
    header.Skip(10);
    const int32_t version = header.I32();
    const int32_t offsets[3] = {header.I32(), header.I32(), header.I32()};
    header.Skip(72);
    const int32_t zone = header.I32();
    if (!header.ok() || std::memcmp(magic, kMagic, 6) != 0) return 0;
    if (version == 1 || version > kVersion) return 0;
    if (version >= 3) timeZone = zone;

    if (offsets[0] != 0) {
        NativeSection section(source, offsets[0], offsets);
        ReadTrackSection(section, version);
    }
    if (offsets[1] != 0) {
        NativeSection section(source, offsets[1], offsets);
        ReadWaypointSection(section, version);
    }
    if (offsets[2] != 0) {
        NativeSection section(source, offsets[2], offsets);
        ReadRouteSection(section, version);
    }
    return 1;
}

// Appends up to `count` points to a track, as far as the section holds them.
namespace {

void ReadPoints(NativeSection& section, TrackHeader& h, size_t count, const Layout& layout) {
    count = section.Available(count, layout.pointSize);
    if (!PLORIX_ALLOCATES("pTrackHeader[t].pTrackData", h.pTrackData.reserve(count))) return;
    AdviseLargeArea(h.pTrackData.data(), count * sizeof(TrackData));
    // The leg index grows with the points; should it fail to, the section ends here.
    h.legIndex.Clear();
    const bool indexed = PLORIX_ALLOCATES(
        "pTrackHeader[t].legIndex",
        section.ForEachRecord(count, layout.pointSize, [&](std::span<const uint8_t> record) {
            const int i = static_cast<int>(h.pTrackData.size());
            h.legIndex.Appended(i, FieldAt<int16_t>(record.data(), 20));
            ReadPoint(record.data(), layout, h.pTrackData.emplace_back());  // reserved already
            return true;
        }));
    h.dataCount = static_cast<int32_t>(h.pTrackData.size());
    // The bounds are taken when first asked: one walk over the points then costs less than
    // widening them inside this loop (the loop's calls keep them out of registers).
    h.positions.Outdated();
    if (!indexed) h.legIndex.Clear();
}

// A leg count read from a file is taken only as far as the points can carry it: no leg above
// the highest one a point holds (16-bit numbers at most), so a damaged count never makes a walk
// over the legs longer than the track. A track without points keeps its count, within 16 bits.
void BoundLegCount(TrackHeader& h) {
    if (h.segmentCount <= 0) return;
    const int carried =
        h.pTrackData.empty() ? TrackLegIndex::kLastLeg : std::max(1, h.legIndex.Highest());
    h.segmentCount = std::min(h.segmentCount, carried);
}

}  // namespace

void PlorixFile::ReadTrackSection(NativeSection& section, int32_t version) {
    const Layout layout = LayoutOf(version);
    if (layout.oneTrack) {
        const size_t count = section.Count();
        if (count > 0 && AddTrack(1)) {
            TrackHeader& h = pTrackHeader.back();
            CopyText(h.name, "TRACK LOG");
            le::Reader r = section.Take(4);
            h.segmentCount = r.I32();
            ReadPoints(section, h, count, layout);
            BoundLegCount(h);
            CalcTrackDistance(trackCount - 1, 0);
        }
    } else {
        // A track is appended once its header has arrived whole.
        const size_t count = section.Count();
        for (size_t k = 0; k < count; ++k) {
            le::Reader r = section.Take(kTrackHeaderSize);
            char name[sizeof TrackHeader::name];
            r.Text(name, sizeof name, sizeof name);
            const int32_t dataCount = r.I32();
            const int32_t segmentCount = r.I32();
            if (!r.ok() || !AddTrack(1)) break;
            TrackHeader& h = pTrackHeader.back();
            std::memcpy(h.name, name, sizeof name);
            h.segmentCount = segmentCount;
            // A negative count leaves no way to find the next track.
            if (dataCount < 0) {
                BoundLegCount(h);
                break;
            }
            ReadPoints(section, h, static_cast<size_t>(dataCount), layout);
            BoundLegCount(h);
            // Version 6 stores the length of each step; the object keeps the running sum.
            auto& points = h.pTrackData;
            if (version == 6)
                for (size_t i = 1; i < points.size(); ++i)
                    points[i].distance += points[i - 1].distance;
            if (points.size() < static_cast<size_t>(dataCount)) break;  // the bytes ran out
        }
    }

    for (TrackHeader& h : pTrackHeader) {
        if (h.segmentCount != 0) continue;
        h.segmentCount = 1;
        for (TrackData& p : h.pTrackData) p.segment = 1;
        RebuildLegIndex(h);
    }
}

void PlorixFile::ReadWaypointSection(NativeSection& section, int32_t version) {
    const Layout layout = LayoutOf(version);
    const size_t n = section.Available(section.Count(), layout.waypointSize);
    if (n == 0) return;
    const int first = AddWaypoint(static_cast<int>(n));
    if (first < 0) return;
    int i = first;
    const size_t done =
        section.ForEachRecord(n, layout.waypointSize, [&](std::span<const uint8_t> record) {
            le::Reader r(record);
            const WaypointRecord w = ReadWaypointRecord(r, layout.waypointSize);
            // Version 4 waypoints do not take their comment; older ones have none.
            const char* comment = layout.waypointSize >= 116 ? w.comment : "";
            SetWaypoint(i++, w.ID, comment, w.lat, w.lon, w.alt, w.rad, w.dst, w.smbl, w.dspl);
            return true;
        });
    // Records that could not be read after all (the file shrank) are not kept as zeros.
    if (done < n) {
        pWaypointData.resize(static_cast<size_t>(first) + done);
        SyncWaypointCount();
    }
}

void PlorixFile::ReadRouteSection(NativeSection& section, int32_t version) {
    const Layout layout = LayoutOf(version);
    std::vector<int32_t> waypointCounts;
    const int firstRoute = routeCount;
    section.ForEachRecord(section.Count(), kRouteHeaderSize, [&](std::span<const uint8_t> record) {
        le::Reader r(record);
        char name[65] = {};
        const int32_t count = r.I32();
        r.Text(name, sizeof name, 64);
        r.Skip(4);
        if (!AddRoute()) return false;
        waypointCounts.push_back(count);
        SetRouteName(routeCount - 1, name);
        return true;
    });
    for (size_t k = 0; k < waypointCounts.size(); ++k) {
        const int route = firstRoute + static_cast<int>(k);
        const size_t wanted = waypointCounts[k] > 0 ? static_cast<size_t>(waypointCounts[k]) : 0;
        const size_t done = section.ForEachRecord(
            wanted, layout.waypointSize, [&](std::span<const uint8_t> record) {
                le::Reader r(record);
                const WaypointRecord w = ReadWaypointRecord(r, layout.waypointSize);
                // Route waypoints of version 4 do carry their comment; `rad` is never taken.
                const char* comment = layout.waypointSize >= 76 ? w.comment : "";
                return InsertRouteWaypoint(route, 99999, w.ID, comment, w.lat, w.lon, w.alt, w.dst,
                                           w.smbl, w.dspl) == 1;
            });
        if (done < wanted) return;  // the bytes end inside this route's waypoints
    }
}
