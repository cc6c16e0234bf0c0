/*
 * Turns the values an importer has parsed into records of the data object, forcing numbers into
 * the narrower record fields on the way. A track is built in one pass: the constructor appends it,
 * Reserve can come before the first point, Add numbers and stores the points, and Finish or
 * Abandon closes it. A closed track has track_ at -1, while failed_ still tells whether its points
 * were lost.
 */
#include "formats/ImportKit.h"

#include <limits>

#include "CommonLib/PlorixFile.h"

namespace importkit {

namespace {

// Leg numbers are 16-bit in a point.
constexpr int16_t kLastLeg = std::numeric_limits<int16_t>::max();

}  // namespace

int16_t Clamp16(int64_t value) {
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

// The limits are tested before the cast because converting a double beyond float's range is
// undefined; infinities become the largest finite values.
float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);  // NaN stays NaN
}

bool FitsGarminTime(int64_t utcSeconds) {
    const int64_t t = utcSeconds - PlorixFile::kGarminEpoch;
    return t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max();
}

int32_t GarminTimeOf(int64_t utcSeconds) {
    if (!FitsGarminTime(utcSeconds)) return 0;
    return static_cast<int32_t>(utcSeconds - PlorixFile::kGarminEpoch);
}

TrackBuilder::TrackBuilder(PlorixFile& data, const char* name, LegRule rule, IfEmpty ifEmpty)
    : data_(data), rule_(rule), ifEmpty_(ifEmpty) {
    if (!data_.AddTrack(1)) {
        failed_ = true;
        return;
    }
    track_ = data_.trackCount - 1;
    data_.SetTrackName(track_, name);
}

// An importer that returns early without Finish still gets its leg count and distances set.
TrackBuilder::~TrackBuilder() {
    if (track_ >= 0) Finish();
}

// A leg_ of 0 means no point yet. Under KeepRising the keys 3, 5, 2, 2, 9 give legs 3, 5, 6, 6, 9;
// under NextOnChange they give 1, 2, 3, 3, 4. Comparing with the previous key, not the leg, keeps
// the repeated 2 in leg 6.
int16_t TrackBuilder::Leg(int64_t key) {
    if (leg_ == 0) {
        leg_ = rule_ == LegRule::KeepRising && key >= 1 && key <= kLastLeg
                   ? static_cast<int16_t>(key)
                   : 1;
    } else if (key != key_) {
        if (rule_ == LegRule::KeepRising && key > leg_ && key <= kLastLeg)
            leg_ = static_cast<int16_t>(key);
        else if (leg_ < kLastLeg)
            ++leg_;
    }
    key_ = key;
    return leg_;
}

void TrackBuilder::Abandon() {
    failed_ = true;
    if (track_ >= 0) data_.DeleteTrack(track_);
    track_ = -1;
}

bool TrackBuilder::Reserve(int n) {
    if (failed_ || track_ < 0) return false;
    if (n < 1 || data_.GetTrackDataCount(track_) > 0) return true;
    // Allocating n points and lowering the count to none keeps the room they took.
    if (!data_.SetTrackDataCount(track_, n) || !data_.TruncateTrackDataCount(track_, 0)) {
        Abandon();
        return false;
    }
    return true;
}

bool TrackBuilder::Add(double lat, double lon, double alt, int64_t legKey, int32_t garminTime) {
    if (failed_ || track_ < 0) return false;
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.alt = ToFloat(alt);
    p.time = garminTime;
    p.segment = Leg(legKey);
    if (!data_.AddTrackData(track_, p)) {
        Abandon();
        return false;
    }
    return true;
}

bool TrackBuilder::Finish() {
    if (track_ < 0) return !failed_;
    if (data_.GetTrackDataCount(track_) == 0) {
        if (ifEmpty_ == IfEmpty::Remove)
            data_.DeleteTrack(track_);
        else
            data_.SetTrackSegmentCount(track_, 1);
    } else {
        // Leg numbers never fall, so the last is the highest: kept keys 1 and 3 give a count of 3,
        // with leg 2 empty.
        data_.SetTrackSegmentCount(track_, leg_);
        data_.CalcTrackDistance(track_, 0);
    }
    // A second Finish, the destructor's included, then changes nothing.
    track_ = -1;
    return !failed_;
}

bool ReplaceWaypoints(PlorixFile& data, const std::vector<ImportedWaypoint>& waypoints) {
    if (waypoints.empty()) return true;
    if (waypoints.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    if (!data.SetWaypointCount(static_cast<int>(waypoints.size()))) return false;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const ImportedWaypoint& w = waypoints[i];
        data.SetWaypoint(static_cast<int>(i), w.ID.c_str(), w.comment.c_str(), w.lat, w.lon,
                         ToFloat(w.alt), w.rad, w.dst, w.smbl, w.dspl);
    }
    return true;
}

}  // namespace importkit
