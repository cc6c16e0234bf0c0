#include "control/garmin/TrackTransfer.h"

#include <algorithm>
#include <new>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/TrackRecord.h"
#include "control/garmin/TransferSession.h"
#include "control/store/ZubData.h"

namespace {

constexpr double kDegreesPerSemicircle = 8.381903171539307e-8;
// Slots reserved up front; more are added as packets arrive, whatever count was announced.
constexpr size_t kInitialSlots = 4096;

void Progress(ZubData& zub, int32_t n, int32_t total) {
    if (zub.control) zub.control->Receiving(n, total);
}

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
            track.segments.back().points.push_back({point->latitude * kDegreesPerSemicircle,
                                                    point->longitude * kDegreesPerSemicircle,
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
    if (!link.ReadPacketAcked(slot)) {
        // The receiver has begun to send: an abort must tell it to stop.
        if (zub.abortFlag) zub.SendAbortTransfer(link);
        return 0;
    }
    // Read unsigned: FF FF announces 65535 records, not -1.
    const int32_t count = le::Reader(FrameData(slot)).U16();

    std::vector<PacketSlot> packets;
    try {
        packets.reserve(std::min<size_t>(static_cast<size_t>(count) + 1, kInitialSlots));
        for (int32_t i = 0;; ++i) {
            packets.emplace_back();
            bool received = link.ReadPacketAcked(packets.back());
            if (received && i % 10 == 0) Progress(zub, i, count);
            if (zub.abortFlag) {
                zub.SendAbortTransfer(link);
                return 0;
            }
            if (!received) return 0;
            if (FrameId(packets.back()) == Pid_Xfer_Cmplt) {
                if (i < count) return 0;  // fewer records than announced
                break;
            }
            if (i == count) break;  // one more than announced and still no end
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }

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
                char ident[sizeof track.name] = {};
                for (size_t i = 0; i + 1 < sizeof ident && track.name[i]; ++i) {
                    char c = track.name[i];
                    ident[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
                }
                header->SetIdent(ident);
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
                        // The rest of this segment is dropped; the next one goes on.
                        allSent = false;
                        break;
                    }
                    point->newSegment = 0;
                    if (sent % 10 == 0) Progress(zub, sent + 1, static_cast<int32_t>(total));
                    ++sent;
                    if (zub.abortFlag) {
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
    return RunTransfer(*this, port,
                       [this](DeviceLink& link) { return ReceiveTracks(*this, link); });
}

int32_t ZubData::UploadTrack(const PortSettings& port) {
    return RunTransfer(*this, port, [this](DeviceLink& link) { return SendTracks(*this, link); });
}
