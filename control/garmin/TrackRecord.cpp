/*
 * Converts track records between packet data and plain fields. The factories pick a codec by type
 * code, and the track transfer reuses that one object for record after record: Decode overwrites
 * the fields, Encode builds a new frame from them. The order of reads and writes is the wire
 * layout, so a Decode and its Encode must change together.
 */
#include "control/garmin/TrackRecord.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "CommonLib/ByteOrder.h"
#include "control/link/GarminPacket.h"

namespace {

// Receivers send this (and more) for a point without altitude.
constexpr float kUnknownAltitude = 1.0e25f;

}  // namespace

std::vector<uint8_t> TrackRecordCodec::FramePoint(std::span<const uint8_t> record) {
    return MakeFrame(Pid_Trk_Data, record);
}

std::vector<uint8_t> TrackRecordCodec::FrameHeader(std::span<const uint8_t> record) {
    return MakeFrame(Pid_Trk_Hdr, record);
}

double TrackPointCodec::StoreAltitude() const {
    // NaN needs its own test because an ordered comparison with it is false.
    if (std::isnan(altitude) || altitude >= kUnknownAltitude) return kNoAltitude;
    return altitude;
}

void TrackPointCodec::SetStoreAltitude(double metres) {
    // The exact comparison works because StoreAltitude returns this same constant.
    altitude = metres == kNoAltitude ? kUnknownAltitude : static_cast<float>(metres);
}

bool TrackPointD300::Decode(std::span<const uint8_t> frame) {
    le::Reader r(FrameData(frame));
    latitude = r.I32();
    longitude = r.I32();
    time = r.U32();
    newSegment = r.U8();
    // The record has no altitude, so StoreAltitude gives 0 for these points, not kNoAltitude.
    altitude = 0;
    return r.ok();
}

std::span<uint8_t> TrackPointD300::Encode() {
    std::vector<uint8_t> record;
    le::Writer w(record);
    w.I32(latitude);
    w.I32(longitude);
    w.U32(time);
    w.U8(static_cast<uint8_t>(newSegment));
    frame_ = FramePoint(record);
    return frame_;
}

bool TrackPointD301::Decode(std::span<const uint8_t> frame) {
    le::Reader r(FrameData(frame));
    latitude = r.I32();
    longitude = r.I32();
    time = r.U32();
    altitude = r.F32();
    // The flag is the last byte read, so a whole record takes 21 bytes, or 25 with temperature.
    r.Skip(HasTemperature() ? 8 : 4);  // depth, temperature
    newSegment = r.U8();
    return r.ok();
}

std::span<uint8_t> TrackPointD301::Encode() {
    std::vector<uint8_t> record;
    le::Writer w(record);
    w.I32(latitude);
    w.I32(longitude);
    w.U32(time);
    w.F32(altitude);
    w.F32(0);  // depth
    if (HasTemperature()) w.F32(0);
    w.U8(static_cast<uint8_t>(newSegment));
    frame_ = FramePoint(record);
    return frame_;
}

bool TrackHeaderD310::Decode(std::span<const uint8_t> frame) {
    std::span<const uint8_t> data = FrameData(frame);
    // Two bytes are enough; the ident is then empty.
    if (data.size() < 2) return false;
    display = data[0];
    color = data[1];
    std::span<const uint8_t> text = data.subspan(2);
    // The scan ends at a NUL, at the end of the data or after 50 characters, so an ident without a
    // NUL is accepted.
    size_t n = 0;
    while (n < text.size() && n < kMaxIdent && text[n] != 0) ++n;
    ident_.assign(reinterpret_cast<const char*>(text.data()), n);
    return true;
}

void TrackHeaderD310::SetIdent(const char* text) {
    if (text) ident_.assign(text, strnlen(text, kMaxIdent));
}

std::span<uint8_t> TrackHeaderD310::Encode() {
    std::vector<uint8_t> record;
    le::Writer w(record);
    w.U8(display);
    w.U8(color);
    w.Bytes(ident_.data(), ident_.size());
    // The NUL ends a record of varying length: ACTIVE LOG takes 2 + 10 + 1 = 13 bytes.
    w.U8(0);
    frame_ = FrameHeader(record);
    return frame_;
}

std::span<uint8_t> TrackHeaderD312::Encode() {
    std::vector<uint8_t> record;
    le::Writer w(record);
    w.U8(display);
    w.U8(color);
    // One more than kMaxIdent leaves room for the NUL after 50 characters.
    w.Text(ident_.c_str(), kMaxIdent + 1);
    frame_ = FrameHeader(record);
    return frame_;
}

std::unique_ptr<TrackPointCodec> MakeTrackPointCodec(int32_t pointType) {
    if (pointType == 4302) return std::make_unique<TrackPointD302>();
    if (pointType == 4301) return std::make_unique<TrackPointD301>();
    return std::make_unique<TrackPointD300>();
}

std::unique_ptr<TrackHeaderD310> MakeTrackHeaderCodec(int32_t headerType) {
    if (headerType == 4312) return std::make_unique<TrackHeaderD312>();
    return std::make_unique<TrackHeaderD310>();
}
