// One exchange with the receiver on a link of its own: the link is created and opened when the
// frame is made, and when the frame ends the exchange's error is kept in ZubData::lastError
// (0 after a success, else the thread's last system error) before the link is closed. Every
// transfer, every step of the speed negotiation and the product identification run in one.
#pragma once

#include <cstdint>
#include <memory>

#include "control/link/DeviceLink.h"
#include "control/store/ZubData.h"

// The rate every conversation starts at and returns to.
inline constexpr int32_t kBaseBaudRate = 9600;

class TransferFrame {
  public:
    // Opens COM`port.commPort` (USB below 1) at port.baudRate; the link of a transfer also
    // stops waiting once the abort flag is set.
    TransferFrame(ZubData& zub, const PortSettings& port, bool watchAbort)
        : TransferFrame(zub, port, watchAbort, zub.linkTimeouts) {}
    TransferFrame(ZubData& zub, const PortSettings& port, bool watchAbort,
                  const LinkTimeouts& timeouts);
    ~TransferFrame();
    TransferFrame(const TransferFrame&) = delete;
    TransferFrame& operator=(const TransferFrame&) = delete;

    bool IsOpen() const { return open_; }
    DeviceLink& Link() { return *link_; }
    // Records the exchange's outcome (non-zero for a success) and hands it back.
    template <typename Result>
    Result Keep(Result result) {
        succeeded_ = result != Result{};
        return result;
    }

  private:
    ZubData& zub_;
    std::unique_ptr<DeviceLink> link_;
    bool open_ = false;
    bool succeeded_ = false;
};
