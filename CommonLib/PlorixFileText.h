// The text-field rules of the data object's records, shared by its operations.
#pragma once

#include <cstring>

#include "CommonLib/ByteRoutines.h"
#include "CommonLib/PlorixFile.h"

namespace plorix_text {

// Setter rule: the whole field zeroed, then at most N - 2 bytes of text (22 of a 24-byte
// field, 62 of a 64-byte one). A null text leaves the field as it is.
template <size_t N>
void SetField(char (&field)[N], const char* text) {
    if (!text) return;
    std::memset(field, 0, N);
    CopyTextN(field, text, static_cast<int>(N - 1));
}

// Getter rule: len bytes of buf zeroed, then at most len - 2 bytes of the field, never past
// the field's own end. Null buf or len <= 0 copies nothing.
template <size_t N>
void GetField(const char (&field)[N], char* buf, int len) {
    if (!buf || len <= 0) return;
    std::memset(buf, 0, static_cast<size_t>(len));
    if (len < 2) return;
    size_t n = strnlen(field, N);
    if (n > static_cast<size_t>(len - 2)) n = static_cast<size_t>(len - 2);
    std::memcpy(buf, field, n);
}

// What a getter leaves in a caller's buffer for a bad index: an empty text.
inline void ClearBuffer(char* buf, int len) {
    if (buf && len > 0) std::memset(buf, 0, static_cast<size_t>(len));
}

// A getter's answer: the record's own field, its text copied into buf; for a missing record
// (null field) an empty buffer and null.
template <size_t N>
const char* Deliver(const char (*field)[N], char* buf, int len) {
    if (!field) {
        ClearBuffer(buf, len);
        return nullptr;
    }
    GetField(*field, buf, len);
    return *field;
}

// Position of a waypoint record into the outputs given; 0 for a missing record.
inline int DeliverPosition(const WaypointData* w, double* lat, double* lon, double* alt) {
    if (!w) return 0;
    if (lat) *lat = w->lat;
    if (lon) *lon = w->lon;
    if (alt) *alt = w->alt;
    return 1;
}

// Sets every field of a waypoint record except `rad`.
inline void FillWaypoint(WaypointData& w, const char* ID, const char* comment, double lat,
                         double lon, double alt, float dst, short smbl, short dspl) {
    SetField(w.ID, ID);
    SetField(w.comment, comment);
    w.lat = lat;
    w.lon = lon;
    w.alt = static_cast<float>(alt);
    w.dst = dst;
    w.smbl = smbl;
    w.dspl = dspl;
}

}  // namespace plorix_text
