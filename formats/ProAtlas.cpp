// Pro Atlas track logs (".log": local date and time, hemisphere-letter angles) and waypoint
// lists (".csv": quoted fields, slash-form angles).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/DateText.h"
#include "formats/ExportKit.h"
#include "formats/ImportKit.h"
#include "formats/LineImport.h"
#include "platform/FileOutput.h"

namespace {

using lineimport::ImportLines;

// 1995-03-31 15:00:00 as seconds since 1970: the first time written for points without one.
constexpr int64_t kNoTimeBase = 796662000;
struct LocalTime {
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Calendar fields of seconds since 1970 without any zone shift.
LocalTime FieldsOf(int64_t t) {
    LocalTime f;
    PlorixFile::TimeToSystemTime(t, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second);
    return f;
}

// "yy/mm/dd" and "hh:mm:ss" in the data's zone as a point's time; 0 (no recorded time) for a
// date or time that does not exist.
int32_t PointTime(std::string_view date, std::string_view time, int32_t timeZone) {
    using lineimport::NumberAt;
    const int yy = NumberAt(date, 0);
    if (yy < 0 || yy > 99) return 0;
    const int year = yy + 1900 < 1970 ? yy + 2000 : yy + 1900;
    const int month = NumberAt(date, 3), day = NumberAt(date, 6);
    const int hour = NumberAt(time, 0), minute = NumberAt(time, 3), second = NumberAt(time, 6);
    if (!datetext::IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return 0;
    const int64_t local =
        datetext::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return importkit::GarminTimeOf(local + timeZone);
}

bool ReadTrack(PlorixFile& data, ImportLines& lines) {
    importkit::TrackBuilder track(data, "PA TRACK", importkit::LegRule::KeepRising);
    std::string_view line;
    while (lines.Next(line)) {
        // Runs of separators count as one, so "03/04/05, 12:34:56" reads as well.
        std::vector<std::string> tokens;
        for (std::string& t : lineimport::SplitFields(line, ", \t"))
            if (!t.empty()) tokens.push_back(std::move(t));
        if (tokens.size() < 4) break;
        if (!track.Add(AngleUnit(tokens[2].c_str(), 0).GetValue(),
                       AngleUnit(tokens[3].c_str(), 0).GetValue(), 0, 1,
                       PointTime(tokens[0], tokens[1], data.timeZone)))
            break;
    }
    return track.Finish();
}

// A field without the double quotes around it; a field of one byte or none has nothing to lose.
std::string_view Unquoted(std::string_view field) {
    if (!field.empty() && field.front() == '"') field.remove_prefix(1);
    if (!field.empty() && field.back() == '"') field.remove_suffix(1);
    return field;
}

bool ReadWaypoints(PlorixFile& data, ImportLines& lines) {
    std::vector<importkit::ImportedWaypoint> waypoints;
    std::string_view line;
    while (lines.Next(line)) {
        const std::vector<std::string> f = lineimport::SplitFields(line, ",\t");
        if (f.size() < 8) continue;
        importkit::ImportedWaypoint w;
        w.ID = Unquoted(f[0]);
        w.lat = AngleUnit::Parse(std::string(Unquoted(f[1])).c_str(), 1);
        w.lon = AngleUnit::Parse(std::string(Unquoted(f[2])).c_str(), 1);
        w.comment = Unquoted(f[7]);
        waypoints.push_back(std::move(w));
    }
    return importkit::ReplaceWaypoints(data, waypoints);
}

std::string Hemisphere(double angle, int isLatitude) {
    char buf[16];
    AngleUnit(angle).ToHemisphereString(buf, sizeof buf, isLatitude);
    return buf;
}

// The slash form has no sign of its own; a minus in front keeps southern and western positions
// where they are (the reader takes it).
std::string SignedSlash(double angle) {
    char buf[16];
    AngleUnit(angle).ToMilliDmsString(buf, sizeof buf);
    const bool zero = std::strcmp(buf, "0/00/00000") == 0;
    return (angle < 0 && !zero && buf[0] ? "-" : "") + std::string(buf);
}

}  // namespace

int PlorixFile::ImportProAtlas(const char* path, int kind) {
    ImportLines lines(path);
    if (!lines.HasLines()) return 0;
    if (kind == 1) return ReadTrack(*this, lines) ? 1 : 0;
    if (kind == 2) return ReadWaypoints(*this, lines) ? 1 : 0;
    return 1;
}

int PlorixFile::ExportProAtlas(const char* path, int kind) {
    if (!path || (kind != 1 && kind != 2)) return 0;
    fileio::TextFileWriter out;
    if (kind == 1) {
        int64_t written = 0;
        for (int k = 0; k < trackCount; ++k) {
            const TrackLegs legs = GetTrackLegs(k);
            for (const TrackLeg& leg : legs) {
                for (int i : legs.Points(leg)) {
                    const TrackData* p = Point(k, i);
                    if (!exportkit::IsPosition(p->lat, p->lon)) return 0;
                    const int64_t t = p->time > 0 ? int64_t{p->time} + kGarminEpoch - timeZone
                                                  : kNoTimeBase + written;
                    const LocalTime f = FieldsOf(t);
                    out.Line(numtext::Format("%02d/%02d/%02d %02d:%02d:%02d %s %s", f.year % 100,
                                             f.month, f.day, f.hour, f.minute, f.second,
                                             Hemisphere(p->lat, 1).c_str(),
                                             Hemisphere(p->lon, 0).c_str()));
                    ++written;
                }
            }
        }
    } else {
        for (const WaypointData& w : pWaypointData) {
            if (!exportkit::IsPosition(w.lat, w.lon)) return 0;
            const std::string lat = SignedSlash(w.lat), lon = SignedSlash(w.lon);
            out.Line(numtext::Format("\"%.24s\",\"%s\",\"%s\",1,0,\"%s\",\"%s\",\"%.64s\"", w.ID,
                                     lat.c_str(), lon.c_str(), lat.c_str(), lon.c_str(),
                                     w.comment));
        }
    }
    return out.Commit(path) ? 1 : 0;
}
