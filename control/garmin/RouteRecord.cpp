/*
 * Translates a route's number and name to and from the header layouts, and builds the fixed link
 * record. The copies are bounded and go into buffers filled beforehand, so short names keep their
 * padding and short packets read as zeros.
 */
#include "control/garmin/RouteRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "CommonLib/ByteOrder.h"
#include "control/link/GarminPacket.h"

namespace {

constexpr size_t kCommentField = 20;  // 4201
constexpr size_t kIdentField = 40;    // 4202, NUL included

}  // namespace

RouteHeaderPacket::RouteHeaderPacket(int32_t type, uint8_t packetId, uint8_t number,
                                     const char* name)
    : type_(type) {
    if (!name) name = "";
    // At most 39, so the last byte of the 4202 field stays NUL; 4201 cuts further to 20.
    size_t len = strnlen(name, kIdentField - 1);
    std::vector<uint8_t> rec;
    if (type_ == 4201) {
        rec.assign(1 + kCommentField, ' ');
        rec[0] = number;
        std::memcpy(rec.data() + 1, name, std::min(len, kCommentField));
    } else if (type_ == 4202) {
        rec.assign(kIdentField, 0);
        std::memcpy(rec.data(), name, len);
    } else {
        // frame_ stays empty, which the route sender tests before writing.
        return;
    }
    frame_ = MakeFrame(packetId, rec);
}

std::vector<uint8_t> RouteLinkFrame(uint8_t packetId) {
    std::vector<uint8_t> rec;
    le::Writer w(rec);
    w.U16(3);
    w.Zeros(6);
    for (int i = 0; i < 12; ++i) w.U8(0xFF);
    w.U8(0);
    return MakeFrame(packetId, rec);
}

void DecodeRouteHeader(bool newerFamily, std::span<const uint8_t> received, GpsRoute& route) {
    std::array<uint8_t, 256> rec{};  // zero beyond what arrived
    // At most 255 bytes are taken, so the last byte of rec stays zero whatever arrives.
    std::memcpy(rec.data(), received.data(), std::min(received.size(), rec.size() - 1));
    std::memset(route.name, 0, sizeof route.name);
    if (newerFamily) {
        route.number = 0;
        size_t len = strnlen(reinterpret_cast<const char*>(rec.data()), sizeof route.name - 1);
        std::memcpy(route.name, rec.data(), len);
    } else {
        route.number = rec[0];
        // The last byte keeps its zero from the memset above and ends the name.
        std::memset(route.name, ' ', sizeof route.name - 1);
        std::memcpy(route.name, rec.data() + 1, kCommentField);
    }
}
