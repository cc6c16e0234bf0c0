/*
 * Picks only the link type; the port itself goes to Open later.
 */
#include "control/link/LinkFactory.h"

#include "control/link/SerialDeviceLink.h"
#include "control/link/UsbDeviceLink.h"

std::unique_ptr<DeviceLink> CreateDeviceLink(int32_t port, const LinkOptions& options) {
    if (port < 1) return std::make_unique<UsbDeviceLink>(options);
    // Port 12 also lands here; Open refuses it.
    return std::make_unique<SerialDeviceLink>(options);
}
