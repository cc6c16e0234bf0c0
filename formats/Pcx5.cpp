/*
 * Builds the text lines of a fixed-column export and writes a whole file of them. The string
 * functions make one piece each and answer an empty string for values the columns cannot hold; the
 * buffer forms wrap them. ExportPcx5 sets the datum first, since the header prints it, then
 * gathers the pieces in a writer and commits only when no data line came back empty.
 */
#include "formats/Pcx5.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "CommonLib/ByteRoutines.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/DateText.h"
#include "formats/ExportKit.h"
#include "platform/CodePage.h"
#include "platform/FileOutput.h"

namespace {

// Cut or pad a text to exactly `width` bytes, never keeping half of a double-byte character
// (the cut one is replaced by a space so the columns stay where they are).
std::string Column(const char* text, size_t width) {
    // A null text counts as empty and gives a column of blanks.
    std::string_view t = text ? text : "";
    size_t i = 0;
    while (i < t.size()) {
        const size_t w = codepage::IsLeadByte(static_cast<unsigned char>(t[i])) ? 2 : 1;
        // Stops before a character that would cross the width or that the text ends in the middle
        // of. With width 6 and five single bytes before a double-byte character, 5 + 2 exceeds 6,
        // so five bytes stay and one space fills the column.
        if (i + w > width || i + w > t.size()) break;
        i += w;
    }
    std::string out(t.substr(0, i));
    out.resize(width, ' ');
    return out;
}

// Half away from zero, truncated: what the five-character ALT column shows.
double RoundedAltitude(double alt) {
    // The sign decides which way the half goes: 2.5 gives 3 and -2.5 gives -3, where adding 0.5 to
    // both would turn -2.5 into -2.
    return std::trunc(alt >= 0 ? alt + 0.5 : alt - 0.5);
}

// Whether a line can carry the values: its columns have room for nothing else, and a date's
// two-digit year must read back as written.
bool Writable(double latitude, double longitude, double altitude, int64_t time) {
    // The altitude is tested after rounding, because that is the number printed: 99999.4 passes as
    // 99999, while 99999.5 becomes 100000 and is refused.
    return exportkit::IsPosition(latitude, longitude) &&
           exportkit::FitsFiveColumns(RoundedAltitude(altitude)) &&
           exportkit::HasTwoDigitYear(time);
}

int AltitudeColumn(double alt) {
    return static_cast<int>(RoundedAltitude(alt));  // Writable checked the range
}

std::string DateTime(int64_t time) {
    short y = 1970, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    PlorixFile::TimeToSystemTime(time, &y, &mo, &d, &h, &mi, &s);
    // Month 1 gives index 0 and month 12 gives 23 % 12 = 11. Adding 11 instead of subtracting 1
    // keeps the index from going negative for a month of 0.
    const std::string_view month = datetext::kMonthNames[static_cast<size_t>((mo + 11) % 12)];
    // The precision in %3.3s stops after three bytes, so the name is cut to its abbreviation and
    // needs no terminator right after it. The year 2005 prints as 05.
    return numtext::Format("%02d-%3.3s-%02d %02d:%02d:%02d", d, month.data(), y % 100, h, mi, s);
}

// A piece goes into a caller's buffer whole or not at all.
int CopyOut(const std::string& piece, char* buffer, int size) {
    return exportkit::CopyOut(piece, buffer, size, exportkit::Overlong::Empty);
}

// Shared by the waypoint and route headers. The symbol heading is not part of it, since only
// waypoint lines end with a symbol.
constexpr const char* kWaypointColumns =
    "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION                     "
    "         PROXIMITY";

}  // namespace

PCX5::PCX5() = default;

void PCX5::SetDatum(int index, const char* name, const char* secondName, double da, double df,
                    double dx, double dy, double dz) {
    datumIndex = index;
    // A null name empties the field; it does not bring back the WGS-84 it starts with.
    CopyTextN(datumName, name ? name : "", sizeof datumName);
    CopyTextN(secondDatumName, secondName ? secondName : "", sizeof secondDatumName);
    DA = da;
    DF = df;
    DX = dx;
    DY = dy;
    DZ = dz;
}

std::string PCX5::Header() const {
    std::string s = "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\n";
    s += "H  R DATUM                IDX DA            DF            DX            DY            "
         "DZ\r\n";
    // Column has already made the name exactly 20 bytes without splitting a double-byte character.
    // The format's own limit counts bytes and could split one, so it must not do the cutting
    // alone.
    s += numtext::Format("M  G %-20.20s %3d %+10.6e %+10.6e %+10.6e %+10.6e %+10.6e",
                         Column(datumName, 20).c_str(), datumIndex, DA, DF, DX, DY, DZ);
    s += "\r\n\r\nH  COORDINATE SYSTEM\r\nU  LAT LON DEG";
    return s;
}

std::string PCX5::TrackHeader() {
    return "H  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track";
}

std::string PCX5::TrackPoint(double latitude, double longitude, double altitude, int64_t time) {
    // The empty string is the refusal that the export and the buffer forms look for.
    if (!Writable(latitude, longitude, altitude, time)) return {};
    // The altitude is filled with zeros after its sign: 12 prints as 00012 and -12 as -0012, five
    // characters either way.
    return numtext::Format("T  %+10.7f %+11.7f %s %05d", latitude, longitude,
                           DateTime(time).c_str(), AltitudeColumn(altitude));
}

std::string PCX5::WaypointHeader() {
    return std::string(kWaypointColumns) + "     SYMBOL ;waypts";
}

std::string PCX5::Waypoint(const char* ID, const char* comment, double latitude, double longitude,
                           double altitude, int64_t time, double proximity, short symbol) {
    // Proximity has no range limit, but infinity or NaN would print as a word in a numeric column.
    if (!Writable(latitude, longitude, altitude, time) || !std::isfinite(proximity)) return {};
    // Here the 0 flag fills short coordinates with zeros, so longitude 5.5 prints as +05.5000000.
    // Track and route lines fill with a space before the sign instead.
    return numtext::Format("W  %s %+010.7f %+011.7f %s %05d %s %9.5e %6d", Column(ID, 6).c_str(),
                           latitude, longitude, DateTime(time).c_str(), AltitudeColumn(altitude),
                           Column(comment, 40).c_str(), proximity, static_cast<int>(symbol));
}

std::string PCX5::RouteHeader(int routeIndex, const char* name) {
    if (routeIndex < 0 || routeIndex >= kMaxRoutes) return {};
    // Three lines in one string, so a buffer gets the route line together with its column heads or
    // gets nothing. Index 7 prints as 07.
    return numtext::Format("R  %02d  %s\r\n\r\n%s ;waypts", routeIndex, Column(name, 20).c_str(),
                           kWaypointColumns);
}

std::string PCX5::RouteWaypoint(const char* ID, const char* comment, double latitude,
                                double longitude, double altitude, int64_t time, double proximity) {
    if (!Writable(latitude, longitude, altitude, time) || !std::isfinite(proximity)) return {};
    // Ends at proximity, in step with the heading RouteHeader writes; a symbol added here would
    // stand under no column.
    return numtext::Format("W  %s %+10.7f %+11.7f %s %05d %s %9.5e", Column(ID, 6).c_str(),
                           latitude, longitude, DateTime(time).c_str(), AltitudeColumn(altitude),
                           Column(comment, 40).c_str(), proximity);
}

// A piece that is too long and one its columns refused look the same to the caller: empty text and
// 0.
int PCX5::FormatHeader(char* buffer, int size) const {
    return CopyOut(Header(), buffer, size);
}
int PCX5::FormatTrackHeader(char* buffer, int size) const {
    return CopyOut(TrackHeader(), buffer, size);
}
int PCX5::FormatTrackPoint(double latitude, double longitude, double altitude, int64_t time,
                           char* buffer, int size) const {
    return CopyOut(TrackPoint(latitude, longitude, altitude, time), buffer, size);
}
int PCX5::FormatWaypointHeader(char* buffer, int size) const {
    return CopyOut(WaypointHeader(), buffer, size);
}
int PCX5::FormatWaypoint(const char* ID, const char* comment, double latitude, double longitude,
                         double altitude, int64_t time, double proximity, short symbol,
                         char* buffer, int size) const {
    return CopyOut(Waypoint(ID, comment, latitude, longitude, altitude, time, proximity, symbol),
                   buffer, size);
}
int PCX5::FormatRouteHeader(int routeIndex, const char* name, char* buffer, int size) const {
    return CopyOut(RouteHeader(routeIndex, name), buffer, size);
}
int PCX5::FormatRouteWaypoint(const char* ID, const char* comment, double latitude,
                              double longitude, double altitude, int64_t time, double proximity,
                              char* buffer, int size) const {
    return CopyOut(RouteWaypoint(ID, comment, latitude, longitude, altitude, time, proximity),
                   buffer, size);
}

int PlorixFile::ExportPcx5(const char* path, int kind, int datumIndex, const char* datumName,
                           const char* secondDatumName, double DA, double DF, double DX, double DY,
                           double DZ) {
    if (!path) return 0;
    PCX5 pcx5;
    pcx5.SetDatum(datumIndex, datumName, secondDatumName, DA, DF, DX, DY, DZ);
    // Routes past the hundredth have no route line to go under: such an export is refused
    // before anything is written, and the old file stays as it was.
    if (kind == 3 && routeCount > PCX5::kMaxRoutes) return 0;
    fileio::TextFileWriter out;
    out.Line(pcx5.Header());
    // A value the columns cannot express refuses the whole export, the same way.
    bool complete = true;
    // Data lines go through here so that one empty text marks the export as failed for good. The
    // blank separator lines call out.Line directly, because their empty text is intended and would
    // count as a refusal.
    auto line = [&](const std::string& text) {
        complete = complete && !text.empty();
        out.Line(text);
    };
    // Kind 1 writes tracks, 2 waypoints and 3 routes. Any other kind adds nothing, and the file
    // holds the header alone.
    if (kind == 1) {
        for (int t = 0; t < trackCount; ++t) {
            const TrackLegs legs = GetTrackLegs(t);
            // Each leg opens with its own blank line and column header, which is what separates
            // the legs in the file. The track's name is not written.
            for (const TrackLeg& leg : legs) {
                out.Line("");
                out.Line(PCX5::TrackHeader());
                for (int i : legs.Points(leg)) {
                    double lat = 0, lon = 0, alt = 0;
                    GetTrackPosition(t, i, &lat, &lon, &alt);
                    line(PCX5::TrackPoint(lat, lon, alt, GetTrackTime(t, i)));
                }
            }
        }
    } else if (kind == 2) {
        out.Line("");
        out.Line(PCX5::WaypointHeader());
        for (int i = 0; i < waypointCount; ++i) {
            double lat = 0, lon = 0, alt = 0;
            GetWaypointPosition(i, &lat, &lon, &alt);
            // The time passed is 0, so the date column shows the start of 1970. The returned ID
            // and comment pointers are used at once, and Column copies their text into the line.
            line(PCX5::Waypoint(GetWaypointID(i, nullptr, 0), GetWaypointComment(i, nullptr, 0),
                                lat, lon, alt, 0, 0.0, GetWaypointSmbl(i)));
        }
    } else if (kind == 3) {
        for (int r = 0; r < routeCount; ++r) {
            out.Line("");
            // This goes past the empty-text check because the route count was tested above, so r
            // stays within 0 to 99 and the header is not refused.
            out.Line(PCX5::RouteHeader(r, GetRouteName(r, nullptr, 0)));
            for (int i = 0; i < GetRouteWaypointCount(r); ++i) {
                double lat = 0, lon = 0, alt = 0;
                GetRouteWaypointPosition(r, i, &lat, &lon, &alt);
                line(PCX5::RouteWaypoint(GetRouteWaypointID(r, i, nullptr, 0),
                                         GetRouteWaypointComment(r, i, nullptr, 0), lat, lon, alt,
                                         0, 0.0));
            }
        }
    }
    // Commit is not reached after a refused line, which leaves the file at path untouched. The
    // result is 1 only when the commit succeeds as well.
    return complete && out.Commit(path) ? 1 : 0;
}
