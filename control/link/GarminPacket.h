// The one in-memory packet form (the serial wire frame without stuffing), its checksum, the
// serial line's stuffing and frame recovery, and the table of packet ids and command numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Packet ids.
constexpr uint8_t Pid_Ack_Byte = 6;
constexpr uint8_t Pid_Nak_Byte = 21;
constexpr uint8_t Pid_Command_Data = 10;
constexpr uint8_t Pid_Xfer_Cmplt = 12;
constexpr uint8_t Pid_Records = 27;
constexpr uint8_t Pid_Rte_Hdr = 29;
constexpr uint8_t Pid_Rte_Wpt_Data = 30;
constexpr uint8_t Pid_Trk_Data = 34;
constexpr uint8_t Pid_Wpt_Data = 35;
constexpr uint8_t Pid_Speed_Reset = 45;
constexpr uint8_t Pid_Speed_Request = 48;
constexpr uint8_t Pid_Speed_Accept = 49;
constexpr uint8_t Pid_Rte_Link_Data = 98;
constexpr uint8_t Pid_Trk_Hdr = 99;
constexpr uint8_t Pid_Protocol_Array = 253;
constexpr uint8_t Pid_Product_Rqst = 254;
// The product data is the first packet other than an ACK after the request, whatever its id;
// receivers send 255.
constexpr uint8_t Pid_Product_Data = 255;
// USB protocol layer (packet type 0).
constexpr uint16_t Pid_Data_Available = 2;
constexpr uint16_t Pid_Start_Session = 5;
constexpr uint16_t Pid_Session_Started = 6;

// Command numbers, the u16 of a Pid_Command_Data packet.
constexpr uint16_t Cmnd_Abort_Transfer = 0;
constexpr uint16_t Cmnd_Transfer_Rte = 4;
constexpr uint16_t Cmnd_Transfer_Trk = 6;
constexpr uint16_t Cmnd_Transfer_Wpt = 7;
constexpr uint16_t Cmnd_Speed_Query = 57;
constexpr uint16_t Cmnd_Speed_Check = 58;

constexpr uint8_t DLE = 0x10;
constexpr uint8_t ETX = 0x03;

// A frame with n data bytes is n + 6 bytes: DLE, id, n, data, checksum, DLE, ETX.
constexpr size_t kFrameOverhead = 6;
// Every buffer that receives a frame is a packet slot; a received frame fits one when its data
// size is at most kSlotMaxData. Larger frames are refused, never cut.
constexpr size_t kPacketSlotSize = 256;
constexpr size_t kSlotMaxData = kPacketSlotSize - kFrameOverhead;
using PacketSlot = std::array<uint8_t, kPacketSlotSize>;

// Negated sum of id, size and data bytes (frame bytes 1 to n + 2), modulo 256. Reads only what
// the frame span holds.
uint8_t CalcPacketChecksum(std::span<const uint8_t> frame);

inline uint8_t FrameId(std::span<const uint8_t> frame) {
    return frame.size() > 1 ? frame[1] : 0;
}
inline uint8_t FrameSize(std::span<const uint8_t> frame) {
    return frame.size() > 2 ? frame[2] : 0;
}
inline size_t FrameLength(std::span<const uint8_t> frame) {
    return FrameSize(frame) + kFrameOverhead;
}
// The data bytes, bounded by the span.
std::span<const uint8_t> FrameData(std::span<const uint8_t> frame);

// A frame with the given id and data (at most 255 bytes; more are dropped), its checksum byte
// a placeholder that WritePacket replaces.
std::vector<uint8_t> MakeFrame(uint8_t id, std::span<const uint8_t> data = {});
// A Pid_Command_Data frame with the command number.
std::vector<uint8_t> MakeCommandFrame(uint16_t command);
// A frame whose data is one u16 (Pid_Records, Pid_Xfer_Cmplt, Pid_Speed_Reset).
std::vector<uint8_t> MakeWordFrame(uint8_t id, uint16_t word);
// The ACK (or NAK) of a packet: data = the packet's id and a zero.
std::vector<uint8_t> MakeAckFrame(uint8_t ackedId, uint8_t ackId = Pid_Ack_Byte);
// Stores the real checksum into a whole frame (its length is n + 6); false for a frame whose
// size byte does not match its length.
bool SealFrame(std::span<uint8_t> frame);

// The serial line form: DLE and the id as they are, then size, data and checksum with every
// DLE doubled, then DLE ETX. The frame must be sealed.
std::vector<uint8_t> StuffFrame(std::span<const uint8_t> frame);

// Recovers frames from the serial line byte by byte. It hunts for DLE before a frame, removes
// the stuffing and checks the size, the checksum and the closing DLE ETX; a frame broken off
// by a lost byte is reported and the decoder picks up the next frame where it begins.
class FrameDecoder {
  public:
    enum class Status {
        More,     // nothing complete yet
        Frame,    // frame() holds a good frame that fits a packet slot
        Corrupt,  // a frame was broken; corruptId() is its id
    };
    enum class Fault { None, Checksum, Oversized, Framing };

    Status Feed(uint8_t byte);
    void Reset();

    const PacketSlot& frame() const { return frame_; }
    size_t length() const { return size_ + kFrameOverhead; }
    uint8_t corruptId() const { return corruptId_; }
    Fault fault() const { return fault_; }
    // True while no frame is partly read.
    bool Hunting() const { return state_ == State::Hunt; }

  private:
    enum class State { Hunt, Id, Size, Data, Check, TrailDle, TrailEtx };
    Status Broken(Fault fault);
    Status Begin(uint8_t id);

    State state_ = State::Hunt;
    bool stuffed_ = false;  // the last field byte was DLE; its double must follow
    PacketSlot frame_{};
    size_t size_ = 0;
    size_t got_ = 0;
    uint8_t sum_ = 0;
    uint8_t corruptId_ = 0;
    Fault fault_ = Fault::None;
};
