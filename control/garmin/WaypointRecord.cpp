#include "control/garmin/WaypointRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/KanaTables.h"
#include "control/garmin/Semicircles.h"
#include "control/link/GarminPacket.h"

namespace {

constexpr size_t kOlderIdent = 6;
constexpr size_t kOlderComment = 40;
constexpr size_t kNewerIdentKept = 10;  // idents of up to 10 characters in this system
constexpr size_t kStringArea = 96;      // 4109 and 4110: ident, NUL, comment, NUL

size_t TextLength(const char* text, size_t max) {
    return text ? strnlen(text, max) : 0;
}

// An older-family text field: space-filled, then as much of the text as fits, no NUL.
void SpacePadded(le::Writer& w, const char* text, size_t size) {
    std::vector<uint8_t> field(size, ' ');
    std::memcpy(field.data(), text ? text : "", TextLength(text, size));
    w.Bytes(field.data(), size);
}

void Subclass(le::Writer& w) {
    w.Zeros(6);
    for (int i = 0; i < 12; ++i) w.U8(0xFF);
}

// The ident and comment of 4109 and 4110, both NUL-terminated inside the 96 bytes. The ident
// keeps at most 95 bytes and the comment what is left after both NULs.
void StringArea(le::Writer& w, const char* ident, const char* comment) {
    std::array<uint8_t, kStringArea> area{};
    size_t identLen = TextLength(ident, kStringArea - 1);
    std::memcpy(area.data(), ident ? ident : "", identLen);
    size_t room = kStringArea - 2 - std::min(identLen, kStringArea - 2);
    size_t commentLen = TextLength(comment, room);
    if (commentLen) std::memcpy(area.data() + identLen + 1, comment, commentLen);
    w.Bytes(area.data(), area.size());
}

// The fields from offset 4 to 47 that 4108, 4109 and 4110 share.
void NewerPositionBlock(le::Writer& w, uint16_t smbl, double lat, double lon, double alt) {
    w.U16(smbl);
    Subclass(w);
    w.I32(DegreesToSemicircles(lat));
    w.I32(DegreesToSemicircles(lon));
    w.F32(static_cast<float>(alt));
    w.F32(0.0f);  // depth
    w.F32(0.0f);  // proximity distance: not sent
    w.Zeros(2);   // state
    w.Zeros(2);   // country code
}

// Reads a NUL-terminated text starting at `offset` of the (zero-padded) record.
size_t StringLength(std::span<const uint8_t> rec, size_t offset) {
    if (offset >= rec.size()) return 0;
    return strnlen(reinterpret_cast<const char*>(rec.data() + offset), rec.size() - offset);
}

}  // namespace

size_t WaypointRecordSize(int32_t type) {
    switch (type) {
        case 4101:
            return 58;
        case 4103:
            return 60;
        case 4104:
            return 65;
        case 4108:
            return 64;
        case 4109:
            return 152;
        case 4110:
            return 162;
        default:
            return 0;
    }
}

bool IsNewerWaypointFamily(int32_t type) {
    return type == 4108 || type == 4109 || type == 4110;
}

WaypointPacket::WaypointPacket(int32_t type, uint8_t packetId, double latitude, double longitude,
                               double altitude, const char* ident, const char* comment,
                               uint16_t smbl, uint8_t dspl, double dst)
    : type_(type) {
    size_t size = WaypointRecordSize(type);
    if (size == 0) return;
    std::vector<uint8_t> rec;
    rec.reserve(size);
    le::Writer w(rec);
    if (!IsNewerWaypointFamily(type)) {
        SpacePadded(w, ident, kOlderIdent);
        w.I32(DegreesToSemicircles(latitude));
        w.I32(DegreesToSemicircles(longitude));
        w.Zeros(4);
        SpacePadded(w, comment, kOlderComment);
        if (type == 4103) {
            w.U8(static_cast<uint8_t>(smbl));
            w.U8(dspl);
        } else if (type == 4104) {
            w.F32(static_cast<float>(dst));
            w.U16(smbl);
            w.U8(dspl);
        }
    } else if (type == 4108) {
        w.U8(0);     // class
        w.U8(0xFF);  // colour
        w.U8(dspl);
        w.U8(0x60);  // attributes
        NewerPositionBlock(w, smbl, latitude, longitude, altitude);
        w.Text(ident, 12);
        w.Zeros(4);  // comment and the further strings, empty
    } else {
        w.U8(1);  // data type
        w.U8(0);  // class
        w.U8(static_cast<uint8_t>((dspl & 3) << 5));
        w.U8(type == 4109 ? 0x70 : 0x80);
        NewerPositionBlock(w, smbl, latitude, longitude, altitude);
        w.U32(0xFFFFFFFF);  // estimated time en route
        if (type == 4110) {
            w.F32(0.0f);  // temperature
            w.U32(0);     // time
            w.U16(0);     // category
        }
        StringArea(w, ident, comment);
        w.Zeros(4);
    }
    frame_ = MakeFrame(packetId, rec);
}

bool DecodeWaypointRecord(int32_t type, std::span<const uint8_t> received,
                          const WaypointDecodeOptions& options, GpsWaypoint& out) {
    out = GpsWaypoint{};
    if (WaypointRecordSize(type) == 0) return false;
    // A packet slot's worth of bytes, zero beyond what arrived: every offset below is in range
    // and a short record reads as empty fields.
    std::array<uint8_t, 256> buf{};
    std::memcpy(buf.data(), received.data(), std::min(received.size(), buf.size()));
    std::span<const uint8_t> rec(buf.data(), buf.size() - 1);  // last byte stays NUL
    size_t identBytes;
    if (IsNewerWaypointFamily(type)) {
        size_t identAt = type == 4108 ? 48 : type == 4109 ? 52 : 62;
        size_t identLen = StringLength(rec, identAt);
        std::memcpy(out.ident, rec.data() + identAt, std::min(identLen, kNewerIdentKept));
        if (type != 4108) {
            size_t commentAt = identAt + identLen + 1;
            size_t commentLen = std::min(StringLength(rec, commentAt), sizeof out.comment - 1);
            if (commentLen) std::memcpy(out.comment, rec.data() + commentAt, commentLen);
        }
        le::Reader r(rec.subspan(24));
        out.latitude = SemicirclesToDegrees(r.I32());
        out.longitude = SemicirclesToDegrees(r.I32());
        // Receivers report "no altitude" as 1e25; the half metre is added as it always was,
        // and maps stored by this control carry it.
        double alt = static_cast<double>(r.F32()) + 0.5;
        out.altitude = (std::isnan(alt) || alt < -9999.0 || alt > 99999.0) ? -9999.0 : alt;
        out.smbl = le::Reader(rec.subspan(4)).U16();
        identBytes = kNewerIdentKept;
    } else {
        size_t identLen = StringLength(rec.first(kOlderIdent), 0);
        std::memcpy(out.ident, rec.data(), identLen);
        if (options.trimOlderIdent)
            for (size_t i = kOlderIdent - 1; i >= 1 && out.ident[i] == ' '; --i) out.ident[i] = 0;
        std::memcpy(out.comment, rec.data() + 18, kOlderComment);
        le::Reader r(rec.subspan(6));
        out.latitude = SemicirclesToDegrees(r.I32());
        out.longitude = SemicirclesToDegrees(r.I32());
        if (type == 4103) {
            out.smbl = rec[58];
            out.dspl = rec[59];
        } else if (type == 4104) {
            le::Reader t(rec.subspan(58));
            out.dst = t.F32();
            out.smbl = t.U16();
            out.dspl = t.U8();
        }
        identBytes = kOlderIdent;
    }
    if (options.charsetKind == 2)
        for (size_t i = 0; i < identBytes; ++i) out.ident[i] = KanaFromDeviceByte(out.ident[i]);
    return true;
}

UploadTexts PrepareUploadTexts(int32_t type, int32_t charsetKind, const GpsWaypoint& w) {
    UploadTexts t;
    size_t identLen = strnlen(w.ident, IsNewerWaypointFamily(type) ? kNewerIdentKept : kOlderIdent);
    std::memcpy(t.ident, w.ident, identLen);
    if (charsetKind == 2)
        for (size_t i = 0; i < identLen; ++i) t.ident[i] = KanaToDeviceByte(t.ident[i]);
    std::memcpy(t.comment, w.comment, strnlen(w.comment, sizeof t.comment - 1));
    return t;
}
