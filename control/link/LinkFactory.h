// Chooses the link for a port number. Kept apart from the links so that none of them depends on
// the others.
#pragma once

#include <memory>

#include "control/link/DeviceLink.h"

// The link for a port number, closed: below 1 the USB link, otherwise the serial port COMn.
std::unique_ptr<DeviceLink> CreateDeviceLink(int32_t port, const LinkOptions& options);
