#include <array>
#include <thread>

#include "CommonLib/ByteOrder.h"
#include "control/garmin/TransferFrame.h"
#include "control/store/ZubData.h"

namespace {

constexpr size_t kRateCapacity = 12;
constexpr int32_t kStandardRates[] = {115200, 57600, 38400, 28800, 19200, 14400, 9600};

// Within 0.96 to 1.04 times the rate, both bounds excluded.
bool Near(int64_t received, int32_t rate) {
    return received > rate * 0.96 && received < rate * 1.04;
}

// A reported 57000 falls between 55296 and 59904 and becomes 57600. The windows of the listed
// rates do not overlap, so their order does not matter; 0 means no match.
int32_t SnapRate(int32_t received) {
    for (int32_t rate : kStandardRates)
        if (Near(received, rate)) return rate;
    return 0;
}

}  // namespace

void ZubData::SendAbortTransfer(DeviceLink& link) {
    PacketSlot reply{};
    std::vector<uint8_t> abort = MakeCommandFrame(Cmnd_Abort_Transfer);
    link.WritePacketAcked(abort, reply);
}

int32_t ZubData::QuerySupportedSpeeds(const PortSettings& port, std::span<int32_t> rates) {
    std::fill(rates.begin(), rates.end(), 0);
    TransferFrame frame(*this, port, false);
    if (!frame.IsOpen()) return 0;
    DeviceLink& link = frame.Link();
    PacketSlot slot{};
    std::vector<uint8_t> query = MakeCommandFrame(Cmnd_Speed_Query);
    if (!link.WritePacketAcked(query, slot) || !link.ReadPacketAcked(slot)) return 0;
    // The answer's id is not looked at; its data is a row of u32 rates.
    std::span<const uint8_t> data = FrameData(slot);
    // Whole rates only, and no more than the caller has room for: 10 data bytes give 2 rates, 60
    // give 12 with NegotiateSpeed's array.
    size_t count = std::min(data.size() / 4, rates.size());
    le::Reader r(data);
    for (size_t i = 0; i < count; ++i) rates[i] = SnapRate(r.I32());
    return frame.Keep(static_cast<int32_t>(count));
}

bool ZubData::RequestSpeed(const PortSettings& port, int32_t rate) {
    TransferFrame frame(*this, port, false);
    if (!frame.IsOpen()) return false;
    DeviceLink& link = frame.Link();
    PacketSlot slot{};
    std::vector<uint8_t> data;
    le::Writer(data).U32(static_cast<uint32_t>(rate));
    std::vector<uint8_t> request = MakeFrame(Pid_Speed_Request, data);
    if (!link.WritePacketAcked(request, slot) || !link.ReadPacketAcked(slot)) return false;
    le::Reader r(FrameData(slot));
    int32_t accepted = r.I32();
    // The answer must have the accept id and a full 4-byte rate, but that rate need only be near
    // the requested one.
    return frame.Keep(FrameId(slot) == Pid_Speed_Accept && r.ok() && Near(accepted, rate));
}

bool ZubData::ConfirmSpeed(const PortSettings& port) {
    TransferFrame frame(*this, port, false);
    if (!frame.IsOpen()) return false;
    DeviceLink& link = frame.Link();
    PacketSlot slot{};
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> check = MakeCommandFrame(Cmnd_Speed_Check);
        if (!link.WritePacketAcked(check, slot)) return false;
    }
    return frame.Keep(true);
}

bool ZubData::SendSpeedReset(const PortSettings& port, bool receiverSilent) {
    // After a cancelled transfer the reset watches the abort, so that Cancel does not wait out
    // its ACK; a receiver that has stopped answering gets one try.
    LinkTimeouts timeouts = linkTimeouts;
    if (receiverSilent) timeouts.attempts = 1;
    TransferFrame frame(*this, port, true, timeouts);
    if (!frame.IsOpen()) return false;
    DeviceLink& link = frame.Link();
    PacketSlot slot{};
    std::vector<uint8_t> reset = MakeWordFrame(Pid_Speed_Reset, 12);
    return frame.Keep(link.WritePacketAcked(reset, slot));
}

int32_t ZubData::NegotiateSpeed(const PortSettings& port) {
    if (limitSpeed <= kBaseBaudRate || capWaypointType == -1 || capRouteHeaderType == -1 ||
        CanChangeSpeed() == 0) {
        return kBaseBaudRate;
    }
    std::array<int32_t, kRateCapacity> rates{};
    int32_t count = QuerySupportedSpeeds(port, rates);
    if (count <= 0 || abortFlag.IsSet()) return port.baudRate;
    // The highest listed rate the limit allows; a rate the receiver did not list is never
    // asked for.
    int32_t pick = 0;
    for (int32_t i = 0; i < count; ++i)
        if (rates[i] <= limitSpeed && rates[i] > pick) pick = rates[i];
    if (pick <= kBaseBaudRate) return port.baudRate;
    if (!RequestSpeed(port, pick)) return port.baudRate;
    // The receiver changes its rate only after it has answered.
    std::this_thread::sleep_for(speedSwitchDelay);
    PortSettings raised = port;
    raised.baudRate = pick;
    if (!ConfirmSpeed(raised)) {
        // It may have switched and missed the checks: tell it at its new rate to go back.
        SendSpeedReset(raised);
        return port.baudRate;
    }
    if (control) control->ChangeTransferSpeed(pick);
    return pick;
}

void ZubData::ResetSpeed(const PortSettings& port, bool receiverSilent) {
    SendSpeedReset(port, receiverSilent);
    if (control) control->ChangeTransferSpeed(kBaseBaudRate);
}
