#include "formats/Igc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/FileOutput.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/DateText.h"
#include "formats/vxtxtfile.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Latest fix time the data object can give back as seconds since 1970 in 32 bits.
constexpr int64_t kLatestTime = std::numeric_limits<int32_t>::max() - PlorixFile::kGarminEpoch;
// 2000-01-01 00:00:00 UTC in seconds since 1970: the first date a two-digit IGC year names.
constexpr int64_t kFirstWritableTime = 946684800;
constexpr size_t kMaxHeaderValue = 127;
// Column of each field in a B record.
constexpr size_t kLatitudeHemisphere = 14;
constexpr size_t kLongitudeHemisphere = 23;
constexpr size_t kPressureAltitude = 25;
constexpr size_t kGnssAltitude = 30;
constexpr size_t kAltitudeWidth = 5;

// `count` decimal digits at `pos`; false when the line ends first or a character is no digit.
bool Digits(std::string_view line, size_t pos, size_t count, int& value) {
    if (pos + count > line.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        value = value * 10 + (line[i] - '0');
    }
    return true;
}

// A five-character altitude field: digits, or a minus sign and four digits.
std::optional<int> Altitude(std::string_view line, size_t pos) {
    if (pos + kAltitudeWidth > line.size()) return std::nullopt;
    const bool negative = line[pos] == '-';
    int value = 0;
    if (!Digits(line, negative ? pos + 1 : pos, negative ? kAltitudeWidth - 1 : kAltitudeWidth,
                value))
        return std::nullopt;
    return negative ? -value : value;
}

// Degrees, minutes and thousandths of a minute; false when out of range.
bool Angle(std::string_view line, size_t pos, size_t degreeDigits, int maxDegrees, double& value) {
    int degrees = 0, minutes = 0, thousandths = 0;
    if (!Digits(line, pos, degreeDigits, degrees) ||
        !Digits(line, pos + degreeDigits, 2, minutes) ||
        !Digits(line, pos + degreeDigits + 2, 3, thousandths) || minutes >= 60)
        return false;
    value = degrees + (minutes + thousandths * 0.001) / 60;
    return value <= maxDegrees;
}

void CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size < 1) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Header values come from a file name and a datum name; a control character would end the line.
std::string HeaderValue(const char* text) {
    std::string value(text);
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return value;
}

// Degrees as "DDMMmmmH" (or "DDDMMmmmH"): rounded once to thousandths of a minute, so 59.9996
// minutes carry into the degrees instead of making a minute field of 60.
std::string AngleField(double value, int degreeDigits, double maxDegrees, char positive,
                       char negative) {
    if (!std::isfinite(value)) value = 0;
    const char hemisphere = value >= 0 ? positive : negative;
    const double magnitude = std::min(std::fabs(value), maxDegrees);
    const int64_t total = std::llround(magnitude * 60000);
    return numtext::Format("%0*d%02d%03d%c", degreeDigits, static_cast<int>(total / 60000),
                           static_cast<int>(total % 60000 / 1000), static_cast<int>(total % 1000),
                           hemisphere);
}

// Visits the points ExportIgc writes, leg by leg; `legEnd` after each leg with points.
template <typename Point, typename LegEnd>
void ForEachExportedPoint(const PlorixFile& data, Point point, LegEnd legEnd) {
    for (int t = 0; t < data.trackCount; ++t) {
        const TrackLegs legs = data.GetTrackLegs(t);
        for (const TrackLeg& leg : legs) {
            for (int i : legs.Points(leg)) point(t, i);
            legEnd();
        }
    }
}

}  // namespace

// ---- Reading ----

void IGC::Clear() {
    items_.clear();
    latitude_ = longitude_ = altitude_ = 0;
    time_ = 0;
    baseDate_ = 0;
    daysPassed_ = 0;
    lastTimeOfDay_ = -1;
}

int IGC::ParseLine(const char* line) {
    if (!line) return kOther;
    const std::string_view text(line);
    if (text.starts_with('B')) return ParseFix(line, text.size());
    if (text.starts_with("HFDTE")) return ParseDate(line, text.size());
    if (text == kLegSeparator) return kSeparator;
    return kOther;
}

int IGC::ParseFix(const char* line, size_t length) {
    const std::string_view text(line, length);
    int hours = 0, minutes = 0, seconds = 0;
    double latitude = 0, longitude = 0;
    if (!Digits(text, 1, 2, hours) || !Digits(text, 3, 2, minutes) ||
        !Digits(text, 5, 2, seconds) || hours >= 24 || minutes >= 60 || seconds >= 60)
        return kOther;
    if (!Angle(text, 7, 2, 90, latitude) || !Angle(text, 15, 3, 180, longitude)) return kOther;
    const char ns = text[kLatitudeHemisphere];
    const char ew = text.size() > kLongitudeHemisphere ? text[kLongitudeHemisphere] : '\0';
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return kOther;

    // The pressure altitude; a recorder without a barometric sensor writes 0 there and has its
    // altitude in the GNSS field. A record cut before its altitudes reads as altitude 0.
    const std::optional<int> pressure = Altitude(text, kPressureAltitude);
    const std::optional<int> gnss = Altitude(text, kGnssAltitude);
    const int altitude =
        pressure && *pressure != 0 ? *pressure : gnss.value_or(pressure.value_or(0));

    // IGC times are UTC times of day under the last date line; a time of day earlier than the
    // fix before it (with no date line between) has passed midnight.
    const int32_t timeOfDay = hours * 3600 + minutes * 60 + seconds;
    const int32_t days = daysPassed_ + (lastTimeOfDay_ >= 0 && timeOfDay < lastTimeOfDay_);
    const int64_t time = baseDate_ + days * kSecondsPerDay + timeOfDay;
    if (time > kLatestTime) return kOther;

    daysPassed_ = days;
    lastTimeOfDay_ = timeOfDay;
    latitude_ = ns == 'S' ? -latitude : latitude;
    longitude_ = ew == 'W' ? -longitude : longitude;
    altitude_ = altitude;
    time_ = static_cast<int32_t>(time);
    return kFix;
}

int IGC::ParseDate(const char* line, size_t length) {
    std::string_view text(line, length);
    text.remove_prefix(5);
    // Recorders since 2016 write "HFDTEDATE:ddmmyy,nn".
    if (text.starts_with("DATE:")) text.remove_prefix(5);
    int day = 0, month = 0, year = 0;
    if (!Digits(text, 0, 2, day) || !Digits(text, 2, 2, month) || !Digits(text, 4, 2, year) ||
        !datetext::IsValidDate(2000 + year, month, day))
        return kOther;
    baseDate_ = datetext::DaysFromCivil(2000 + year, month, day) * kSecondsPerDay -
                PlorixFile::kGarminEpoch;
    daysPassed_ = 0;
    lastTimeOfDay_ = -1;
    return kDate;
}

int IGC::ReadFile(const char* path) {
    Clear();
    if (!path) return 0;
    VXTxtFile file(10);
    if (!file.Open(path)) return 0;
    if (file.CountLines() == 0) return 0;
    char line[512];
    int16_t leg = 1;
    // A line too long for the buffer ends the reading as the end of the file would.
    while (file.ReadLine(line, sizeof line) >= 0) {
        switch (ParseLine(line)) {
            case kFix:
                items_.push_back({latitude_, longitude_, altitude_, time_, leg});
                break;
            case kSeparator:
                if (leg < std::numeric_limits<int16_t>::max()) ++leg;
                break;
            default:
                break;
        }
    }
    if (file.LastFault() == VXTxtFile::Fault::ReadError) {
        Clear();
        return 0;
    }
    return 1;
}

bool IGC::GetData(int i, double* latitude, double* longitude, double* altitude, int* time,
                  short* segment) const {
    const bool ok = i >= 0 && i < GetCount();
    const Item item = ok ? items_[static_cast<size_t>(i)] : Item{};
    if (latitude) *latitude = item.latitude;
    if (longitude) *longitude = item.longitude;
    if (altitude) *altitude = item.altitude;
    if (time) *time = item.time;
    if (segment) *segment = item.segment;
    return ok;
}

void IGC::GetFix(double* latitude, double* longitude, double* altitude, int* time) const {
    if (latitude) *latitude = latitude_;
    if (longitude) *longitude = longitude_;
    if (altitude) *altitude = altitude_;
    if (time) *time = time_;
}

// ---- Writing ----

bool IGC::IsWritableTime(int64_t time) {
    return time >= kFirstWritableTime && time <= std::numeric_limits<int32_t>::max();
}

std::string IGC::MakeHeader(const char* competitionId, const char* datumName) {
    // "XXX" is the manufacturer code of recorders without IGC approval.
    std::string header = "AXXXPLXPlorix2";
    header += fileio::kLineEnd;
    if (datumName && std::strlen(datumName) <= kMaxHeaderValue) {
        header += "HFDTM100DATUM:" + HeaderValue(datumName);
        header += fileio::kLineEnd;
    }
    if (competitionId && std::strlen(competitionId) <= kMaxHeaderValue) {
        header += "HFCIDCOMPETITIONID:" + HeaderValue(competitionId);
        header += fileio::kLineEnd;
    }
    return header;
}

int IGC::MakeDateRecord(int time, char* buffer, int size) {
    if (!IsWritableTime(time)) {
        CopyOut({}, buffer, size);
        return 0;
    }
    short year = 0, month = 0, day = 0;
    PlorixFile::TimeToSystemTime(time, &year, &month, &day, nullptr, nullptr, nullptr);
    CopyOut(numtext::Format("HFDTE%02d%02d%02d", day, month, year - 2000), buffer, size);
    return 1;
}

void IGC::MakeBRecord(double latitude, double longitude, double altitude, int time, char* buffer,
                      int size) {
    short hour = 0, minute = 0, second = 0;
    PlorixFile::TimeToSystemTime(time, nullptr, nullptr, nullptr, &hour, &minute, &second);
    // Rounded to the nearest metre and kept to the five characters of the field.
    const long metres =
        std::isfinite(altitude) ? std::lround(std::clamp(altitude, -9999.0, 99999.0)) : 0;
    // The pressure altitude is 0 (no barometric sensor); the receiver's altitude is a GNSS one.
    CopyOut(numtext::Format("B%02d%02d%02d%s%sA00000%05ld", hour, minute, second,
                            AngleField(latitude, 2, 90, 'N', 'S').c_str(),
                            AngleField(longitude, 3, 180, 'E', 'W').c_str(), metres),
            buffer, size);
}

// ---- The data object ----

int PlorixFile::ImportIgc(const char* path, int kind) {
    IGC igc;
    if (!igc.ReadFile(path) || igc.GetCount() == 0) return 0;
    if (kind != 1) return 1;
    if (!AddTrack(1)) return 0;
    const int t = trackCount - 1;
    SetTrackName(t, "IGC TRACK");
    short segment = 1;
    for (int i = 0; i < igc.GetCount(); ++i) {
        double latitude = 0, longitude = 0, altitude = 0;
        int time = 0;
        igc.GetData(i, &latitude, &longitude, &altitude, &time, &segment);
        TrackData point;
        point.lat = latitude;
        point.lon = longitude;
        point.alt = static_cast<float>(altitude);
        // Fix times are UTC already, which is what the data keeps.
        point.time = time;
        point.segment = segment;
        if (!AddTrackData(t, point)) {
            DeleteTrack(t);
            return 0;
        }
    }
    SetTrackSegmentCount(t, segment);
    CalcTrackDistance(t, 0);
    return 1;
}

int PlorixFile::ExportIgc(const char* path, int kind, const char* competitionId,
                          const char* datumName) {
    if (!path || kind != 1) return 0;

    // A point without a time IGC can hold (none recorded, before 2000, or a time GetTrackTime
    // wraps) is written with the time of the fix before it, or of the first timed fix, so its
    // position is kept in place.
    std::optional<int> previous;
    ForEachExportedPoint(
        *this,
        [&](int t, int i) {
            const int time = GetTrackTime(t, i);
            if (!previous && IGC::IsWritableTime(time)) previous = time;
        },
        [] {});

    fileio::TextFileWriter file;
    file.Append(IGC::MakeHeader(competitionId, datumName));
    char record[128];
    // The day and time of day of the last fix written, as a reader counts them.
    std::optional<int64_t> lastDay;
    int64_t lastTimeOfDay = 0;
    ForEachExportedPoint(
        *this,
        [&](int t, int i) {
            double latitude = 0, longitude = 0, altitude = 0;
            GetTrackPosition(t, i, &latitude, &longitude, &altitude);
            const int own = GetTrackTime(t, i);
            if (IGC::IsWritableTime(own)) previous = own;
            // Without any timed point there is no date to write: the fixes go out at 00:00:00
            // under no date line, which reads back as points without a time.
            const int time = previous.value_or(kGarminEpoch);
            if (previous) {
                // Readers put a fix whose time of day is earlier than the one before it on the
                // next day; a date line is written only where that is not the fix's day.
                const int64_t day = time / kSecondsPerDay;
                const int64_t timeOfDay = time % kSecondsPerDay;
                if (!lastDay || *lastDay + (timeOfDay < lastTimeOfDay) != day) {
                    IGC::MakeDateRecord(time, record, sizeof record);
                    file.Line(record);
                }
                lastDay = day;
                lastTimeOfDay = timeOfDay;
            }
            IGC::MakeBRecord(latitude, longitude, altitude, time, record, sizeof record);
            file.Line(record);
        },
        [&] { file.Line(IGC::kLegSeparator); });
    return file.Commit(path) ? 1 : 0;
}
