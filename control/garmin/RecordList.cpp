#include "control/garmin/RecordList.h"

#include <algorithm>
#include <new>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/Progress.h"
#include "control/link/DeviceLink.h"
#include "control/store/ZubData.h"

namespace {

// Slots reserved up front; more are added as packets arrive, whatever count was announced.
constexpr size_t kInitialSlots = 4096;

}  // namespace

std::optional<int32_t> ReadRecordCount(DeviceLink& link, PacketSlot& slot, CountRule rule) {
    if (!link.ReadPacketAcked(slot)) return std::nullopt;
    le::Reader r(FrameData(slot));
    if (rule == CountRule::Unsigned16) return r.U16();
    const int32_t count = r.I16();
    if (count < 0) return std::nullopt;
    return count;
}

bool ReadAnnouncedRecords(ZubData& zub, DeviceLink& link, int32_t count, AbortInWait abortInWait,
                          std::vector<PacketSlot>& packets) {
    try {
        packets.reserve(std::min<size_t>(static_cast<size_t>(count) + 1, kInitialSlots));
        for (int32_t i = 0;; ++i) {
            packets.emplace_back();
            const bool received = link.ReadPacketAcked(packets.back());
            if (!received && abortInWait == AbortInWait::EndsQuietly) return false;
            if (received && i % 10 == 0) ReportProgress(zub, i, count);
            if (zub.abortFlag.IsSet()) {
                zub.SendAbortTransfer(link);
                return false;
            }
            if (!received) return false;
            if (FrameId(packets.back()) == Pid_Xfer_Cmplt) return i >= count;
            if (i == count) return true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}
