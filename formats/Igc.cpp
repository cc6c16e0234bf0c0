#include "formats/Igc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/DateText.h"
#include "formats/ExportKit.h"
#include "formats/ImportKit.h"
#include "formats/vxtxtfile.h"
#include "platform/FileOutput.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Latest fix time a point can hold, in seconds since 1989-12-31 (2058-01-19 03:14:07 UTC).
constexpr int64_t kLatestTime = std::numeric_limits<int32_t>::max();
// 2000-01-01 00:00:00 UTC and 2100-01-01 00:00:00 UTC in seconds since 1970: the dates a
// two-digit IGC year names.
constexpr int64_t kFirstWritableTime = 946684800;
constexpr int64_t kFirstUnwritableTime = 4102444800;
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

int CopyOut(const std::string& text, char* buffer, int size) {
    return exportkit::CopyOut(text, buffer, size, exportkit::Overlong::Cut);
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
// The caller has checked that the value lies within maxDegrees.
std::string AngleField(double value, int degreeDigits, double maxDegrees, char positive,
                       char negative) {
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
    // fix before it has passed midnight, also right after a date line: other readers (gpsbabel)
    // count it so, and the exporter writes its date lines for that rule.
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
    return kDate;
}

int IGC::ReadFixes(const char* path, const std::function<bool(const Fix&)>& take) {
    Clear();
    if (!path) return 0;
    VXTxtFile file(10);
    if (!file.Open(path)) return 0;
    if (file.CountLines() == 0) return 0;
    char line[512];
    int16_t leg = 1;
    // A line too long for the buffer ends the reading as the end of the file would.
    bool taking = true;
    while (taking && file.ReadLine(line, sizeof line) >= 0) {
        switch (ParseLine(line)) {
            case kFix:
                taking = take({latitude_, longitude_, altitude_, time_, leg});
                break;
            case kSeparator:
                if (leg < std::numeric_limits<int16_t>::max()) ++leg;
                break;
            default:
                break;
        }
    }
    return file.LastFault() == VXTxtFile::Fault::ReadError ? 0 : 1;
}

int IGC::ReadFile(const char* path) {
    std::vector<Item> items;
    const int ok = ReadFixes(path, [&items](const Fix& fix) {
        items.push_back(fix);
        return true;
    });
    if (ok) items_.swap(items);
    return ok;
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
    return time >= kFirstWritableTime && time < kFirstUnwritableTime;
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

int IGC::MakeDateRecord(int64_t time, char* buffer, int size) {
    if (!IsWritableTime(time)) {
        CopyOut({}, buffer, size);
        return 0;
    }
    short year = 0, month = 0, day = 0;
    PlorixFile::TimeToSystemTime(time, &year, &month, &day, nullptr, nullptr, nullptr);
    CopyOut(numtext::Format("HFDTE%02d%02d%02d", day, month, year - 2000), buffer, size);
    return 1;
}

int IGC::MakeBRecord(double latitude, double longitude, double altitude, int64_t time, char* buffer,
                     int size) {
    // Rounded to the nearest metre; the field has five characters.
    const double metres = std::round(altitude);
    if (!exportkit::IsPosition(latitude, longitude) || !exportkit::FitsFiveColumns(metres))
        return CopyOut({}, buffer, size);
    short hour = 0, minute = 0, second = 0;
    PlorixFile::TimeToSystemTime(time, nullptr, nullptr, nullptr, &hour, &minute, &second);
    // The pressure altitude is 0 (no barometric sensor); the receiver's altitude is a GNSS one.
    return CopyOut(
        numtext::Format("B%02d%02d%02d%s%sA00000%05d", hour, minute, second,
                        AngleField(latitude, 2, 90, 'N', 'S').c_str(),
                        AngleField(longitude, 3, 180, 'E', 'W').c_str(), static_cast<int>(metres)),
        buffer, size);
}

// ---- The data object ----

int PlorixFile::ImportIgc(const char* path, int kind) {
    IGC igc;
    if (kind != 1) {
        // Only whether the file holds a fix matters.
        bool anyFix = false;
        const int read = igc.ReadFixes(path, [&anyFix](const IGC::Fix&) {
            anyFix = true;
            return false;
        });
        return read && anyFix ? 1 : 0;
    }
    // The fixes go into the track as they are read, so a large file is never held twice. The
    // legs are the file's own numbers: a leg without fixes between two separators stays.
    importkit::TrackBuilder track(*this, "IGC TRACK", importkit::LegRule::KeepRising);
    int64_t fixes = 0;
    const int read = igc.ReadFixes(path, [&](const IGC::Fix& fix) {
        ++fixes;
        // Fix times are UTC already, which is what the data keeps.
        return track.Add(fix.latitude, fix.longitude, fix.altitude, fix.segment, fix.time);
    });
    // A file that could not be read, or holds no fix, leaves the data as it was.
    if (!read) track.Abandon();
    return track.Finish() && read && fixes > 0 ? 1 : 0;
}

int PlorixFile::ExportIgc(const char* path, int kind, const char* competitionId,
                          const char* datumName) {
    if (!path || kind != 1) return 0;

    // A point without a time IGC can hold (none recorded, or before 2000) is written with the
    // time of the fix before it, or of the first timed fix, so its position is kept in place.
    std::optional<int64_t> previous;
    ForEachExportedPoint(
        *this,
        [&](int t, int i) {
            const int64_t time = GetTrackTime(t, i);
            if (!previous && IGC::IsWritableTime(time)) previous = time;
        },
        [] {});

    fileio::TextFileWriter file;
    file.Append(IGC::MakeHeader(competitionId, datumName));
    char record[128];
    // The day and time of day of the last fix written, as a reader counts them.
    std::optional<int64_t> lastDay;
    int64_t lastTimeOfDay = 0;
    // A position, altitude or day IGC cannot express refuses the export; the old file stays.
    bool complete = true;
    ForEachExportedPoint(
        *this,
        [&](int t, int i) {
            double latitude = 0, longitude = 0, altitude = 0;
            GetTrackPosition(t, i, &latitude, &longitude, &altitude);
            const int64_t own = GetTrackTime(t, i);
            if (IGC::IsWritableTime(own)) previous = own;
            // Without any timed point there is no date to write: the fixes go out at 00:00:00
            // under no date line, which reads back as points without a time.
            const int64_t time = previous.value_or(kGarminEpoch);
            if (previous) {
                // Readers put a fix whose time of day is earlier than the one before it on the
                // next day, even right after a date line. A date line is written only where
                // that does not give the fix's day, and then names the day the rollover leads
                // to the fix's day from.
                const int64_t day = time / kSecondsPerDay;
                const int64_t timeOfDay = time % kSecondsPerDay;
                const int64_t rollover = lastDay && timeOfDay < lastTimeOfDay ? 1 : 0;
                if (!lastDay || *lastDay + rollover != day) {
                    // Only a fix on 2000-01-01 after a later time of day finds no such day.
                    if (IGC::MakeDateRecord(time - rollover * kSecondsPerDay, record,
                                            sizeof record))
                        file.Line(record);
                    else
                        complete = false;
                }
                lastDay = day;
                lastTimeOfDay = timeOfDay;
            }
            complete =
                IGC::MakeBRecord(latitude, longitude, altitude, time, record, sizeof record) &&
                complete;
            file.Line(record);
        },
        [&] { file.Line(IGC::kLegSeparator); });
    return complete && file.Commit(path) ? 1 : 0;
}
