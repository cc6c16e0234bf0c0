// What every importer builds its records with: one track builder that checks each append, the
// number conversions into the record fields, and the replacement of the waypoint list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlorixFile;

namespace importkit {

// A number brought into the range of a 16-bit record field.
int16_t Clamp16(int64_t value);
// A number brought into the range of a 32-bit floating-point field.
float ToFloat(double value);

// The receiver's time base for seconds since 1970 UTC; 0 (no recorded time) when the time
// lies outside what a point can hold.
int32_t GarminTimeOf(int64_t utcSeconds);
// Whether a point can hold the time (seconds since 1970 UTC) as it is.
bool FitsGarminTime(int64_t utcSeconds);

// How the leg key that a file gives each point becomes the point's leg number. Either way the
// points lie leg after leg, legs numbered from 1, at most 32767 of them (later keys stay in
// the last leg).
enum class LegRule {
    NextOnChange,  // every change of the key starts the next leg (POT addresses)
    KeepRising,    // keys are kept while they rise, any other change starts the next leg
};

// One track appended to the data and filled point by point, in one pass over the file.
// Every append is checked: after a failed one the track is removed again, so no point of this
// import stays behind, in this track or in any other.
class TrackBuilder {
  public:
    // What Finish does with a track that got no point.
    enum class IfEmpty { Remove, Keep };

    TrackBuilder(PlorixFile& data, const char* name, LegRule rule,
                 IfEmpty ifEmpty = IfEmpty::Remove);
    ~TrackBuilder();
    TrackBuilder(const TrackBuilder&) = delete;
    TrackBuilder& operator=(const TrackBuilder&) = delete;

    // Room for n points, when the importer knows their number before it appends them: the
    // track then holds exactly what it needs instead of growing by doubling. False when the
    // room could not be had (the track is gone then).
    bool Reserve(int n);
    // Appends one point; false, and nothing more is appended, once an append has failed.
    bool Add(double lat, double lon, double alt, int64_t legKey, int32_t garminTime);
    // The leg count and the distances of the points read; a track without points is removed
    // again, or kept with one leg. False when an append failed (the track is gone then).
    bool Finish();
    // Removes the track again with every point appended so far (a file that failed midway).
    void Abandon();

  private:
    int16_t Leg(int64_t key);

    PlorixFile& data_;
    LegRule rule_;
    IfEmpty ifEmpty_;
    int track_ = -1;
    bool failed_ = false;
    int16_t leg_ = 0;
    int64_t key_ = 0;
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
// were, so that picking the wrong file loses nothing. False when they could not be stored.
bool ReplaceWaypoints(PlorixFile& data, const std::vector<ImportedWaypoint>& waypoints);

}  // namespace importkit
