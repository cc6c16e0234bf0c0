/*
 * Serves track logs to the host and records the ones it uploads. A download is built from the
 * stored tracks, or from a raw packet list that takes precedence while one is set. An upload runs
 * from OnUploadStart through OnPacket to OnUploadEnd, and its frames are kept undecoded until
 * UploadedTracks is called. One mutex guards this state, since tests set and read it while the
 * simulator serves the host.
 */
#include "tests/support/SimTracks.h"

#include <cmath>
#include <cstring>

#include "CommonLib/ByteOrder.h"

namespace sim {

int32_t SimTracks::ToSemicircles(double degrees) {
    // 180 degrees are 2^31 semicircles, so 90 gives 1073741824. Exactly 180 does not fit and wraps
    // to -2147483648, the same meridian.
    return static_cast<int32_t>(std::llround(degrees * (2147483648.0 / 180.0)));
}

void SimTracks::SetFormats(int pointType, int headerType, bool headers) {
    std::lock_guard lock(mutex_);
    pointType_ = pointType;
    headerType_ = headerType;
    headers_ = headers;
}

void SimTracks::SetTracks(std::vector<SimTrack> tracks) {
    std::lock_guard lock(mutex_);
    tracks_ = std::move(tracks);
    // OnCommand prefers a raw download, so the new tracks would not be sent while one remained.
    raw_.reset();
}

void SimTracks::SetRawDownload(uint16_t count, std::vector<Frame> packets) {
    std::lock_guard lock(mutex_);
    raw_.emplace(count, std::move(packets));
    switchOffAfterRaw_ = false;
}

void SimTracks::StopAnsweringAfter(uint16_t announced, int sent) {
    std::vector<Frame> points;
    for (int i = 0; i < sent; ++i) {
        SimTrackPoint p;
        p.latitude = 35.0 + i * 0.001;
        p.longitude = 139.0;
        p.newSegment = i == 0;
        points.push_back(EncodePoint(p));
    }
    // Called before locking, because it takes the non-recursive mutex itself, and before the flag
    // is set, because it clears it.
    SetRawDownload(announced, std::move(points));
    std::lock_guard lock(mutex_);
    switchOffAfterRaw_ = true;
}

uint16_t SimTracks::UploadCount() const {
    std::lock_guard lock(mutex_);
    return uploadCount_;
}

std::vector<Frame> SimTracks::UploadPackets() const {
    std::lock_guard lock(mutex_);
    return uploadPackets_;
}

std::optional<uint16_t> SimTracks::UploadEnd() const {
    std::lock_guard lock(mutex_);
    return uploadEnd_;
}

// Must not lock mutex_: OnCommand calls this with it held. The data is 13 bytes for point type
// 300, 21 for 301 and 25 for 302.
Frame SimTracks::EncodePoint(const SimTrackPoint& p) const {
    std::vector<uint8_t> data;
    le::Writer w(data);
    w.I32(ToSemicircles(p.latitude));
    w.I32(ToSemicircles(p.longitude));
    w.U32(p.time);
    if (pointType_ != 300) {
        w.F32(p.altitude);
        w.F32(1.0e25f);                         // depth unknown
        if (pointType_ == 302) w.F32(1.0e25f);  // temperature unknown
    }
    w.U8(p.newSegment ? 1 : 0);
    return MakeFrame(Pid_Trk_Data, data);
}

Frame SimTracks::EncodeHeader(const SimTrack& track) const {
    std::vector<uint8_t> data;
    le::Writer w(data);
    w.U8(track.display);
    w.U8(track.color);
    if (headerType_ == 312) {
        w.Text(track.name.c_str(), 51);
    } else {
        w.Bytes(track.name.data(), track.name.size());
        w.U8(0);
    }
    return MakeFrame(Pid_Trk_Hdr, data);
}

std::vector<SimTrack> SimTracks::UploadedTracks() const {
    std::lock_guard lock(mutex_);
    std::vector<SimTrack> out;
    for (const Frame& f : uploadPackets_) {
        le::Reader r(FrameData(f));
        if (f[1] == Pid_Trk_Hdr) {
            SimTrack track;
            track.display = r.U8();
            track.color = r.U8();
            // The min keeps subspan in range when the data is shorter than the two leading bytes.
            std::span<const uint8_t> rest =
                FrameData(f).subspan(std::min<size_t>(2, FrameData(f).size()));
            track.name.assign(reinterpret_cast<const char*>(rest.data()),
                              strnlen(reinterpret_cast<const char*>(rest.data()), rest.size()));
            out.push_back(track);
        } else if (f[1] == Pid_Trk_Data) {
            // Points that come without a header before them collect in one unnamed track.
            if (out.empty()) out.emplace_back();
            SimTrackPoint p;
            p.latitude = r.I32() * (180.0 / 2147483648.0);
            p.longitude = r.I32() * (180.0 / 2147483648.0);
            p.time = r.U32();
            if (pointType_ != 300) {
                p.altitude = r.F32();
                // Passes over depth, and for 302 temperature too, to reach the segment flag.
                r.Skip(pointType_ == 302 ? 8 : 4);
            }
            p.newSegment = r.U8() == 1;
            out.back().points.push_back(p);
        }
    }
    return out;
}

// Packets are gathered under the lock but sent after it is released, so a slow host does not block
// the test's calls. True means the command was handled, even if sending broke off.
bool SimTracks::OnCommand(GarminSimulator& sim, uint16_t command) {
    if (command != Cmnd_Transfer_Trk) return false;
    std::vector<Frame> packets;
    uint16_t count = 0;
    bool switchOff = false;
    {
        std::lock_guard lock(mutex_);
        if (raw_) {
            // Nothing is appended to a raw list: it must hold its own Pid_Xfer_Cmplt if the
            // transfer is to complete.
            count = raw_->first;
            packets = raw_->second;
            switchOff = switchOffAfterRaw_;
        } else {
            for (const SimTrack& track : tracks_) {
                if (headers_) packets.push_back(EncodeHeader(track));
                for (const SimTrackPoint& p : track.points) packets.push_back(EncodePoint(p));
            }
            // Counted before the closing packet is added: one track of three points with headers
            // announces 4 and sends 5 packets.
            count = static_cast<uint16_t>(packets.size());
            packets.push_back(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Trk));
        }
    }
    if (!sim.SendAcked(MakeWordFrame(Pid_Records, count))) return true;
    for (Frame& packet : packets)
        if (!sim.SendAcked(std::move(packet))) return true;  // aborted or hung up
    if (switchOff) sim.SwitchOff();
    return true;
}

void SimTracks::OnUploadStart(GarminSimulator&, uint16_t count) {
    std::lock_guard lock(mutex_);
    uploadCount_ = count;
    uploadPackets_.clear();
    uploadEnd_.reset();
    receiving_ = true;
}

bool SimTracks::OnPacket(GarminSimulator&, const Frame& frame) {
    if (frame[1] != Pid_Trk_Hdr && frame[1] != Pid_Trk_Data) return false;
    std::lock_guard lock(mutex_);
    // Track packets outside an upload are not recorded and are reported as unhandled.
    if (!receiving_) return false;
    uploadPackets_.push_back(frame);
    return true;
}

void SimTracks::OnUploadEnd(GarminSimulator&, uint16_t word) {
    std::lock_guard lock(mutex_);
    if (!receiving_) return;
    receiving_ = false;
    uploadEnd_ = word;
}

}  // namespace sim
