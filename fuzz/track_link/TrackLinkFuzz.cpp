// Input: one byte choosing the model and record formats, then line bytes. The bytes go through
// the frame decoder; every frame it delivers must be whole and sound, and the frames go on, as
// the receiver's answer, into a track download and an upload of what it stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "control/garmin/TrackTransfer.h"
#include "control/link/GarminPacket.h"
#include "control/store/ZubData.h"
#include "tests/support/ScriptedLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    ScriptedLink link;
    FrameDecoder decoder;
    for (size_t i = 1; i < size; ++i) {
        if (decoder.Feed(data[i]) != FrameDecoder::Status::Frame) continue;
        std::span<const uint8_t> frame(decoder.frame().data(), decoder.length());
        if (frame.size() > kPacketSlotSize || FrameLength(frame) != frame.size() ||
            frame[frame.size() - 3] != CalcPacketChecksum(frame)) {
            std::abort();  // a broken frame delivered as good
        }
        link.QueueFrame(frame);
    }
    RecordingEvents events;
    ZubData zub(&events);
    zub.SetProductID((choice & 1) ? 130 : 119);  // with and without track headers
    zub.trackPointType = 4300 + (choice >> 1) % 3;
    zub.trackHeaderType = (choice & 8) ? 4312 : 4310;
    ReceiveTracks(zub, link);
    SendTracks(zub, link);
    return 0;
}
