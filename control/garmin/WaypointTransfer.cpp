#include "control/garmin/WaypointTransfer.h"

#include <new>
#include <vector>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/Progress.h"
#include "control/garmin/RecordList.h"
#include "control/garmin/WaypointRecord.h"
#include "control/link/DeviceLink.h"
#include "control/link/GarminPacket.h"
#include "control/store/ZubData.h"

int32_t ReceiveWaypoints(ZubData& data, DeviceLink& link) {
    PacketSlot slot{};
    auto command = MakeCommandFrame(Cmnd_Transfer_Wpt);
    if (!link.WritePacketAcked(command, slot)) return 0;
    const std::optional<int32_t> announced =
        ReadRecordCount(link, slot, CountRule::NonNegativeSigned16);
    if (!announced) return 0;
    const int32_t total = *announced;

    // Decoded into a list of its own: the store changes only when the download succeeds, so a
    // map window never takes a broken-off list for the receiver's whole list. Records beyond
    // the announced count are kept too.
    std::vector<GpsWaypoint> received;
    try {
        received.reserve(static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const int32_t type = data.GetWaypointType();
    const WaypointDecodeOptions options{data.GetCharsetKind(), true};
    for (bool more = link.ReadPacketAcked(slot); more; more = link.ReadPacketAcked(slot)) {
        const uint8_t id = FrameId(slot);
        if (id == Pid_Wpt_Data) {
            GpsWaypoint w;
            if (!DecodeWaypointRecord(type, FrameData(slot), options, w)) return 0;
            received.push_back(w);
            const auto n = static_cast<int32_t>(received.size());
            if (n % 10 == 0) ReportProgress(data, n, total);
        }
        if (data.abortFlag.IsSet()) {
            data.SendAbortTransfer(link);
            return 0;
        }
        if (id == Pid_Xfer_Cmplt) break;
    }
    // A receiver that falls silent after the last announced record has still sent them all.
    if (static_cast<int32_t>(received.size()) < total) return 0;
    data.waypoints = std::move(received);
    return 1;
}

int32_t SendWaypoints(ZubData& data, DeviceLink& link) {
    PacketSlot slot{};
    const size_t count = data.waypoints.size();
    // A count that does not fit the record packet would announce a wrong number.
    if (count > 0xFFFF) return 0;
    auto records = MakeWordFrame(Pid_Records, static_cast<uint16_t>(count));
    if (!link.WritePacketAcked(records, slot)) return 0;

    const int32_t type = data.GetWaypointType();
    const int32_t charset = data.GetCharsetKind();
    bool allSent = true;
    for (size_t i = 0; i < count; ++i) {
        const GpsWaypoint& w = data.waypoints[i];
        UploadTexts texts = PrepareUploadTexts(type, charset, w);
        WaypointPacket packet(type, Pid_Wpt_Data, w.latitude, w.longitude, w.altitude, texts.ident,
                              texts.comment, w.smbl, static_cast<uint8_t>(w.dspl), w.dst);
        if (packet.GetFrame().empty() || !link.WritePacketAcked(packet.GetFrame(), slot)) {
            allSent = false;
            break;
        }
        if (i % 10 == 0) ReportProgress(data, static_cast<int32_t>(i), static_cast<int32_t>(count));
        if (data.abortFlag.IsSet()) {
            allSent = false;
            break;
        }
    }
    // The transfer is closed in every case, so the receiver leaves its receiving state. The
    // closing word names the transfer by its command, as receivers and other hosts do.
    auto done = MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt);
    const bool closed = link.WritePacketAcked(done, slot);
    return allSent && closed ? 1 : 0;
}

int32_t ZubData::DownloadWaypoint(const PortSettings& port) {
    return NegotiatedTransfer(port,
                              [&](DeviceLink& link) { return ReceiveWaypoints(*this, link); });
}

int32_t ZubData::UploadWaypoint(const PortSettings& port) {
    return NegotiatedTransfer(port, [&](DeviceLink& link) { return SendWaypoints(*this, link); });
}
