#include "control/garmin/TrackTransfer.h"

#include <algorithm>
#include <new>

#include "CommonLib/ByteOrder.h"
#include "control/base/TextField.h"
#include "control/garmin/Progress.h"
#include "control/garmin/RecordList.h"
#include "control/garmin/Semicircles.h"
#include "control/garmin/TrackRecord.h"
#include "control/store/ZubData.h"

namespace {

// The packets of a download in tracks: each header opens a track (with headers), points join
// the current track, and a point whose flag is 1, or the first point of a track, opens a
// segment. False when a record is too short for its format.
bool DecodeTracks(ZubData& zub, std::span<const PacketSlot> packets, std::vector<GpsTrack>& out) {
    const bool withHeaders = zub.UsesTrackHeaders();
    std::unique_ptr<TrackHeaderD310> header = MakeTrackHeaderCodec(zub.GetTrackHeaderType());
    std::unique_ptr<TrackPointCodec> point = MakeTrackPointCodec(zub.GetTrackPointType());
    if (!withHeaders) out.emplace_back();
    for (const PacketSlot& packet : packets) {
        const uint8_t id = FrameId(packet);
        if (id == Pid_Trk_Hdr) {
            if (!header->Decode(packet)) return false;
            // Without headers a header names the one track, if it comes before its points.
            if (withHeaders || (out.back().segments.empty() && out.back().name[0] == 0)) {
                if (withHeaders) out.emplace_back();
                GpsTrack& track = out.back();
                size_t n = std::min(header->GetIdent().size(), sizeof track.name - 1);
                std::copy_n(header->GetIdent().begin(), n, track.name);
            }
        } else if (id == Pid_Trk_Data) {
            if (!point->Decode(packet)) return false;
            if (out.empty()) out.emplace_back();  // points before the first header
            GpsTrack& track = out.back();
            if (point->newSegment == 1 || track.segments.empty()) track.segments.emplace_back();
            track.segments.back().points.push_back({SemicirclesToDegrees(point->latitude),
                                                    SemicirclesToDegrees(point->longitude),
                                                    point->StoreAltitude(), point->time});
        }
    }
    return true;
}

}  // namespace

int32_t ReceiveTracks(ZubData& zub, DeviceLink& link) {
    PacketSlot slot{};
    std::vector<uint8_t> command = MakeCommandFrame(Cmnd_Transfer_Trk);
    if (!link.WritePacketAcked(command, slot)) return 0;
    // Read unsigned: FF FF announces 65535 records, not -1.
    const std::optional<int32_t> count = ReadRecordCount(link, slot, CountRule::Unsigned16);
    if (!count) {
        // The receiver has begun to send: an abort must tell it to stop.
        if (zub.abortFlag.IsSet()) zub.SendAbortTransfer(link);
        return 0;
    }
    std::vector<PacketSlot> packets;
    if (!ReadAnnouncedRecords(zub, link, *count, AbortInWait::TellsReceiver, packets)) return 0;

    std::vector<GpsTrack> tracks;
    if (!DecodeTracks(zub, packets, tracks)) return 0;
    zub.DeleteTrackAll();
    // A model with track headers that sent none has no track to show.
    if (tracks.empty()) return 0;
    zub.tracks = std::move(tracks);
    zub.trackValid = 1;
    return 1;
}

int32_t SendTracks(ZubData& zub, DeviceLink& link) {
    const bool withHeaders = zub.UsesTrackHeaders();
    size_t total = 0;
    for (const GpsTrack& track : zub.tracks) {
        total += withHeaders ? 1 : 0;
        for (const GpsTrackSegment& segment : track.segments) total += segment.points.size();
    }
    // A count the record packet cannot hold would announce a wrong number.
    if (total > 0xFFFF) return 0;
    PacketSlot slot{};
    std::vector<uint8_t> records = MakeWordFrame(Pid_Records, static_cast<uint16_t>(total));
    if (!link.WritePacketAcked(records, slot)) return 0;

    std::unique_ptr<TrackHeaderD310> header = MakeTrackHeaderCodec(zub.GetTrackHeaderType());
    std::unique_ptr<TrackPointCodec> point = MakeTrackPointCodec(zub.GetTrackPointType());
    bool allSent = true;
    int32_t sent = 0;
    [&] {
        for (const GpsTrack& track : zub.tracks) {
            if (withHeaders) {
                const std::string ident = textfield::UpperCaseLetters(textfield::View(track.name));
                header->SetIdent(ident.c_str());
                header->display = header->GetIdent() == "ACTIVE LOG" ? 1 : 0;
                header->color = 255;
                if (!link.WritePacketAcked(header->Encode(), slot)) {
                    allSent = false;
                    return;
                }
            }
            for (const GpsTrackSegment& segment : track.segments) {
                point->newSegment = 1;
                for (const GpsTrackPoint& p : segment.points) {
                    point->latitude = DegreesToSemicirclesNearest(p.latitude);
                    point->longitude = DegreesToSemicirclesNearest(p.longitude);
                    point->time = p.time;
                    point->SetStoreAltitude(p.altitude);
                    if (!link.WritePacketAcked(point->Encode(), slot)) {
                        // The rest of this segment is dropped; the next one goes on, unless
                        // the write failed because of Cancel.
                        allSent = false;
                        if (zub.abortFlag.IsSet()) return;
                        break;
                    }
                    point->newSegment = 0;
                    if (sent % 10 == 0) ReportProgress(zub, sent + 1, static_cast<int32_t>(total));
                    ++sent;
                    if (zub.abortFlag.IsSet()) {
                        allSent = false;
                        return;
                    }
                }
            }
        }
    }();
    // Closed in every case, so that the receiver leaves its receiving state.
    std::vector<uint8_t> done = MakeWordFrame(Pid_Xfer_Cmplt, Pid_Trk_Data);
    const bool closed = link.WritePacketAcked(done, slot);
    return allSent && closed ? 1 : 0;
}

int32_t ZubData::DownloadTrack(const PortSettings& port) {
    return NegotiatedTransfer(port,
                              [this](DeviceLink& link) { return ReceiveTracks(*this, link); });
}

int32_t ZubData::UploadTrack(const PortSettings& port) {
    return NegotiatedTransfer(port, [this](DeviceLink& link) { return SendTracks(*this, link); });
}
