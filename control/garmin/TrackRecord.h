// Track point records D300, D301, D302 and track header records D310, D312: one record in a
// frame's data, decoded into fields and encoded back into a frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The altitude of a point whose receiver had none.
constexpr double kNoAltitude = -9999.0;

class TrackRecordCodec {
  public:
    virtual ~TrackRecordCodec() = default;
    // Reads the record from a received frame; false when the frame's data is too short.
    virtual bool Decode(std::span<const uint8_t> frame) = 0;
    // The frame of the record (checksum placeholder 0xFF), valid until the next Encode.
    virtual std::span<uint8_t> Encode() = 0;

    static std::vector<uint8_t> FramePoint(std::span<const uint8_t> record);
    static std::vector<uint8_t> FrameHeader(std::span<const uint8_t> record);

  protected:
    std::vector<uint8_t> frame_;
};

class TrackPointCodec : public TrackRecordCodec {
  public:
    int32_t latitude = 0;  // semicircles
    int32_t longitude = 0;
    float altitude = 0;  // metres
    uint32_t time = 0;   // seconds since 1989-12-31 00:00:00 UTC
    int32_t newSegment = 0;

    // The altitude as the store keeps it: kNoAltitude for the receiver's "unknown" (1.0e25 and
    // above, or NaN).
    double StoreAltitude() const;
    // The altitude to send for a stored one.
    void SetStoreAltitude(double metres);
};

class TrackPointD300 : public TrackPointCodec {
  public:
    bool Decode(std::span<const uint8_t> frame) override;
    std::span<uint8_t> Encode() override;
};

// D301 and D302 differ only by the temperature field before the flag.
class TrackPointD301 : public TrackPointCodec {
  public:
    bool Decode(std::span<const uint8_t> frame) override;
    std::span<uint8_t> Encode() override;

  protected:
    virtual bool HasTemperature() const { return false; }
};

class TrackPointD302 : public TrackPointD301 {
  protected:
    bool HasTemperature() const override { return true; }
};

class TrackHeaderD310 : public TrackRecordCodec {
  public:
    static constexpr size_t kMaxIdent = 50;

    bool Decode(std::span<const uint8_t> frame) override;
    std::span<uint8_t> Encode() override;
    const std::string& GetIdent() const { return ident_; }
    void SetIdent(const char* text);  // at most 50 characters; null changes nothing

    uint8_t display = 0;
    uint8_t color = 255;

  protected:
    std::string ident_;
};

// The ident in a fixed 51-byte field; decoded as D310.
class TrackHeaderD312 : public TrackHeaderD310 {
  public:
    std::span<uint8_t> Encode() override;
};

// The codecs for the record types the model uses (4302, 4301, else D300; 4312, else D310).
std::unique_ptr<TrackPointCodec> MakeTrackPointCodec(int32_t pointType);
std::unique_ptr<TrackHeaderD310> MakeTrackHeaderCodec(int32_t headerType);
