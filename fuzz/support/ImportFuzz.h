// What the importer fuzz targets share: the fuzz input as a file the importers can open, and
// the checks that the data object is whole after an import.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "CommonLib/PlorixFile.h"

namespace importfuzz {

inline void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// The bytes in an anonymous in-memory file, reachable by path while the object lives.
class MemoryFile {
  public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("import", 0)) {
        size_t done = 0;
        while (fd_ >= 0 && done < size) {
            const ssize_t w = write(fd_, data + done, size - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

// Every track keeps its points leg after leg, legs numbered 1 to its leg count; every text
// field is terminated.
inline void RequireWhole(const PlorixFile& d) {
    for (int t = 0; t < d.trackCount; ++t) {
        const int n = d.GetTrackDataCount(t);
        int inLegs = 0, previousLast = -1;
        for (int s = 1; s <= d.GetTrackSegmentCount(t); ++s) {
            int first = -1, last = -1;
            if (!d.GetTrackSegmentRange(t, s, &first, &last)) continue;
            Require(first > previousLast);
            const int count = d.GetTrackSegmentDataCount(t, s);
            Require(count == last - first + 1);
            inLegs += count;
            previousLast = last;
        }
        Require(inLegs == n);
        char name[24];
        Require(d.GetTrackName(t, name, sizeof name) != nullptr);
    }
    for (int i = 0; i < d.waypointCount; ++i) {
        char buf[64];
        Require(d.GetWaypointID(i, buf, sizeof buf) != nullptr);
        Require(d.GetWaypointComment(i, buf, sizeof buf) != nullptr);
    }
    for (int r = 0; r < d.routeCount; ++r) {
        char buf[64];
        Require(d.GetRouteName(r, buf, sizeof buf) != nullptr);
    }
}

}  // namespace importfuzz
