#include "formats/MapServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
#include "formats/ExportKit.h"
#include "formats/ImportKit.h"
#include "platform/CodePage.h"
#include "platform/FileOutput.h"

namespace {

using codepage::CharLengthAt;

// Bytes a backslash escape covers: the backslash and the whole character after it.
size_t EscapeLength(std::string_view text, size_t i) {
    return 1 + CharLengthAt(text, i + 1);
}

// One line of a statement, normalised onto the end of `out`. Each line starts outside quotes.
void NormaliseLine(std::string_view line, std::string& out) {
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        const size_t width = CharLengthAt(line, i);
        const char c = line[i];
        const bool last = i + width >= line.size();
        if (width == 2) {
            out.append(line.substr(i, 2));
        } else if (c == '"') {
            out += c;
            quoted = !quoted;
        } else if (quoted) {
            const size_t n = c == '\\' && !last ? EscapeLength(line, i) : 1;
            out.append(line.substr(i, n));
            i += n;
            continue;
        } else if (c == '\r' || c == '\n') {
            // dropped
        } else if (c == '/' && !last && line[i + 1] == '/') {
            if (!out.empty()) out += ' ';
            return;
        } else if ((c == ' ' || c == '\t') && !last) {
            if (line[i + 1] != c && !out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
        i += width;
    }
}

// Where a value in quotes ends (its closing quote or the end of the text), from `from`.
size_t ValueEnd(std::string_view text, size_t from) {
    size_t i = from;
    while (i < text.size() && text[i] != '"') {
        i += text[i] == '\\' && i + 1 < text.size() ? EscapeLength(text, i) : CharLengthAt(text, i);
    }
    return std::min(i, text.size());
}

// A quoted value with the escapes Escape writes undone; any other backslash stays.
std::string Unescape(std::string_view value) {
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size() &&
            (value[i + 1] == '"' || value[i + 1] == '\\' || value[i + 1] == ';')) {
            out += value[i + 1];
            i += 2;
            continue;
        }
        const size_t n =
            c == '\\' && i + 1 < value.size() ? EscapeLength(value, i) : CharLengthAt(value, i);
        out.append(value.substr(i, n));
        i += n;
    }
    return out;
}

// The value of the first attribute `name` that stands outside quotes: the text after the next
// double quote up to the closing one (or the end). None without such an attribute.
std::optional<std::string> AttributeValue(std::string_view text, std::string_view name) {
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        if (!quoted && text.substr(i).starts_with(name)) {
            const size_t open = text.find('"', i + name.size());
            if (open == std::string_view::npos) return std::nullopt;
            const size_t end = ValueEnd(text, open + 1);
            return Unescape(text.substr(open + 1, end - open - 1));
        }
        if (text[i] == '"') quoted = !quoted;
        i += quoted && text[i] == '\\' && i + 1 < text.size() ? EscapeLength(text, i)
                                                              : CharLengthAt(text, i);
    }
    return std::nullopt;
}

// The numbers of a position text: latitude, longitude, latitude, ...; the points are its
// whole pairs.
std::vector<double> Coordinates(std::string_view text) {
    std::vector<double> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string field(text.substr(start, comma - start));
        values.push_back(AngleUnit::Parse(field.c_str(), 0));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

// A line statement without coordinates still adds a track, without points. Each answers
// false when the data could not take the statement.
bool TrackFrom(PlorixFile& data, const MapServer& s) {
    importkit::TrackBuilder track(data, s.label, importkit::LegRule::KeepRising,
                                  importkit::TrackBuilder::IfEmpty::Keep);
    const std::vector<double> c = Coordinates(s.positionText.value_or(""));
    if (!track.Reserve(static_cast<int>(std::min<size_t>(c.size() / 2, INT32_MAX)))) return false;
    for (size_t k = 0; k + 1 < c.size(); k += 2)
        if (!track.Add(c[k], c[k + 1], 0, 1, 0)) return false;
    return track.Finish();
}

bool WaypointFrom(PlorixFile& data, const MapServer& s) {
    const int i = data.AddWaypoint(1);
    if (i < 0) return false;
    std::vector<double> c = Coordinates(s.positionText.value_or(""));
    c.resize(std::max<size_t>(c.size(), 2), 0.0);
    data.SetWaypoint(i, s.label, "", c[0], c[1], 0, 0, 0, 18, 0);
    return true;
}

bool RouteFrom(PlorixFile& data, const MapServer& s) {
    const int r = data.AddRoute() - 1;
    if (r < 0) return false;
    data.SetRouteName(r, s.label);
    const std::vector<double> c = Coordinates(s.positionText.value_or(""));
    const int n = static_cast<int>(c.size() / 2);
    if (!data.SetRouteWaypointCount(r, n)) return false;
    for (int k = 0; k < n; ++k) {
        const std::string id = numtext::Format("WPT%02d", k + 1);
        data.SetRouteWaypoint(r, k, id.c_str(), "", c[2 * static_cast<size_t>(k)],
                              c[2 * static_cast<size_t>(k) + 1], 0, 0, 18, 0);
    }
    return true;
}

// Lines of the script being written.
class ScriptWriter {
  public:
    ScriptWriter(const int32_t* colours, int colourCount, int lineWidth)
        : colours_(colours), colourCount_(colourCount), lineWidth_(lineWidth) {
        // A table without entries would leave no colour to take.
        static constexpr int32_t kDefault[] = {0x0000ff, 0xff0000, 0xff00ff, 0xffff00,
                                               0x008080, 0x00ff00, 0x00ffff, 0x008000};
        if (!colours_ || colourCount_ < 1) {
            colours_ = kDefault;
            colourCount_ = 8;
        }
    }

    fileio::TextFileWriter out;
    // False once a position the script cannot express (off the globe, not a number) was met.
    bool complete = true;

    void Line(const std::string& text) { out.Line(text); }

    void Group(int gid) {
        const uint32_t c = static_cast<uint32_t>(colours_[gid % colourCount_]);
        Line(numtext::Format("group gid=\"%d\"", gid));
        Line("pointstyle = \"mark#0\"");
        Line(
            numtext::Format("linergb = \"%u,%u,%u\"", (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff));
        Line(numtext::Format("linewidth= \"%d\";", lineWidth_));
    }

    // A track's line statement opens its position text with ">" and a line break.
    void OpenTrackLine(int gid) {
        Line(numtext::Format("line\tgid=\"%d\"", gid));
        Line("pos=\">");
    }
    void Coordinate(double lat, double lon) {
        complete = complete && exportkit::IsPosition(lat, lon);
        Line(numtext::Format("%9.6f,%10.6f,", lat, lon));
    }
    void CloseLine(const std::string& label) {
        Line("\"");
        Line("str=\"" + label + "\";");
        Line("");
    }

    void Track(int gid, const TrackHeader& track, const TrackLegs& legs) {
        constexpr size_t kPartPoints = 1500;
        const std::string name =
            MapServer::Escape(std::string_view(track.name, strnlen(track.name, sizeof track.name)));
        for (const TrackLeg& leg : legs) {
            const size_t total = legs.Points(leg).size();
            if (total < 2) continue;
            auto label = [&](size_t count) {
                return numtext::Format("-%s:%d-(%zu)", name.c_str(), leg.number, count);
            };
            OpenTrackLine(gid);
            size_t inPart = 0, part = 1, k = 0;
            for (int i : legs.Points(leg)) {
                const TrackData* p = &track.pTrackData[static_cast<size_t>(i)];
                ++k;
                Coordinate(p->lat, p->lon);
                // A long leg goes on in a new statement that starts with the point it ended
                // with; parts after the first count from that repeated point.
                if (++inPart == kPartPoints && k < total) {
                    CloseLine(label(kPartPoints * part++));
                    OpenTrackLine(gid);
                    Coordinate(p->lat, p->lon);
                    inPart = 0;
                }
            }
            CloseLine(label(total));
        }
    }

  private:
    const int32_t* colours_;
    int colourCount_;
    int lineWidth_;
};

std::string FieldText(const char* field, size_t size) {
    return MapServer::Escape(std::string_view(field, strnlen(field, size)));
}

bool IsRegularFile(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string MapServer::Normalise(std::string_view statement) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t lf = statement.find('\n', start);
        NormaliseLine(statement.substr(start, lf - start), out);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return out;
}

namespace {

// Where the cutting of a script into statements stands: the scan may stop and go on when more
// of the script has arrived.
struct StatementScan {
    bool quoted = false;
    size_t start = 0;  // of the statement being read
    size_t i = 0;      // next byte to look at
};

// Hands every statement of text that ends at a ";" outside quotes to `take`. Without `final`
// the scan stops three bytes before the end of what has arrived, since a character and an
// escape look at most that far ahead; with it, the rest after the last ";" is the last
// statement.
template <typename Take>
void ScanStatements(std::string_view text, StatementScan& scan, bool final, Take take) {
    constexpr size_t kLookAhead = 3;
    while (scan.i < text.size() && (final || scan.i + kLookAhead <= text.size())) {
        const size_t i = scan.i;
        const char c = text[i];
        size_t width = CharLengthAt(text, i);
        if (width == 1) {
            if (c == '\n') {
                scan.quoted = false;  // every line starts outside quotes
            } else if (c == '"') {
                scan.quoted = !scan.quoted;
            } else if (c == '\\' && scan.quoted && i + 1 < text.size() && text[i + 1] != '\n') {
                width = EscapeLength(text, i);
            } else if (c == ';' && !scan.quoted) {
                take(text.substr(scan.start, i - scan.start));
                scan.start = i + 1;
            }
        }
        scan.i += width;
    }
    if (final && scan.start < text.size()) {
        take(text.substr(scan.start));
        scan.start = text.size();
    }
}

// The statements of a script file as its blocks arrive: the file is never held whole.
template <typename Take>
bool ForEachStatement(const char* path, Take take) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string pending;
    StatementScan scan;
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        // Only the statement being read stays behind.
        pending.erase(0, scan.start);
        scan.i -= scan.start;
        scan.start = 0;
        pending.append(block.data(), static_cast<size_t>(got));
        ScanStatements(pending, scan, false, take);
    }
    if (in.bad()) return false;
    ScanStatements(pending, scan, true, take);
    return true;
}

}  // namespace

std::vector<std::string_view> MapServer::Statements(std::string_view script) {
    std::vector<std::string_view> statements;
    StatementScan scan;
    ScanStatements(script, scan, true,
                   [&statements](std::string_view statement) { statements.push_back(statement); });
    return statements;
}

std::string MapServer::Escape(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t width = CharLengthAt(text, i);
        const char c = text[i];
        if (width == 1 && (c == '"' || c == '\\' || c == ';')) {
            out += '\\';
            out += c;
        } else if (width == 1 && (c == '\r' || c == '\n')) {
            out += ' ';
        } else {
            out.append(text.substr(i, width));
        }
        i += width;
    }
    return out;
}

int MapServer::Parse(std::string_view statement) {
    const std::string text = Normalise(statement);
    kind = text.starts_with("point") ? kPoint : text.starts_with("line") ? kLine : 0;
    positionText.reset();
    std::memset(label, 0, sizeof label);
    if (kind == 0) return 1;
    positionText = AttributeValue(text, "pos").value_or("");
    const std::string str = AttributeValue(text, "str").value_or("");
    std::memcpy(label, str.data(), std::min(str.size(), sizeof label - 1));
    return 1;
}

int PlorixFile::ImportMapServer(const char* path, int kind) {
    if (!path || !IsRegularFile(path)) return 0;
    // 1 when the script was read and the data took all of it, so a caller can tell a file that
    // could not be read.
    bool taken = true;
    const bool read = ForEachStatement(path, [&](std::string_view statement) {
        if (!taken) return;
        MapServer s;
        s.Parse(statement);
        if (kind == 1 && s.kind == MapServer::kLine) taken = TrackFrom(*this, s);
        if (kind == 2 && s.kind == MapServer::kPoint) taken = WaypointFrom(*this, s);
        if (kind == 3 && s.kind == MapServer::kLine) taken = RouteFrom(*this, s);
    });
    return read && taken ? 1 : 0;
}

int PlorixFile::ExportMapServer(const char* path, bool wgs84, bool tracks, bool waypoints,
                                bool routes, const int32_t* colours, int colourCount,
                                int lineWidth) {
    if (!path) return 0;
    ScriptWriter w(colours, colourCount, lineWidth);
    w.Line("mapserver script ver=\"1.0\";");
    if (wgs84) w.Line("georef system = \"WGS84\";");
    if (tracks) {
        for (size_t i = 0; i < pTrackHeader.size(); ++i) {
            w.Group(static_cast<int>(i));
            w.Track(static_cast<int>(i), pTrackHeader[i], GetTrackLegs(static_cast<int>(i)));
        }
    }
    if (waypoints) {
        w.Line("group gid=\"999\"");
        w.Line("pointstyle = \"mark#0\"");
        w.Line(";");
        for (const WaypointData& p : pWaypointData) {
            w.complete = w.complete && exportkit::IsPosition(p.lat, p.lon);
            w.Line("point\tgid=\"999\"\t");
            w.Line(numtext::Format("pos=\"%9.6f,%10.6f\"", p.lat, p.lon));
            w.Line("str=\"" + FieldText(p.ID, sizeof p.ID) + "\";");
        }
    }
    if (routes) {
        for (size_t n = 0; n < pRouteHeader.size(); ++n) w.Group(static_cast<int>(n));
        for (const RouteHeader& r : pRouteHeader) {
            for (const WaypointData& p : r.pWaypointData) {
                w.complete = w.complete && exportkit::IsPosition(p.lat, p.lon);
                w.Line("point \t");
                w.Line(numtext::Format("pos=\"%10.6f,%10.6f\"", p.lat, p.lon));
                w.Line("str=\"" + FieldText(p.ID, sizeof p.ID) + "\";");
            }
        }
        for (size_t n = 0; n < pRouteHeader.size(); ++n) {
            const RouteHeader& r = pRouteHeader[n];
            w.Line(numtext::Format("line\tgid=\"%d\"", static_cast<int>(n)));
            w.Line("pos=\"");
            for (const WaypointData& p : r.pWaypointData) w.Coordinate(p.lat, p.lon);
            w.CloseLine("-" + FieldText(r.name, sizeof r.name) + "-");
        }
    }
    w.Line("mapserver end;");
    return w.complete && w.out.Commit(path) ? 1 : 0;
}
