// Arbitrary bytes as an IGC file: nothing may crash, overrun or hang; every point imported lies
// on the globe with a time the data can give back and a leg within the track's leg count; and
// what is imported survives an export and a second import.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "formats/Igc.h"
#include "fuzz/support/ImportFuzz.h"
#include "platform/MessageBox.h"

namespace {

using importfuzz::Require;

void CheckTrack(const PlorixFile& data, int t) {
    int lastLeg = 1;
    for (int i = 0; i < data.GetTrackDataCount(t); ++i) {
        double lat = 0, lon = 0, alt = 0;
        Require(data.GetTrackPosition(t, i, &lat, &lon, &alt));
        Require(std::fabs(lat) <= 90 && std::fabs(lon) <= 180 && std::fabs(alt) <= 99999);
        // Seconds since 1970 that did not wrap.
        Require(data.GetTrackTime(t, i) >= 0);
        const int legs = data.GetTrackSegmentCount(t);
        int leg = lastLeg;
        while (leg <= legs && data.GetTrackSegmentDataCount(t, leg) == 0) ++leg;
        Require(leg <= legs);
        lastLeg = leg;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static msgbox::ScopedHandler quiet([](const msgbox::Message&) {});
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Each line of the input on its own, as ParseLine sees it.
    IGC igc;
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        const int kind = igc.ParseLine(line.c_str());
        Require(kind >= IGC::kOther && kind <= IGC::kSeparator);
        start = end + 1;
    }

    importfuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    PlorixFile imported;
    if (!imported.ImportIgc(file.path().c_str(), 1)) {
        Require(imported.trackCount == 0);
        return 0;
    }
    Require(imported.trackCount == 1 && imported.GetTrackDataCount(0) > 0);
    CheckTrack(imported, 0);

    // What was imported goes out and comes back with every point.
    char exportPath[] = "/tmp/fuzz-igc-XXXXXX";
    const int fd = mkstemp(exportPath);
    if (fd < 0) return 0;
    close(fd);
    Require(imported.ExportIgc(exportPath, 1, "fuzz", "WGS 84") == 1);
    PlorixFile again;
    Require(again.ImportIgc(exportPath, 1) == 1);
    unlink(exportPath);
    Require(again.GetTrackDataCount(0) == imported.GetTrackDataCount(0));
    for (int i = 0; i < imported.GetTrackDataCount(0); ++i) {
        double a = 0, b = 0, c = 0, x = 0, y = 0, z = 0;
        imported.GetTrackPosition(0, i, &a, &b, &c);
        again.GetTrackPosition(0, i, &x, &y, &z);
        Require(std::fabs(a - x) < 1e-4 && std::fabs(b - y) < 1e-4 && c == z);
        // Times before 2000 have no date in IGC; the others come back as they were.
        const int64_t time = imported.GetTrackTime(0, i);
        if (IGC::IsWritableTime(time)) Require(again.GetTrackTime(0, i) == time);
    }
    return 0;
}
