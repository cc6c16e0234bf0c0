// The simulated receiver's track logs: sent on Cmnd_Transfer_Trk in the record formats chosen
// here, and kept as received when the host uploads tracks.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GarminSim.h"

namespace sim {

struct SimTrackPoint {
    double latitude = 0;  // degrees
    double longitude = 0;
    float altitude = 0;  // metres; 1.0e25 for "unknown"
    uint32_t time = 0;
    bool newSegment = false;
};

struct SimTrack {
    std::string name;
    uint8_t display = 0;
    uint8_t color = 255;
    std::vector<SimTrackPoint> points;
};

class SimTracks : public SimFeature {
  public:
    // Record formats: 300, 301 or 302 for points; 310 or 312 for headers; no headers at all
    // for receivers without them.
    void SetFormats(int pointType, int headerType, bool headers);
    void SetTracks(std::vector<SimTrack> tracks);
    // Sent as they are instead of the tracks, after a Pid_Records of `count`.
    void SetRawDownload(uint16_t count, std::vector<Frame> packets);
    // A receiver that stops answering part way through its log: Pid_Records of `announced`
    // points, `sent` of them, and then it switches off (GarminSimulator::SwitchOff).
    void StopAnsweringAfter(uint16_t announced, int sent);

    // What the host uploaded: the Pid_Records count, the track packets in order, and the
    // Pid_Xfer_Cmplt word (nullopt while no upload has ended).
    uint16_t UploadCount() const;
    std::vector<Frame> UploadPackets() const;
    std::optional<uint16_t> UploadEnd() const;
    // The uploaded packets decoded by the formats set here.
    std::vector<SimTrack> UploadedTracks() const;

    // Encoders and decoders of the simulator's own, for tests that build packets by hand.
    Frame EncodePoint(const SimTrackPoint& point) const;
    Frame EncodeHeader(const SimTrack& track) const;
    static int32_t ToSemicircles(double degrees);

    bool OnCommand(GarminSimulator& sim, uint16_t command) override;
    bool OnPacket(GarminSimulator& sim, const Frame& frame) override;
    void OnUploadStart(GarminSimulator& sim, uint16_t count) override;
    void OnUploadEnd(GarminSimulator& sim, uint16_t word) override;

  private:
    mutable std::mutex mutex_;
    int pointType_ = 301;
    int headerType_ = 310;
    bool headers_ = true;
    std::vector<SimTrack> tracks_;
    std::optional<std::pair<uint16_t, std::vector<Frame>>> raw_;
    bool switchOffAfterRaw_ = false;
    uint16_t uploadCount_ = 0;
    std::vector<Frame> uploadPackets_;
    std::optional<uint16_t> uploadEnd_;
    bool receiving_ = false;
};

}  // namespace sim
