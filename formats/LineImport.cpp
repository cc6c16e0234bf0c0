#include "formats/LineImport.h"

#include <cmath>
#include <limits>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/vxstring.h"

namespace lineimport {

namespace {

// Leg numbers are 16-bit in a point.
constexpr int kLastLeg = std::numeric_limits<int16_t>::max();

}  // namespace

ImportLines::ImportLines(const char* path) {
    if (path && file_.Open(path)) count_ = file_.CountLines();
}

bool ImportLines::Next(std::string_view& line) {
    if (read_ >= count_) return false;
    const int n = file_.ReadLine(buf_, static_cast<int>(sizeof buf_));
    if (n < 0) return false;
    ++read_;
    line = std::string_view(buf_, static_cast<size_t>(n));
    return true;
}

std::vector<std::string> SplitFields(std::string_view line, const char* delimiters) {
    std::vector<std::string> fields;
    const std::string text(line);
    VXStrToken tokens(text.c_str(), delimiters);
    while (const char* field = tokens.NextToken(0)) fields.emplace_back(field);
    return fields;
}

int NumberAt(std::string_view text, size_t at) {
    return at < text.size() ? numtext::LeadingInt(text.substr(at)) : 0;
}

int64_t LeadingWhole(std::string_view text) {
    // Doubles hold every whole number up to 2^53 exactly; far beyond any time or count.
    const double v = std::trunc(numtext::LeadingDouble(text));
    constexpr double kLimit = 9007199254740992.0;
    if (!(v > -kLimit && v < kLimit)) return 0;
    return static_cast<int64_t>(v);
}

int16_t Clamp16(int64_t value) {
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);  // NaN stays NaN
}

int32_t GarminTimeOf(int64_t utcSeconds) {
    const int64_t t = utcSeconds - PlorixFile::kGarminEpoch;
    if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(t);
}

TrackBuilder::TrackBuilder(PlorixFile& data, const char* name) : data_(data) {
    if (!data_.AddTrack(1)) return;
    track_ = data_.trackCount - 1;
    data_.SetTrackName(track_, name);
}

int TrackBuilder::Leg(int64_t fileLeg) {
    if (leg_ == 0) {
        leg_ = fileLeg >= 1 && fileLeg <= kLastLeg ? static_cast<int>(fileLeg) : 1;
    } else if (fileLeg != fileLeg_) {
        if (fileLeg > leg_ && fileLeg <= kLastLeg)
            leg_ = static_cast<int>(fileLeg);
        else if (leg_ < kLastLeg)
            ++leg_;
    }
    fileLeg_ = fileLeg;
    return leg_;
}

void TrackBuilder::Add(double lat, double lon, double alt, int64_t fileLeg, int32_t garminTime) {
    if (track_ < 0) return;
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.alt = ToFloat(alt);
    p.time = garminTime;
    p.segment = static_cast<int16_t>(Leg(fileLeg));
    data_.AddTrackData(track_, p);
}

void TrackBuilder::Finish() {
    if (track_ < 0) return;
    if (data_.GetTrackDataCount(track_) == 0) {
        data_.DeleteTrack(track_);
    } else {
        data_.SetTrackSegmentCount(track_, leg_);
        data_.CalcTrackDistance(track_, 0);
    }
    track_ = -1;
}

void ReplaceWaypoints(PlorixFile& data, const std::vector<ImportedWaypoint>& waypoints) {
    if (waypoints.empty()) return;
    if (!data.SetWaypointCount(static_cast<int>(waypoints.size()))) return;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const ImportedWaypoint& w = waypoints[i];
        data.SetWaypoint(static_cast<int>(i), w.ID.c_str(), w.comment.c_str(), w.lat, w.lon,
                         ToFloat(w.alt), w.rad, w.dst, w.smbl, w.dspl);
    }
}

}  // namespace lineimport
