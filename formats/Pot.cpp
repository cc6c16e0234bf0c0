/*
 * Converts position records between slash-separated "key=value" lines and the program's track,
 * waypoint and route data. On reading, a record is parsed from one line, its kind is derived from
 * whether a text and an address were found, and the importer keeps just the records of the
 * requested kind. On writing, the exporter fills a record from the data and asks for the line of
 * that layout, which comes back empty when the layout cannot express the values. One empty line is
 * enough to keep the exporter from committing the file. The keys and blanks of the written lines
 * are chosen so that the derived kind comes out the same on reading.
 */
#include "formats/Pot.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/DateText.h"
#include "formats/ExportKit.h"
#include "formats/ImportKit.h"
#include "formats/vxstring.h"
#include "formats/vxtxtfile.h"
#include "platform/CodePage.h"
#include "platform/FileOutput.h"

namespace {

// The degrees carry the sign; below one degree they are zero and would lose it, so such
// angles get a minus before the zero degrees ("-00"), which ParseAngle honours.
std::string AngleText(double angle) {
    // SplitAngle puts the sign on the degrees alone, so -10.5 becomes "-10'30'00'0". For -0.5 it
    // answers 0 degrees and 30 minutes, and the special case writes "-00'30'00'0".
    int d = 0, m = 0, s = 0, t = 0;
    POT::SplitAngle(angle, &d, &m, &s, &t);
    if (angle < 0 && d == 0) return numtext::Format("-00'%02d'%02d'%1d", m, s, t);
    return numtext::Format("%03d'%02d'%02d'%1d", d, m, s, t);
}

std::string CutLine(std::string line) {
    if (line.size() > POT::kMaxLine) line.resize(POT::kMaxLine);
    return line;
}

// The altitude column: truncated toward zero, in the five characters of "%05d".
bool AltitudeFits(double altitude) {
    // The line makers cast the altitude to int, which drops the fraction too, so the check sees
    // the number that will be printed: 99999.9 is tested and written as 99999.
    return exportkit::FitsFiveColumns(std::trunc(altitude));
}

// A datum shift truncated to whole metres; false for one no int holds.
bool WholeMetres(double value, int& out) {
    const double t = std::trunc(value);
    // The condition is negated so that NaN, for which both comparisons are false, is refused as
    // well. The range must be tested before the cast, since converting a double outside int is
    // undefined.
    if (!(t >= INT32_MIN && t <= INT32_MAX)) return false;
    out = static_cast<int>(t);
    return true;
}

// A field of two digits, both present: false for anything else.
bool TwoDigits(std::string_view s, size_t at, int& out) {
    // Signs and blanks fail like any other non-digit, so " 5" is no field. The output is left
    // alone on failure.
    if (at + 2 > s.size()) return false;
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

// "05-jan-09": seconds since 1970 of that day at 00:00:00 UTC.
bool ParseDate(std::string_view v, int64_t& out) {
    int day = 0, yy = 0;
    // Fields stand at fixed places: day at 0, month name at 3, year at 7. The separators between
    // them are not looked at, and characters after the ninth are ignored.
    if (v.size() < 9 || !TwoDigits(v, 0, day) || !TwoDigits(v, 7, yy)) return false;
    int month = datetext::MonthFromName(v.substr(3, 3));
    if (month == 0) month = 1;  // an unknown month name reads as January
    int year = 1900 + yy;
    // Two-digit years map to 1970 to 2069: 70 stays 1970, while 69 gives 1969 and moves to 2069.
    // CanWrite holds track points to the same window.
    if (year < 1970) year += 100;
    if (!datetext::IsValidDate(year, month, day)) return false;
    // For "05-jan-09" this is day 14249 since 1970, times 86400, which is 1231113600.
    out = datetext::DaysFromCivil(year, month, day) * 86400;
    return true;
}

// "12:34:56": seconds of the day.
bool ParseTimeOfDay(std::string_view v, int64_t& out) {
    int h = 0, m = 0, s = 0;
    if (v.size() < 8 || !TwoDigits(v, 0, h) || !TwoDigits(v, 3, m) || !TwoDigits(v, 6, s))
        return false;
    // A leap second written as 60 is refused. "12:34:56" gives 43200 + 2040 + 56 = 45296.
    if (h > 23 || m > 59 || s > 59) return false;
    out = h * 3600 + m * 60 + s;
    return true;
}

// The colon is written even when the comment is empty, so SplitKeyValue finds the end of a short
// or long ID and need not fall back on six characters. It also keeps the text from being empty:
// with neither ID nor comment it is ":", which Parse still stores as a text.
std::string WaypointText(const char* id, const char* comment) {
    return std::string(id ? id : "") + ":" + (comment ? comment : "");
}

}  // namespace

// A null line leaves the defaults, with kind 0 and no address.
POT::POT(const char* line) {
    if (line) Parse(line);
}

// The kind is the caller's and is not derived here. A null text leaves the optional unset, which
// differs from an empty string.
POT::POT(int kind_, double latitude_, double longitude_, double altitude_, double deg,
         short radius_, int32_t address_, int64_t time_, const char* text_)
    : latitude(latitude_),
      longitude(longitude_),
      altitude(altitude_),
      DEG(deg),
      radius(radius_),
      time(time_),
      address(address_),
      kind(kind_) {
    if (text_) text = text_;
}

void POT::Parse(std::string_view line) {
    // A line this short changes nothing, so the record stays at kind 0 and the importer passes
    // over it.
    if (line.size() < 10) return;
    int64_t datePart = 0, dayPart = 0;
    // The tokenizer takes a C string and a string_view need not end in a zero byte, so the line is
    // copied. The copy has to live as long as the loop.
    const std::string copy(line);
    VXStrToken fields(copy.c_str(), "/");
    while (fields.HasMoreTokens()) {
        std::string_view field = fields.NextToken(0);
        if (field.empty()) break;  // an empty field ends the record
        const size_t eq = field.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = field.substr(0, eq);
        std::string_view value = field.substr(eq + 1);
        value = value.substr(0, value.find('='));  // further parts are ignored
        // An empty value counts as an absent field. TrackPointLine relies on this: its "tex=" must
        // not set the text, or the record would read back as a route waypoint.
        if (value.empty()) continue;
        // KeyEquals compares just the first n characters without regard to case. That is how the
        // "altitude=" of the waypoint lines reaches the "ALT" branch below.
        if (KeyEquals(key, "IDO", 3)) {
            latitude = ParseAngle(value);
        } else if (KeyEquals(key, "KEI", 3)) {
            longitude = ParseAngle(value);
        } else if (KeyEquals(key, "DEG", 3)) {
            DEG = ParseAngle(value);
        } else if (KeyEquals(key, "ALT", 3)) {
            altitude = numtext::LeadingDouble(value);
        } else if (KeyEquals(key, "RAD", 3)) {
            radius = static_cast<short>(numtext::LeadingInt(value));
        } else if (KeyEquals(key, "ADR", 3)) {
            address = numtext::LeadingInt(value);
        } else if (KeyEquals(key, "PDATE", 5)) {
            // The parser stands left of && so that it runs even after an earlier failure, while a
            // good field can never turn the flag back to true. A record with neither date nor time
            // keeps timeValid true and gets time 0.
            timeValid = ParseDate(value, datePart) && timeValid;
        } else if (KeyEquals(key, "PTIME", 5)) {
            timeValid = ParseTimeOfDay(value, dayPart) && timeValid;
        } else if (KeyEquals(key, "TEX", 3)) {
            // The value is copied because the line's copy ends with this function.
            text = std::string(value);
        }
    }
    // The two parts are added after the loop, so PDATE and PTIME may come in either order:
    // 1231113600 + 45296 = 1231158896 for 12:34:56 on 5 January 2009.
    time = datePart + dayPart;
    DeriveKind();
}

void POT::DeriveKind() {
    // An address of 0 counts as one; just kNoAddress means none, whether it was missing or written
    // as -9999. The kind depends on presence alone, so this must run after the last field is
    // stored.
    const bool hasAddress = address != kNoAddress;
    if (!text && hasAddress)
        kind = kTrackPoint;
    else if (text && !hasAddress)
        kind = kWaypoint;
    else if (text && hasAddress)
        kind = kRouteWaypoint;
    else
        kind = 0;
}

bool POT::CanWrite(int layout) const {
    if (!exportkit::IsPosition(latitude, longitude) || !AltitudeFits(altitude)) return false;
    // The time is checked for the track layout alone, because the other two do not write it.
    return layout != kTrackPoint || exportkit::HasTwoDigitYear(time);
}

std::string POT::TrackPointLine() const {
    if (!CanWrite(kTrackPoint)) return {};
    short y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    PlorixFile::TimeToSystemTime(time, &y, &mo, &d, &h, &mi, &s);
    const std::string_view month = datetext::kMonthNames[static_cast<size_t>((mo - 1) % 12)];
    // The text field is left empty even if the record has a text. With the address at the end this
    // gives exactly the combination that DeriveKind takes for a track point.
    std::string line = "ORD=POI/tex=/ido=" + AngleText(latitude) + "/kei=" + AngleText(longitude);
    line += numtext::Format("/alt=%05d", static_cast<int>(altitude));
    // The precision in "%3.3s" limits the read to three characters of the month name. The year
    // 2009 is written as "09", and CanWrite has made sure that ParseDate finds the same century
    // again.
    line += numtext::Format("/pdate=%02d-%3.3s-%02d/ptime=%02d:%02d:%02d", d, month.data(), y % 100,
                            h, mi, s);
    line += numtext::Format("/col=14/lev=8/adr=%d", static_cast<int>(address));
    return CutLine(line);
}

std::string POT::WaypointLine() const {
    if (!CanWrite(kWaypoint)) return {};
    // No address is written, since one would turn the record into a route waypoint on reading.
    std::string line = "ORD=POI/tex=" + text.value_or("") + "/ido=" + AngleText(latitude) +
                       "/kei=" + AngleText(longitude);
    line += numtext::Format("/altitude=%05d/rad=%05d/col=14/lev=8", static_cast<int>(altitude),
                            static_cast<int>(radius));
    return CutLine(line);
}

std::string POT::RouteWaypointLine() const {
    if (!CanWrite(kRouteWaypoint)) return {};
    std::string line = "ORD=POI/tex=" + text.value_or("") + "/ido=" + AngleText(latitude) +
                       "/kei=" + AngleText(longitude);
    // The address makes this a route waypoint. There is no radius in this layout, so it reads back
    // as 0.
    line += numtext::Format("/altitude=%05d/col=14/lev=8/adr=%d", static_cast<int>(altitude),
                            static_cast<int>(address));
    return CutLine(line);
}

std::string POT::DatumLine(const char* datumName, const char* ellipsoidName, double dA, double dF,
                           double dX, double dY, double dZ) {
    int x = 0, y = 0, z = 0;
    // One shift outside int empties the whole line, which makes ExportPot refuse the file. When
    // the importer meets a datum line, its key "Dat" matches no field, so the record has kind 0
    // and is skipped.
    if (!WholeMetres(dX, x) || !WholeMetres(dY, y) || !WholeMetres(dZ, z)) return {};
    return CutLine(numtext::Format("Dat=%s/%s/%5.3f/%13.11f/%d/%d/%d", datumName ? datumName : "",
                                   ellipsoidName ? ellipsoidName : "", dA, dF, x, y, z));
}

namespace {

// Lines are cut to the caller's buffer.
int Deliver(const std::string& line, char* buffer, int size) {
    return exportkit::CopyOut(line, buffer, size, exportkit::Overlong::Cut);
}

}  // namespace

int POT::FormatTrackPoint(char* buffer, int size) const {
    return Deliver(TrackPointLine(), buffer, size);
}
int POT::FormatWaypoint(char* buffer, int size) const {
    return Deliver(WaypointLine(), buffer, size);
}
int POT::FormatRouteWaypoint(char* buffer, int size) const {
    return Deliver(RouteWaypointLine(), buffer, size);
}
int POT::FormatDatumLine(const char* datumName, const char* ellipsoidName, double dA, double dF,
                         double dX, double dY, double dZ, char* buffer, int size) {
    // Cleared over its full size, so no old bytes remain behind a short line.
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return Deliver(DatumLine(datumName, ellipsoidName, dA, dF, dX, dY, dZ), buffer, size);
}

void POT::GetText(char* buffer, int n) const {
    // No zero byte is added. The caller must clear the buffer beforehand and pass one less than
    // its size to be certain of a terminated string.
    if (!buffer || n <= 0 || !text) return;
    const size_t len = std::min(text->size(), static_cast<size_t>(n));
    std::memcpy(buffer, text->data(), len);
}

// Converts ASCII letters only, whatever the locale; bytes of double-byte characters pass through
// unchanged.
char POT::ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int POT::KeyEquals(std::string_view text, const char* name, int n) {
    // Both strings must have at least n characters, so the loop cannot run past either end. With n
    // of 0 everything matches.
    if (!name || n < 0 || text.size() < static_cast<size_t>(n) ||
        std::strlen(name) < static_cast<size_t>(n))
        return 0;
    for (int i = 0; i < n; ++i)
        if (ToUpper(text[static_cast<size_t>(i)]) != ToUpper(name[i])) return 0;
    return 1;
}

double POT::ParseAngle(std::string_view text) {
    // Degrees, minutes, seconds and tenths of a second; parts that are absent stay 0. A plain
    // "35.5" without apostrophes is therefore read as decimal degrees.
    double part[4] = {0, 0, 0, 0};
    std::string_view rest = text;
    for (int i = 0; i < 4 && !rest.empty(); ++i) {
        const size_t q = rest.find('\'');
        part[i] = numtext::LeadingDouble(rest.substr(0, q));
        rest = q == std::string_view::npos ? std::string_view() : rest.substr(q + 1);
    }
    // The sign is the degrees' own; "-00" marks an angle between -1 and 0.
    std::string_view degrees = text.substr(0, text.find('\''));
    while (!degrees.empty() && degrees.front() == ' ') degrees.remove_prefix(1);
    const double sign = (part[0] < 0 || (!degrees.empty() && degrees.front() == '-')) ? -1 : 1;
    // Minutes and seconds go in the direction of the sign: "-10'30'00'0" is -10 - 0.5 = -10.5,
    // where adding them would give -9.5. "035'30'15'5" is 35 + 30/60 + 15.5/3600, about 35.50431.
    return part[0] + sign * part[1] / 60 + sign * (part[2] + part[3] * 0.1) / 3600;
}

void POT::SplitAngle(double angle, int* degrees, int* minutes, int* seconds, int* tenths) {
    // An angle no int holds (or none at all) splits into zeros.
    if (!(std::fabs(angle) < INT32_MAX)) angle = 0;
    const double a = std::fabs(angle);
    const double d = std::trunc(a);
    // The small addend lifts values that binary rounding left just under a whole number. For 10.7
    // the product is 41.99999999999996, which would truncate to 41 minutes instead of 42.
    const double m = (a - d) * 60 + 1e-9;
    const double mi = std::trunc(m);
    const double s = (m - mi) * 60 + 1e-9;
    const double si = std::trunc(s);
    // Truncation toward zero loses the sign for angles between -1 and 0; AngleText puts it back. A
    // null pointer skips that part.
    if (degrees) *degrees = static_cast<int>(angle < 0 ? -d : d);
    if (minutes) *minutes = static_cast<int>(mi);
    if (seconds) *seconds = static_cast<int>(si);
    if (tenths) *tenths = static_cast<int>(std::trunc((s - si) * 10));
}

void POT::SplitKeyValue(const char* text, char* id, int idSize, char* comment, int commentSize) {
    // Both fields are cleared first and later filled with at most size - 1 bytes, which leaves
    // them terminated. A null text thus gives two empty strings.
    if (id && idSize > 0) std::memset(id, 0, static_cast<size_t>(idSize));
    if (comment && commentSize > 0) std::memset(comment, 0, static_cast<size_t>(commentSize));
    if (!text) return;
    const std::string_view t(text);
    // The colon is looked for across the whole ID field, so that "CAMPSITE:lake", as the
    // exporter writes it, reads back as it was written.
    const size_t field = idSize > 1 ? static_cast<size_t>(idSize - 1) : 0;
    // With an ID buffer of 32 the search covers the first 31 characters. A colon further on
    // belongs to the comment, and the rule of six characters applies.
    const size_t colon = t.substr(0, field).find(':');
    size_t idLen = 0, commentFrom = 0;
    if (colon != std::string_view::npos) {
        idLen = colon;
        commentFrom = colon + 1;
    } else {
        // No colon: the first six characters, never half of a double-byte character.
        size_t i = 0;
        while (i < t.size()) {
            const size_t w = codepage::IsLeadByte(static_cast<unsigned char>(t[i])) ? 2 : 1;
            // A double-byte character that starts at the sixth byte would end at the seventh, so
            // the ID stops after five bytes.
            if (i + w > 6) break;
            i += w;
        }
        // Nothing is dropped between the parts here: "ABCDEFGH" gives "ABCDEF" and "GH". The
        // minimum covers a text that ends in a lone lead byte, where i has stepped one past the
        // end.
        idLen = commentFrom = std::min(i, t.size());
    }
    // The limit matters without a colon too, when the six characters may exceed a smaller ID
    // buffer.
    if (id && idSize > 0) std::memcpy(id, t.data(), std::min(idLen, field));
    if (comment && commentSize > 1) {
        const std::string_view rest = t.substr(std::min(commentFrom, t.size()));
        std::memcpy(comment, rest.data(),
                    std::min(rest.size(), static_cast<size_t>(commentSize - 1)));
    }
}

namespace {

// A track-point record the data can take: a date and time that could be read, and a time a
// point can hold.
bool UsableTrackPoint(const POT& r) {
    return r.timeValid && importkit::FitsGarminTime(r.time);
}

}  // namespace

// Answers 1 when all that was read could be stored. Records of another kind are skipped without
// counting as a failure, and a kind outside the three reads nothing and still answers 1.
int PlorixFile::ImportPot(const char* path, int kind) {
    VXTxtFile file(10);
    if (!path || !file.Open(path)) return 0;
    // The reader also delivers a last line without a line feed, so a one-line file counts.
    if (file.CountLines() == 0) return 0;
    // Each record goes into the data as it is read: a large file never stands in memory twice.
    char line[1024];
    char id[32], comment[64];
    bool stored = true;
    if (kind == POT::kTrackPoint) {
        importkit::TrackBuilder track(*this, "POT TRACK", importkit::LegRule::NextOnChange);
        while (stored && file.ReadLine(line, sizeof line) >= 0) {
            const POT r(line);
            if (r.kind != kind || !UsableTrackPoint(r)) continue;
            // The address serves as the leg number, and a change of it starts the next leg.
            stored = track.Add(r.latitude, r.longitude, r.altitude, r.address,
                               importkit::GarminTimeOf(r.time));
        }
        // Finish stands first so that it also runs after a failed Add; the other order would skip
        // it.
        stored = track.Finish() && stored;
    } else if (kind == POT::kWaypoint) {
        std::vector<importkit::ImportedWaypoint> waypoints;
        while (file.ReadLine(line, sizeof line) >= 0) {
            const POT r(line);
            if (r.kind != kind) continue;
            importkit::ImportedWaypoint w;
            // The kind test above guarantees that the text is set, since DeriveKind gives this
            // kind only to records with one.
            POT::SplitKeyValue(r.text->c_str(), id, sizeof id, comment, sizeof comment);
            w.ID = id;
            w.comment = comment;
            w.lat = r.latitude;
            w.lon = r.longitude;
            w.alt = r.altitude;
            w.rad = r.radius;
            w.dspl = 0;
            waypoints.push_back(std::move(w));
        }
        // A file without waypoints leaves the waypoints already held.
        stored = importkit::ReplaceWaypoints(*this, waypoints);
    } else if (kind == POT::kRouteWaypoint) {
        int32_t previous = -999999;
        while (stored && file.ReadLine(line, sizeof line) >= 0) {
            const POT r(line);
            if (r.kind != kind) continue;
            // A new route starts whenever the address differs from that of the record before, so
            // addresses 1, 1, 2, 1 give three routes. The test of routeCount makes sure that there
            // is a route to insert into.
            if (r.address != previous || routeCount == 0) {
                if (AddRoute() == 0) {
                    stored = false;
                    break;
                }
                // The number is read after AddRoute, so a first route at index 0 is called
                // "ROUTE-01". New routes come after those already held.
                SetRouteName(routeCount - 1, numtext::Format("ROUTE-%02d", routeCount).c_str());
            }
            previous = r.address;
            POT::SplitKeyValue(r.text->c_str(), id, sizeof id, comment, sizeof comment);
            stored = InsertRouteWaypoint(routeCount - 1, 99999, id, comment, r.latitude,
                                         r.longitude, r.altitude, 0, 0, 0) == 1;
        }
    }
    file.Close();
    return stored ? 1 : 0;
}

int PlorixFile::ExportPot(const char* path, int kind, const char* datumName,
                          const char* ellipsoidName, double dA, double dF, double dX, double dY,
                          double dZ) {
    if (!path) return 0;
    fileio::TextFileWriter out;
    // A value POT cannot express refuses the whole export: the old file stays as it was.
    bool complete = true;
    auto line = [&](const std::string& text) {
        // Once false, this stays false. The loops still run to the end, but the commit is then
        // left out.
        complete = complete && !text.empty();
        out.Line(text);
    };
    line(POT::DatumLine(datumName, ellipsoidName, dA, dF, dX, dY, dZ));
    if (kind == POT::kTrackPoint) {
        // The number runs on across tracks: two tracks of two legs each get 1 to 4. Restarting it
        // per track could give neighbouring legs the same address, and the importer would join
        // them.
        int32_t leg = 1;
        for (int t = 0; t < trackCount; ++t) {
            const TrackLegs legs = GetTrackLegs(t);
            for (const TrackLeg& trackLeg : legs) {
                for (int i : legs.Points(trackLeg)) {
                    double lat = 0, lon = 0, alt = 0;
                    GetTrackPosition(t, i, &lat, &lon, &alt);
                    line(
                        POT(POT::kTrackPoint, lat, lon, alt, 0, 0, leg, GetTrackTime(t, i), nullptr)
                            .TrackPointLine());
                }
                ++leg;
            }
        }
    } else if (kind == POT::kWaypoint) {
        for (int i = 0; i < waypointCount; ++i) {
            double lat = 0, lon = 0, alt = 0;
            GetWaypointPosition(i, &lat, &lon, &alt);
            const std::string text =
                WaypointText(GetWaypointID(i, nullptr, 0), GetWaypointComment(i, nullptr, 0));
            // kNoAddress marks the record as a plain waypoint, and WaypointLine leaves the address
            // out.
            line(POT(POT::kWaypoint, lat, lon, alt, 0, GetWaypointRad(i), POT::kNoAddress, 0,
                     text.c_str())
                     .WaypointLine());
        }
    } else if (kind == POT::kRouteWaypoint) {
        for (int r = 0; r < routeCount; ++r) {
            for (int i = 0; i < GetRouteWaypointCount(r); ++i) {
                double lat = 0, lon = 0, alt = 0;
                GetRouteWaypointPosition(r, i, &lat, &lon, &alt);
                const std::string text = WaypointText(GetRouteWaypointID(r, i, nullptr, 0),
                                                      GetRouteWaypointComment(r, i, nullptr, 0));
                // Each route gets its own address, which is what lets the importer tell where the
                // next one begins. A route without waypoints writes no line and does not come
                // back.
                line(POT(POT::kRouteWaypoint, lat, lon, alt, 0, 0, r + 1, 0, text.c_str())
                         .RouteWaypointLine());
            }
        }
    }
    return complete && out.Commit(path) ? 1 : 0;
}
