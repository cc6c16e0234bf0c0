/*
 * Packs waypoints, routes headers and route links into record bytes and unpacks them again. The
 * encoders append field after field to a growing vector, whereas the decoders read at fixed
 * offsets, so a changed field width on one side must be matched on the other. Records up to D104
 * have a fixed length; the newer ones have a fixed part followed by NUL-terminated strings.
 * Nothing here keeps state between calls.
 */
#include "tests/support/SimRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim {
namespace {

// Appends the bytes as they lie in memory, so numbers come out little-endian only on a
// little-endian host.
void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
// The type of `v` sets the field's width: a bare 0 would be an int and take four bytes, which is
// why callers spell out types such as Put<uint8_t>.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
    Put(out, &v, sizeof v);
}
template <typename T>
T Get(std::span<const uint8_t> in, size_t at) {
    T v{};
    // A value that would run past the end is left at zero instead of being read in part. memcpy
    // also copes with offsets that are not aligned for T.
    if (at + sizeof v <= in.size()) std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}
// A fixed character field, padded with `pad`.
void Fixed(std::vector<uint8_t>& out, const std::string& s, size_t n, char pad) {
    // Longer text is cut to `n` bytes and shorter text padded, without a NUL: "AB" in a field of 6
    // becomes "AB" and four spaces.
    std::string f = s.substr(0, n);
    f.resize(n, pad);
    Put(out, f.data(), n);
}
// Undoes Fixed: stops at a NUL, at the field's end or at the record's end, then drops trailing
// spaces. Spaces that belonged to the end of the original text are lost too.
std::string FixedText(std::span<const uint8_t> in, size_t at, size_t n) {
    std::string s;
    for (size_t i = at; i < at + n && i < in.size() && in[i] != 0; ++i)
        s.push_back(static_cast<char>(in[i]));
    while (!s.empty() && s.back() == ' ') s.pop_back();  // receivers pad with spaces
    return s;
}
void CString(std::vector<uint8_t>& out, const std::string& s) {
    Put(out, s.data(), s.size());
    out.push_back(0);
}
// Reads a NUL-terminated string at `at`, moving `at` past its NUL; a string cut off by the
// record's end ends there.
std::string CStringAt(std::span<const uint8_t> in, size_t& at) {
    std::string s;
    while (at < in.size() && in[at] != 0) s.push_back(static_cast<char>(in[at++]));
    // Stepping over the NUL lets the next call start at the following string; at the record's end
    // `at` stays put and that call yields an empty string.
    if (at < in.size()) ++at;
    return s;
}
// Always 18 bytes, which puts the latitude at offset 24 in the newer waypoints: 4 leading bytes, 2
// of symbol and these 18.
void Subclass(std::vector<uint8_t>& out) {
    for (int i = 0; i < 6; ++i) out.push_back(0);
    for (int i = 0; i < 12; ++i) out.push_back(0xFF);
}

// Size of the fixed part before the first string of D108, D109, D110.
size_t NewerFixed(uint16_t d) {
    // D108 ends its fixed part after the country code at 48. D109 adds 4 bytes, giving 52, and
    // D110 a further 4 + 4 + 2, giving 62.
    return d == 108 ? 48 : d == 109 ? 52 : 62;
}

}  // namespace

// An unknown `d` gives an empty vector. The order of the Put calls is the record layout that
// DecodeWaypoint's offsets rely on.
std::vector<uint8_t> EncodeWaypoint(uint16_t d, const SimWaypoint& w) {
    std::vector<uint8_t> out;
    if (d == 100 || d == 103 || d == 104) {
        Fixed(out, w.ident, 6, ' ');
        Put(out, w.lat);
        Put(out, w.lon);
        Put<uint32_t>(out, 0);
        Fixed(out, w.comment, 40, ' ');
        if (d == 103) {
            Put<uint8_t>(out, static_cast<uint8_t>(w.smbl));
            Put<uint8_t>(out, w.dspl);
        } else if (d == 104) {
            Put(out, w.dst);
            Put(out, w.smbl);
            Put<uint8_t>(out, w.dspl);
        }
        return out;
    }
    if (d != 108 && d != 109 && d != 110) return out;
    if (d == 108) {
        Put<uint8_t>(out, 0);     // user waypoint
        Put<uint8_t>(out, 0xFF);  // default colour
        Put<uint8_t>(out, w.dspl);
        Put<uint8_t>(out, 0x60);
    } else {
        Put<uint8_t>(out, 1);
        Put<uint8_t>(out, 0);
        // The display value sits in bits 5 and 6 above five set bits: 2 becomes 0x5F, and (0x5F >>
        // 5) & 3 gives 2 back.
        Put<uint8_t>(out, static_cast<uint8_t>((w.dspl & 3) << 5 | 0x1F));
        Put<uint8_t>(out, d == 109 ? 0x70 : 0x80);
    }
    Put(out, w.smbl);
    Subclass(out);
    Put(out, w.lat);
    Put(out, w.lon);
    Put(out, w.alt);
    Put(out, 1.0e25f);  // depth: none
    Put(out, w.dst);
    Fixed(out, "", 2, ' ');  // state
    Fixed(out, "", 2, ' ');  // country code
    if (d != 108) Put<uint32_t>(out, 0xFFFFFFFF);
    if (d == 110) {
        Put(out, 1.0e25f);               // temperature: none
        Put<uint32_t>(out, 0xFFFFFFFF);  // time: none
        Put<uint16_t>(out, 0);
    }
    CString(out, w.ident);
    CString(out, w.comment);
    for (int i = 0; i < 4; ++i) CString(out, "");  // facility, city, address, cross road
    return out;
}

// `w` is reset first, so after a false return it holds defaults and nothing from an earlier
// record.
bool DecodeWaypoint(uint16_t d, std::span<const uint8_t> in, SimWaypoint& w) {
    w = SimWaypoint{};
    if (d == 100 || d == 103 || d == 104) {
        // The common part takes 6 + 4 + 4 + 4 + 40 = 58 bytes; D103 adds two single bytes, D104 a
        // float, a word and a byte.
        size_t need = d == 100 ? 58 : d == 103 ? 60 : 65;
        if (in.size() < need) return false;
        w.ident = FixedText(in, 0, 6);
        w.lat = Get<int32_t>(in, 6);
        w.lon = Get<int32_t>(in, 10);
        w.comment = FixedText(in, 18, 40);
        if (d == 103) {
            w.smbl = in[58];
            w.dspl = in[59];
        } else if (d == 104) {
            w.dst = Get<float>(in, 58);
            w.smbl = Get<uint16_t>(in, 62);
            w.dspl = in[64];
        }
        return true;
    }
    if (d != 108 && d != 109 && d != 110) return false;
    size_t at = NewerFixed(d);
    if (in.size() < at) return false;
    w.dspl = d == 108 ? in[2] : static_cast<uint8_t>((in[2] >> 5) & 3);
    w.smbl = Get<uint16_t>(in, 4);
    w.lat = Get<int32_t>(in, 24);
    w.lon = Get<int32_t>(in, 28);
    w.alt = Get<float>(in, 32);
    w.dst = Get<float>(in, 40);
    // The first call moves `at` to the comment, so these two reads must keep this order. The four
    // strings after the comment are not read.
    w.ident = CStringAt(in, at);
    w.comment = CStringAt(in, at);
    return true;
}

std::vector<uint8_t> EncodeRouteHeader(uint16_t d, const SimRoute& r) {
    std::vector<uint8_t> out;
    if (d == 201) {
        Put<uint8_t>(out, r.number);
        Fixed(out, r.name, 20, ' ');
    } else {
        CString(out, r.name);
    }
    return out;
}

// Any number other than 201 is read as a single string, which cannot fail: empty data gives an
// empty name.
bool DecodeRouteHeader(uint16_t d, std::span<const uint8_t> in, SimRoute& r) {
    r = SimRoute{};
    if (d == 201) {
        if (in.size() < 21) return false;
        r.number = in[0];
        r.name = FixedText(in, 1, 20);
        return true;
    }
    size_t at = 0;
    r.name = CStringAt(in, at);
    return true;
}

std::vector<uint8_t> EncodeRouteLink() {
    std::vector<uint8_t> out;
    Put<uint16_t>(out, 3);
    Subclass(out);
    CString(out, "");
    return out;
}

// Half a circle is 2^31 units, so 90 degrees gives 1073741824. 180 degrees gives 2147483648, one
// more than int32_t holds, and wraps to the value for -180.
int32_t ToSemicircles(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * (2147483648.0 / 180.0)));
}
double ToDegrees(int32_t s) {
    return s * (180.0 / 2147483648.0);
}

}  // namespace sim
