#include "control/link/LinkFactory.h"
#include "control/store/ZubData.h"

std::unique_ptr<DeviceLink> ZubData::CreateLink(int32_t port, bool watchAbort,
                                                const LinkTimeouts& timeouts) const {
    LinkOptions options;
    options.timeouts = timeouts;
    options.usbDriver = usbDriver;
    if (watchAbort) options.abortFlag = &abortFlag;
    return CreateDeviceLink(port, options);
}
