// Waypoint records on the wire, in the six layouts the receivers use (type codes 4101, 4103,
// 4104 of the older family; 4108, 4109, 4110 of the newer one), and their decoding into the
// store's GpsWaypoint. Route waypoints use the same records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "control/store/GpsStore.h"

// Record size in bytes of a waypoint type; 0 for a type the control cannot encode.
size_t WaypointRecordSize(int32_t type);
bool IsNewerWaypointFamily(int32_t type);

// One built waypoint frame, ready for the link's acknowledged write.
class WaypointPacket {
  public:
    // Position in degrees (WGS 84), altitude in metres; ident and comment are NUL-terminated
    // (null reads as empty). A type outside the six codes builds no frame.
    WaypointPacket(int32_t type, uint8_t packetId, double latitude, double longitude,
                   double altitude, const char* ident, const char* comment, uint16_t smbl,
                   uint8_t dspl, double dst);

    // The frame; empty when the type has no layout. The link writes its checksum into it.
    std::span<uint8_t> GetFrame() { return frame_; }
    int32_t type() const { return type_; }

  private:
    int32_t type_;
    std::vector<uint8_t> frame_;
};

struct WaypointDecodeOptions {
    int32_t charsetKind = 1;
    // Waypoint downloads trim an older-family ident's trailing spaces; route downloads keep them.
    bool trimOlderIdent = true;
};

// Decodes the data bytes of a received waypoint record. Fields the record is too short for read
// as zero bytes. Returns false (and leaves `out` cleared) only for a type without a layout.
bool DecodeWaypointRecord(int32_t type, std::span<const uint8_t> record,
                          const WaypointDecodeOptions& options, GpsWaypoint& out);

// The ident and comment an upload sends for a stored waypoint: the ident cut to 10 bytes (newer
// family) or 6 (older), translated for charset kind 2; the comment cut to 63 bytes.
struct UploadTexts {
    char ident[24] = {};
    char comment[64] = {};
};
UploadTexts PrepareUploadTexts(int32_t type, int32_t charsetKind, const GpsWaypoint& w);
