/*
 * Reads waypoints, routes and tracks from a GPX file by plain text search rather than with an XML
 * parser. Read cuts the text into blocks, then cuts points and segments out of those, and each
 * point block is searched for its attributes and child elements. This relies on unprefixed tag
 * names and double-quoted attributes.
 */
#include "tests/support/GpxRead.h"

#include "platform/FileOutput.h"
#include "CommonLib/NumberText.h"

namespace gpx {
namespace {

// The text of the first <tag>...</tag> inside `s`, entities of the five XML kinds undone.
std::string Element(const std::string& s, const std::string& tag) {
    // Matches only an opening tag without attributes. A missing element and an empty one both give
    // an empty string.
    size_t a = s.find("<" + tag + ">");
    if (a == std::string::npos) return {};
    a += tag.size() + 2;
    size_t b = s.find("</" + tag + ">", a);
    if (b == std::string::npos) return {};
    std::string raw = s.substr(a, b - a), out;
    const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // A single pass that never rescans its output: "&amp;lt;" becomes "&lt;", not "<". Other
    // references, such as "&#233;", are copied unchanged.
    for (size_t i = 0; i < raw.size();) {
        bool done = false;
        for (auto [name, c] : entities) {
            if (raw.compare(i, std::string(name).size(), name) == 0) {
                out.push_back(c);
                i += std::string(name).size();
                done = true;
                break;
            }
        }
        if (!done) out.push_back(raw[i++]);
    }
    return out;
}

double Attribute(const std::string& s, const std::string& name) {
    size_t a = s.find(name + "=\"");
    // A missing attribute reads as 0, just like a real 0.
    if (a == std::string::npos) return 0;
    return numtext::LeadingDouble(s.substr(a + name.size() + 2));
}

// Every <tag ...>...</tag> block in [from, to) of `s`.
std::vector<std::string> Blocks(const std::string& s, const std::string& tag, size_t from = 0,
                                size_t to = std::string::npos) {
    std::vector<std::string> out;
    const std::string open = "<" + tag, close = "</" + tag + ">";
    for (size_t a = s.find(open, from); a != std::string::npos && a < to; a = s.find(open, a + 1)) {
        // At the end of the text next is 0, which is rejected as well.
        char next = a + open.size() < s.size() ? s[a + open.size()] : 0;
        if (next != ' ' && next != '>') continue;  // <rtept> is not <rte>
        size_t b = s.find(close, a);
        if (b == std::string::npos) break;
        out.push_back(s.substr(a, b + close.size() - a));
        // Resumes at the closing tag, so the block just taken is not searched again.
        a = b;
    }
    return out;
}

Point ReadPoint(const std::string& block) {
    Point p;
    size_t headEnd = block.find('>');
    // Only the opening tag is searched for lat and lon, so text in child elements cannot match.
    std::string head = block.substr(0, headEnd);
    p.lat = Attribute(head, "lat");
    p.lon = Attribute(head, "lon");
    std::string ele = Element(block, "ele");
    if (!ele.empty()) p.ele = numtext::LeadingDouble(ele);
    p.name = Element(block, "name");
    p.cmt = Element(block, "cmt");
    p.sym = Element(block, "sym");
    p.time = Element(block, "time");
    return p;
}

// The name of a route or track: its own <name>, before its first point.
std::string OwnName(const std::string& block, const std::string& pointTag) {
    // Without this cut an unnamed route would take its first point's name. With no point, first is
    // npos and the whole block is searched.
    size_t first = block.find("<" + pointTag);
    return Element(block.substr(0, first), "name");
}

}  // namespace

bool Read(const std::string& path, File& out) {
    // Cleared first, so a failed read leaves no data from an earlier file.
    out = File{};
    std::string s;
    // False means only that the file could not be read; text without any GPX elements gives true
    // and empty lists.
    if (!fileio::ReadWholeFile(path, s)) return false;
    for (const std::string& w : Blocks(s, "wpt")) out.waypoints.push_back(ReadPoint(w));
    for (const std::string& r : Blocks(s, "rte")) {
        Route route;
        route.name = OwnName(r, "rtept");
        for (const std::string& p : Blocks(r, "rtept")) route.points.push_back(ReadPoint(p));
        out.routes.push_back(route);
    }
    for (const std::string& t : Blocks(s, "trk")) {
        Track track;
        track.name = OwnName(t, "trkseg");
        for (const std::string& seg : Blocks(t, "trkseg")) {
            // Added before its points are read, so an empty segment still keeps its place.
            track.segments.emplace_back();
            for (const std::string& p : Blocks(seg, "trkpt"))
                track.segments.back().push_back(ReadPoint(p));
        }
        out.tracks.push_back(track);
    }
    return true;
}

}  // namespace gpx
