#include "control/garmin/RouteTransfer.h"

#include <new>
#include <vector>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/Progress.h"
#include "control/garmin/RecordList.h"
#include "control/garmin/RouteRecord.h"
#include "control/garmin/WaypointRecord.h"
#include "control/link/DeviceLink.h"
#include "control/link/GarminPacket.h"
#include "control/store/ZubData.h"

namespace {

constexpr uint16_t kRouteCompletion = Pid_Rte_Hdr;  // data word of the closing packet

// Builds the routes from the received packets: each header opens a route, whose waypoints are
// the route waypoint records up to the next header. Packets before the first header belong to
// no route. False when a route cannot be built.
bool BuildRoutes(ZubData& data, const std::vector<PacketSlot>& slots, std::vector<GpsRoute>& out) {
    const bool newer = data.UsesTrackHeaders();
    const int32_t type = data.GetWaypointType();
    const WaypointDecodeOptions options{data.GetCharsetKind(), false};  // idents keep spaces
    try {
        for (const PacketSlot& slot : slots) {
            const uint8_t id = FrameId(slot);
            if (id == Pid_Rte_Hdr) {
                out.emplace_back();
                DecodeRouteHeader(newer, FrameData(slot), out.back());
            } else if (id == Pid_Rte_Wpt_Data && !out.empty()) {
                GpsWaypoint w;
                if (!DecodeWaypointRecord(type, FrameData(slot), options, w)) return false;
                out.back().waypoints.push_back(w);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return !out.empty();
}

// Sends the records of one route; `sent` counts what the caller counts for progress. False
// when a record was not acknowledged or the transfer was aborted.
template <typename AfterWaypoint>
bool SendRouteRecords(ZubData& data, DeviceLink& link, const GpsRoute& route, PacketSlot& slot,
                      size_t& sent, bool countHeaderAndLinks, AfterWaypoint afterWaypoint) {
    const int32_t type = data.GetWaypointType();
    const int32_t charset = data.GetCharsetKind();
    const bool newer = data.UsesTrackHeaders();
    RouteHeaderPacket header(data.GetRouteHeaderType(), Pid_Rte_Hdr,
                             static_cast<uint8_t>(route.number), route.name);
    if (header.GetFrame().empty() || !link.WritePacketAcked(header.GetFrame(), slot)) return false;
    if (countHeaderAndLinks) ++sent;
    for (size_t j = 0; j < route.waypoints.size(); ++j) {
        if (j > 0 && newer) {
            auto linkRecord = RouteLinkFrame(Pid_Rte_Link_Data);
            if (!link.WritePacketAcked(linkRecord, slot)) return false;
            if (countHeaderAndLinks) ++sent;
        }
        const GpsWaypoint& w = route.waypoints[j];
        UploadTexts texts = PrepareUploadTexts(type, charset, w);
        WaypointPacket packet(type, Pid_Rte_Wpt_Data, w.latitude, w.longitude, w.altitude,
                              texts.ident, texts.comment, w.smbl, static_cast<uint8_t>(w.dspl),
                              w.dst);
        if (packet.GetFrame().empty() || !link.WritePacketAcked(packet.GetFrame(), slot))
            return false;
        ++sent;
        afterWaypoint(sent);
        if (data.abortFlag.IsSet()) return false;
    }
    return true;
}

}  // namespace

size_t RouteRecordCount(const GpsRoute& route, bool newerFamily) {
    const size_t w = route.waypoints.size();
    if (newerFamily) return w == 0 ? 1 : 2 * w;
    return 1 + w;
}

int32_t ReceiveRoutes(ZubData& data, DeviceLink& link) {
    PacketSlot slot{};
    auto command = MakeCommandFrame(Cmnd_Transfer_Rte);
    if (!link.WritePacketAcked(command, slot)) return 0;
    const std::optional<int32_t> total =
        ReadRecordCount(link, slot, CountRule::NonNegativeSigned16);
    if (!total) return 0;
    // The announced records and the completion packet; nothing is decoded before they are in.
    std::vector<PacketSlot> slots;
    if (!ReadAnnouncedRecords(data, link, *total, AbortInWait::EndsQuietly, slots)) return 0;

    std::vector<GpsRoute> routes;
    if (!BuildRoutes(data, slots, routes)) return 0;
    data.routes = std::move(routes);
    data.routeValid = 1;
    return 1;
}

int32_t SendRoutes(ZubData& data, DeviceLink& link) {
    PacketSlot slot{};
    const bool newer = data.UsesTrackHeaders();
    size_t count = 0;
    for (const GpsRoute& r : data.routes) count += RouteRecordCount(r, newer);
    if (count > 0xFFFF) return 0;  // would announce a wrong number
    auto records = MakeWordFrame(Pid_Records, static_cast<uint16_t>(count));
    if (!link.WritePacketAcked(records, slot)) return 0;

    size_t sent = 0;
    bool allSent = true;
    for (const GpsRoute& route : data.routes) {
        allSent = SendRouteRecords(data, link, route, slot, sent, true, [&](size_t s) {
            if (s % 10 == 0) ReportProgress(data, s, count);
        });
        if (!allSent) break;
    }
    // The transfer is closed in every case, so the receiver leaves its receiving state.
    auto done = MakeWordFrame(Pid_Xfer_Cmplt, kRouteCompletion);
    const bool closed = link.WritePacketAcked(done, slot);
    return allSent && closed ? 1 : 0;
}

int32_t SendSingleRoute(ZubData& data, DeviceLink& link, size_t rno) {
    if (rno >= data.routes.size()) return 0;
    PacketSlot slot{};
    const GpsRoute& route = data.routes[rno];
    const size_t count = RouteRecordCount(route, data.UsesTrackHeaders());
    if (count > 0xFFFF) return 0;
    auto records = MakeWordFrame(Pid_Records, static_cast<uint16_t>(count));
    if (!link.WritePacketAcked(records, slot)) return 0;

    // Progress counts the route's waypoints as they go, and ends with the whole count once
    // every record is out, so that a progress bar reaches its end.
    size_t sent = 0;
    bool lastWasTotal = false;
    if (!SendRouteRecords(data, link, route, slot, sent, false, [&](size_t s) {
            if (s % 10 == 0) {
                ReportProgress(data, s, count);
                lastWasTotal = s == count;
            }
        }))
        return 0;
    if (!lastWasTotal) ReportProgress(data, count, count);
    auto done = MakeWordFrame(Pid_Xfer_Cmplt, kRouteCompletion);
    return link.WritePacketAcked(done, slot) ? 1 : 0;
}

int32_t ZubData::DownloadRoute(const PortSettings& port) {
    return NegotiatedTransfer(port, [&](DeviceLink& link) { return ReceiveRoutes(*this, link); });
}

int32_t ZubData::UploadRoute(const PortSettings& port) {
    return NegotiatedTransfer(port, [&](DeviceLink& link) { return SendRoutes(*this, link); });
}

int32_t ZubData::UploadSingleRoute(int32_t rno, const PortSettings& port) {
    // Out of range: no negotiation, no link, lastError unchanged.
    if (rno < 0 || rno >= GetRouteCount()) return 0;
    return NegotiatedTransfer(port, [&](DeviceLink& link) {
        return SendSingleRoute(*this, link, static_cast<size_t>(rno));
    });
}
