// Pieces the line-oriented importers (Pro Atlas, text) share: the lines of a file as they read
// them, the fields of a line, and the track or the waypoint list built from what the lines give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/vxtxtfile.h"

class PlorixFile;

namespace lineimport {

// The lines of an import file through the importers' 1024-byte line buffer. A line of 1024
// bytes or more, like a read fault, ends the reading as the end of the file does.
class ImportLines {
  public:
    explicit ImportLines(const char* path);

    // The file opened and holds at least one line.
    bool HasLines() const { return count_ > 0; }
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);

  private:
    VXTxtFile file_{10};
    int count_ = 0;
    int read_ = 0;
    char buf_[1024] = {};
};

// The fields of a line between any of the delimiter bytes; a double-byte character never ends
// a field. Empty fields between two delimiters count; a delimiter at the very end opens none.
std::vector<std::string> SplitFields(std::string_view line, const char* delimiters);

// The number that starts at byte `at` of text (the edit-field rule); 0 when text is shorter.
int NumberAt(std::string_view text, size_t at);
// A whole number of any size the text holds (times after 2038 do not fit 32 bits).
int64_t LeadingWhole(std::string_view text);
// A number brought into the range of a 16-bit record field.
int16_t Clamp16(int64_t value);
// A number brought into the range of a 32-bit floating-point field.
float ToFloat(double value);

// The receiver's time base for seconds since 1970 UTC; 0 (no recorded time) when the time
// lies outside what a point can hold.
int32_t GarminTimeOf(int64_t utcSeconds);

// One track appended to the data and filled point by point. Leg numbers from a file are kept
// while they rise; any other change of the number starts the next leg, so the points always lie
// leg after leg with legs numbered from 1.
class TrackBuilder {
  public:
    TrackBuilder(PlorixFile& data, const char* name);

    void Add(double lat, double lon, double alt, int64_t fileLeg, int32_t garminTime);
    // The leg count and the distances of the points read, or the track removed again when it
    // has none.
    void Finish();

  private:
    int Leg(int64_t fileLeg);

    PlorixFile& data_;
    int track_ = -1;
    int leg_ = 0;
    int64_t fileLeg_ = 0;
};

// One waypoint as an importer reads it, with the defaults of a line that stops early.
struct ImportedWaypoint {
    std::string ID;
    std::string comment;
    double lat = 0;
    double lon = 0;
    double alt = 0;
    int16_t rad = 0;
    float dst = 0;
    int16_t smbl = 0;
    int16_t dspl = 3;
};

// Replaces the waypoints by those read. A file that gave none leaves the waypoints as they
// were, so that picking the wrong file loses nothing.
void ReplaceWaypoints(PlorixFile& data, const std::vector<ImportedWaypoint>& waypoints);

}  // namespace lineimport
