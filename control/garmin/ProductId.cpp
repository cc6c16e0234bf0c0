/*
 * Asks a receiver who it is and which data formats it speaks, and records both in ZubData. The
 * product data comes first and sets default formats; a protocol array, if one follows, then
 * replaces those it announces. Each packet read is acknowledged before the next is awaited. The
 * answer is 1 once the product data is in and the array has been read or nothing more came, and 0
 * otherwise.
 */
#include <algorithm>
#include <cstring>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/TransferFrame.h"
#include "control/store/ModelTable.h"
#include "control/store/ZubData.h"

namespace {

// Packets a receiver may send before its product data, or before its protocol array.
constexpr int kMaxPacketsBeforeArray = 100;

// A format still at -1, meaning not announced, is in neither list below and so counts as
// unsupported.
bool Supported(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

void Acknowledge(DeviceLink& link, const PacketSlot& packet) {
    std::vector<uint8_t> ack = MakeAckFrame(FrameId(packet));
    link.WritePacket(ack);
}

}  // namespace

int32_t ZubData::ReadProductID(const PortSettings& port, int32_t& productIdOut,
                               int32_t& softwareVersionOut, std::span<char> description) {
    productIdOut = -1;
    softwareVersionOut = -1;
    if (!description.empty()) description[0] = 0;
    TransferFrame frame(*this, port, false);
    if (!frame.IsOpen()) return 0;
    DeviceLink& link = frame.Link();
    return frame.Keep([&]() -> int32_t {
        std::vector<uint8_t> request = MakeFrame(Pid_Product_Rqst);
        link.WritePacket(request);
        PacketSlot packet{};
        // Only a packet of id 255 with at least the two numbers is product data.
        for (int read = 0;; ++read) {
            // The count is tested before reading, so at most 100 packets are taken and a
            // chattering receiver cannot hold the loop forever.
            if (read == kMaxPacketsBeforeArray || link.ReadPacket(packet) == 0) return 0;
            Acknowledge(link, packet);
            if (FrameId(packet) == Pid_Product_Data && FrameSize(packet) >= 4) break;
        }

        std::span<const uint8_t> data = FrameData(packet);
        le::Reader r(data);
        // Kept apart from the productId field, which may be set to 0 further down while the
        // original number is still needed.
        const int32_t received = r.I16();
        productIdOut = received;
        softwareVersionOut = r.I16();
        if (!description.empty()) {
            std::span<const uint8_t> text = data.subspan(4);
            // The description runs to its first NUL or to the end of the packet, shortened to
            // leave room for the terminator: a 64-byte buffer takes 63 characters.
            size_t n = std::find(text.begin(), text.end(), 0) - text.begin();
            n = std::min(n, description.size() - 1);
            std::memcpy(description.data(), text.data(), n);
            description[n] = 0;
        }
        productId = productIdOut;
        softwareVersion = softwareVersionOut;
        // Defaults for a receiver that sends no array; -1 stands for not announced, and formats
        // are written as 4000 plus their number.
        capWaypointType = -1;
        capRouteHeaderType = -1;
        trackHeaderType = 4310;
        trackPointType = 4300;

        // A receiver without a capability list sends nothing more.
        if (link.ReadPacket(packet) == 0) {
            return 1;
        }
        Acknowledge(link, packet);
        for (int skipped = 0; FrameId(packet) != Pid_Protocol_Array; ++skipped) {
            if (skipped == kMaxPacketsBeforeArray || link.ReadPacket(packet) == 0) return 0;
            Acknowledge(link, packet);
        }

        std::span<const uint8_t> entries = FrameData(packet);
        // An entry is a tag byte and a 16-bit number, low byte first. The division drops an
        // incomplete last entry, so 14 bytes count as four.
        size_t count = entries.size() / 3;
        for (size_t i = 0; i < count; ++i) {
            if (entries[i * 3] != 'D') continue;
            // The bytes 'D', 0x6C, 0x00 give 108 and hence waypoint type 4108. If several entries
            // fall into one range, the last one stays.
            int16_t n = static_cast<int16_t>(entries[i * 3 + 1] | entries[i * 3 + 2] << 8);
            if (n >= 100 && n <= 199) capWaypointType = 4000 + n;
            if (n >= 200 && n <= 209) capRouteHeaderType = 4000 + n;
            if (n >= 300 && n <= 309) trackPointType = 4000 + n;
            if (n >= 310 && n <= 319) trackHeaderType = 4000 + n;
        }
        if (Supported(capWaypointType, {4101, 4103, 4104, 4108, 4109}) &&
            Supported(capRouteHeaderType, {4201, 4202})) {
            // A product ID of 0 is the capability mode, entered only when both the waypoint and
            // the route header format are supported; otherwise the received ID stays in force.
            productId = 0;
        }
        // The eMap announces D109 waypoints in its fifth entry although its row says D108.
        // Judged by the product ID just received (capability mode has cleared the field).
        if (received == 111 && count >= 5 && entries[13] == 109 && FindModel(received)) {
            // Byte 13 is the low number byte of the fifth entry, 4 * 3 + 1, and the count test
            // ensures that it exists.
            modelOverrideProductId = received;
            modelOverrideWaypointType = 4109;
        }
        return 1;
    }());
}
