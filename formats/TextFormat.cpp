// The program's own comma-separated text files (".txt"): track points with leg and time, and
// waypoints in decimal degrees or in UTM.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/ExportKit.h"
#include "formats/ImportKit.h"
#include "formats/LineImport.h"
#include "formats/Utm.h"
#include "platform/FileOutput.h"

namespace {

using lineimport::ImportLines;

// The one coordinateFormat that selects UTM; any other value means degrees, in reading and writing
// alike.
constexpr int kUtm = 4;
// Longest ID and comment taken from a line; the setters keep 22 and 62 bytes of them.
constexpr size_t kIdBytes = 31;
constexpr size_t kCommentBytes = 63;

double Angle(const std::string& text) {
    return AngleUnit(text.c_str(), 0).GetValue();
}

bool ReadTrack(PlorixFile& data, ImportLines& lines) {
    importkit::TrackBuilder track(data, "TEXT TRACK", importkit::LegRule::KeepRising);
    std::string_view line;
    while (lines.Next(line)) {
        const std::vector<std::string> f = lineimport::SplitFields(line, ",");
        // A line with too few fields, a blank one included, ends the reading. The points before it
        // are kept, and the result is that of Finish.
        if (f.size() < 5) break;
        const int64_t localTime = lineimport::LeadingWhole(f[4]);
        // The file holds local time and timeZone is what must be added to reach UTC. With -32400,
        // noon (43200) becomes 10800, or 03:00. ExportText subtracts the same value.
        if (!track.Add(Angle(f[0]), Angle(f[1]), numtext::LeadingDouble(f[2]),
                       lineimport::LeadingWhole(f[3]),
                       importkit::GarminTimeOf(localTime + data.timeZone)))
            break;
    }
    return track.Finish();
}

// Fields in order from `next`; reading stops at the first that is missing.
class FieldReader {
  public:
    // Only a reference is kept, and the views handed out point into its strings, so the vector
    // must outlive the reader and the views.
    explicit FieldReader(const std::vector<std::string>& fields) : fields_(fields) {}
    bool Next(std::string_view& field) {
        // An empty field counts as present; only the end of the line gives false, and the output
        // is then unchanged.
        if (next_ >= fields_.size()) return false;
        field = fields_[next_++];
        return true;
    }

  private:
    const std::vector<std::string>& fields_;
    size_t next_ = 0;
};

// Position fields of a waypoint line; false when one is missing (the position then stays 0, 0).
bool ReadPosition(FieldReader& in, int coordinateFormat, double& lat, double& lon) {
    std::string_view a, b;
    if (coordinateFormat != kUtm) {
        if (!in.Next(a) || !in.Next(b)) return false;
        lat = Angle(std::string(a));
        lon = Angle(std::string(b));
        return true;
    }
    std::string_view zone;
    // The order in the line is zone, easting, northing, whereas UTMToLatLon takes the northing
    // first, hence b before a below.
    if (!in.Next(zone) || !in.Next(a) || !in.Next(b)) return false;
    while (!zone.empty() && (zone.back() == ' ' || zone.back() == '\t')) zone.remove_suffix(1);
    // "54N" gives the number 54 and, from its last character, the band 'N'. Trailing blanks are
    // removed beforehand, as one of them would be taken for the band.
    const int number = numtext::LeadingInt(zone);
    // The cast to unsigned char keeps bytes above 127 from becoming negative.
    const short band = zone.empty() ? 0 : static_cast<unsigned char>(zone.back());
    double la = 0, lo = 0;
    // A zone outside 1 to 60 has no position: the waypoint stays at 0, 0.
    if (number >= 1 && number <= 60 &&
        UTMToLatLon(numtext::LeadingDouble(b), numtext::LeadingDouble(a),
                    static_cast<short>(number), band, la, lo)) {
        lat = la;
        lon = lo;
    }
    // Also true when the zone was unusable: its fields have been consumed, so the caller goes on
    // with the comment at the right place.
    return true;
}

// Each early return hands back what was read so far, with defaults for the rest. A line with
// nothing but an ID is therefore still a waypoint, at 0, 0.
importkit::ImportedWaypoint ParseWaypoint(const std::vector<std::string>& fields,
                                          int coordinateFormat) {
    importkit::ImportedWaypoint w;
    FieldReader in(fields);
    std::string_view f;
    if (!in.Next(f)) return w;
    w.ID = f.substr(0, kIdBytes);
    if (!ReadPosition(in, coordinateFormat, w.lat, w.lon)) return w;
    if (!in.Next(f)) return w;
    w.comment = f.substr(0, kCommentBytes);
    if (!in.Next(f)) return w;
    w.smbl = importkit::Clamp16(lineimport::LeadingWhole(f));
    if (!in.Next(f)) return w;
    w.dst = importkit::ToFloat(numtext::LeadingDouble(f));
    if (!in.Next(f)) return w;
    w.dspl = importkit::Clamp16(lineimport::LeadingWhole(f));
    if (!in.Next(f)) return w;
    w.alt = numtext::LeadingDouble(f);
    // ExportText ends its lines with alt, so waypoints from such a file keep the default rad.
    if (!in.Next(f)) return w;
    w.rad = importkit::Clamp16(lineimport::LeadingWhole(f));
    return w;
}

bool ReadWaypoints(PlorixFile& data, ImportLines& lines, int coordinateFormat) {
    std::vector<importkit::ImportedWaypoint> waypoints;
    std::string_view line;
    while (lines.Next(line)) {
        // A blank line is no waypoint.
        if (line.starts_with("DATUM=") || line.empty()) continue;
        waypoints.push_back(ParseWaypoint(lineimport::SplitFields(line, ","), coordinateFormat));
    }
    // The waypoints are handed over together, after the last line has been read.
    return importkit::ReplaceWaypoints(data, waypoints);
}

std::string PositionText(const WaypointData& w, int coordinateFormat) {
    if (coordinateFormat != kUtm) return numtext::Format("%10.6f,%10.6f", w.lat, w.lon);
    short zone = 0;
    char16_t band = u'N';
    double northing = 0, easting = 0;
    // A position no zone holds is written as zone 0, which reads back as 0, 0.
    if (!LatLonToUTM(w.lat, w.lon, zone, band, northing, easting)) zone = 0;
    // Easting comes before northing and the band directly follows the zone number, as ReadPosition
    // expects. The band is narrowed to char because %c takes a single byte here.
    return numtext::Format("%d%c,%8.2f,%9.2f", zone, static_cast<char>(band), easting, northing);
}

}  // namespace

// Any kind but 1 and 2 changes nothing and answers 1, provided the file has lines. The coordinate
// format matters to waypoints only.
int PlorixFile::ImportText(const char* path, int kind, int coordinateFormat) {
    ImportLines lines(path);
    if (!lines.HasLines()) return 0;
    if (kind == 1) return ReadTrack(*this, lines) ? 1 : 0;
    if (kind == 2) return ReadWaypoints(*this, lines, coordinateFormat) ? 1 : 0;
    return 1;
}

int PlorixFile::ExportText(const char* path, int kind, int coordinateFormat) {
    if (!path) return 0;
    fileio::TextFileWriter out;
    if (kind == 1) {
        for (int t = 0; t < trackCount; ++t) {
            const TrackLegs legs = GetTrackLegs(t);
            for (const TrackLeg& leg : legs) {
                for (int i : legs.Points(leg)) {
                    const TrackData* p = Point(t, i);
                    // Returning before the commit refuses the whole export, so one bad point is
                    // never left out silently.
                    if (!exportkit::IsPosition(p->lat, p->lon) || !std::isfinite(p->alt)) return 0;
                    // Widened to 64 bits before the sum, so that late times do not overflow. This
                    // turns the point's time into local seconds since 1970, the reverse of
                    // ReadTrack.
                    const long long local = int64_t{p->time} + kGarminEpoch - timeZone;
                    out.Line(numtext::Format("%10.6f,%10.6f,%7.2f,%d,%lld", p->lat, p->lon,
                                             static_cast<double>(p->alt), leg.number, local));
                }
            }
        }
    } else if (kind == 2) {
        for (const WaypointData& w : pWaypointData) {
            // An infinite or NaN value would be printed as a word, which is no number on reading.
            if (!exportkit::IsPosition(w.lat, w.lon) || !std::isfinite(w.alt) ||
                !std::isfinite(w.dst))
                return 0;
            out.Line(numtext::Format("%.24s,%s,%.64s,%d,%f,%d,%f", w.ID,
                                     PositionText(w, coordinateFormat).c_str(), w.comment,
                                     static_cast<int>(w.smbl), static_cast<double>(w.dst),
                                     static_cast<int>(w.dspl), static_cast<double>(w.alt)));
        }
    }
    // For a kind other than 1 and 2 no line has been added, and what is committed is empty.
    return out.Commit(path) ? 1 : 0;
}
