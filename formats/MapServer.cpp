#include "formats/MapServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"
#include "CommonLib/PlorixFile.h"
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

void TrackFrom(PlorixFile& data, const MapServer& s) {
    if (!data.AddTrack(1)) return;
    const int t = data.trackCount - 1;
    data.SetTrackName(t, s.label);
    const std::vector<double> c = Coordinates(s.positionText.value_or(""));
    const int n = static_cast<int>(c.size() / 2);
    if (n > 0 && data.SetTrackDataCount(t, n)) {
        for (int k = 0; k < n; ++k)
            data.SetTrackPosition(t, k, 1, c[2 * static_cast<size_t>(k)],
                                  c[2 * static_cast<size_t>(k) + 1], 0);
        data.CalcTrackDistance(t, 0);
    }
    data.SetTrackSegmentCount(t, 1);
}

void WaypointFrom(PlorixFile& data, const MapServer& s) {
    const int i = data.AddWaypoint(1);
    if (i < 0) return;
    std::vector<double> c = Coordinates(s.positionText.value_or(""));
    c.resize(std::max<size_t>(c.size(), 2), 0.0);
    data.SetWaypoint(i, s.label, "", c[0], c[1], 0, 0, 0, 18, 0);
}

void RouteFrom(PlorixFile& data, const MapServer& s) {
    const int r = data.AddRoute() - 1;
    if (r < 0) return;
    data.SetRouteName(r, s.label);
    const std::vector<double> c = Coordinates(s.positionText.value_or(""));
    const int n = static_cast<int>(c.size() / 2);
    if (!data.SetRouteWaypointCount(r, n)) return;
    for (int k = 0; k < n; ++k) {
        const std::string id = numtext::Format("WPT%02d", k + 1);
        data.SetRouteWaypoint(r, k, id.c_str(), "", c[2 * static_cast<size_t>(k)],
                              c[2 * static_cast<size_t>(k) + 1], 0, 0, 18, 0);
    }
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
    void Coordinate(double lat, double lon) { Line(numtext::Format("%9.6f,%10.6f,", lat, lon)); }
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

std::vector<std::string_view> MapServer::Statements(std::string_view script) {
    std::vector<std::string_view> statements;
    bool quoted = false;
    size_t start = 0, i = 0;
    while (i < script.size()) {
        const char c = script[i];
        size_t width = CharLengthAt(script, i);
        if (width == 1) {
            if (c == '\n') {
                quoted = false;  // every line starts outside quotes
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted && i + 1 < script.size() && script[i + 1] != '\n') {
                width = EscapeLength(script, i);
            } else if (c == ';' && !quoted) {
                statements.push_back(script.substr(start, i - start));
                start = i + 1;
            }
        }
        i += width;
    }
    if (start < script.size()) statements.push_back(script.substr(start));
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
    std::string script;
    if (!path || !IsRegularFile(path) || !fileio::ReadWholeFile(path, script)) return 0;
    for (std::string_view statement : MapServer::Statements(script)) {
        MapServer s;
        s.Parse(statement);
        if (kind == 1 && s.kind == MapServer::kLine) TrackFrom(*this, s);
        if (kind == 2 && s.kind == MapServer::kPoint) WaypointFrom(*this, s);
        if (kind == 3 && s.kind == MapServer::kLine) RouteFrom(*this, s);
    }
    return 0;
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
            w.Line("point\tgid=\"999\"\t");
            w.Line(numtext::Format("pos=\"%9.6f,%10.6f\"", p.lat, p.lon));
            w.Line("str=\"" + FieldText(p.ID, sizeof p.ID) + "\";");
        }
    }
    if (routes) {
        for (size_t n = 0; n < pRouteHeader.size(); ++n) w.Group(static_cast<int>(n));
        for (const RouteHeader& r : pRouteHeader) {
            for (const WaypointData& p : r.pWaypointData) {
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
    return w.out.Commit(path) ? 1 : 0;
}
