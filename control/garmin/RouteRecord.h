// Route header records (type codes 4201 and 4202) and the route link record that newer
// receivers expect between two route waypoints.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "control/store/GpsStore.h"

// One built route header frame, ready for the link's acknowledged write.
class RouteHeaderPacket {
  public:
    // 4201: the number byte and the first 20 bytes of the name, space-padded. 4202: the first
    // 39 bytes of the name, NUL-padded to 40. Any other type builds no frame.
    RouteHeaderPacket(int32_t type, uint8_t packetId, uint8_t number, const char* name);
    std::span<uint8_t> GetFrame() { return frame_; }

  private:
    int32_t type_;
    std::vector<uint8_t> frame_;
};

// The 21-byte link record: class 3, the subclass pattern, an empty ident.
std::vector<uint8_t> RouteLinkFrame(uint8_t packetId);

// Fills number and name of `route` from a received header's data bytes. Newer-family receivers
// send a NUL-terminated ident (number 0); older ones a number byte and 20 comment bytes, which
// become the start of a name padded with spaces to 63 bytes.
void DecodeRouteHeader(bool newerFamily, std::span<const uint8_t> record, GpsRoute& route);
