#include "app/settings/VXTOption.h"

VXTOption* pOption = nullptr;

// Defaults only, until the registry store is in place.
VXTOption::VXTOption() = default;
VXTOption::~VXTOption() = default;

int32_t VXTOption::SetCommPort(int32_t port) {
    if (port >= 0 && port <= 8) CommPort = port;
    return port;
}
