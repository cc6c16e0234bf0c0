// Reading a list of records from the receiver: the count packet that announces it, then the
// records up to the completion packet. The downloads differ in how they read the count and in
// what an abort during a wait does; each states its rules where it calls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "control/link/GarminPacket.h"

class DeviceLink;
class ZubData;

enum class CountRule {
    Unsigned16,           // FF FF announces 65535 records
    NonNegativeSigned16,  // FF FF is -1, which refuses the list
};

// What an abort does that ends a wait for a packet.
enum class AbortInWait {
    TellsReceiver,  // Cmnd_Abort_Transfer goes out
    EndsQuietly,    // the command goes out only when an abort is seen after a packet arrived
};

// The count packet (taken whatever its id) into `slot` and its number read by `rule`; nothing
// when no packet arrived or the rule refuses the number.
std::optional<int32_t> ReadRecordCount(DeviceLink& link, PacketSlot& slot, CountRule rule);

// Reads the `count` announced records and the completion packet after them into `packets`,
// firing Receiving(i, count) for every tenth packet i. The list also ends, complete, when one
// packet more than announced has arrived without the completion. False when the receiver falls
// silent or completes early, when memory runs out, and after an abort (which has sent
// Cmnd_Abort_Transfer).
bool ReadAnnouncedRecords(ZubData& zub, DeviceLink& link, int32_t count, AbortInWait abortInWait,
                          std::vector<PacketSlot>& packets);
