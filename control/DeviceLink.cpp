/*
 * Every port number gets a null link, so callers must test the result.
 */
#include "control/DeviceLink.h"

std::unique_ptr<DeviceLink> CreateDeviceLink(int32_t port, const LinkOptions& options) {
    (void)options;
    if (port < 1) return nullptr;  // USB
    return nullptr;                // serial
}
