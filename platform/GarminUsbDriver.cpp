/*
 * Drives a Garmin USB receiver through libusb and reports failures the Win32 way, as a false or
 * empty result with a code in lasterror. Open creates a context, lets FindReceiver pick a device
 * and fill iface_, then opens, configures and claims it; the reads and the write use the endpoints
 * noted there. Close undoes whatever part of that was reached, so failed opens and the destructor
 * share it. The transfer calls and PacketSize need an open handle and otherwise set
 * kInvalidHandle.
 */
#include "platform/GarminUsbDriver.h"

#include <libusb.h>

#include <algorithm>

#include "platform/LastError.h"

namespace garminusb {

namespace {

// Codes without a case of their own, such as LIBUSB_ERROR_PIPE, end up as kGenFailure.
uint32_t ErrorCode(int rc) {
    switch (rc) {
        case LIBUSB_ERROR_ACCESS:
        case LIBUSB_ERROR_BUSY:  // held by another program: Win32 answers access denied
            return lasterror::kAccessDenied;
        case LIBUSB_ERROR_NO_DEVICE:
            return lasterror::kDeviceNotConnected;
        case LIBUSB_ERROR_NOT_FOUND:
            return lasterror::kFileNotFound;
        case LIBUSB_ERROR_TIMEOUT:
            return lasterror::kSemTimeout;
        default:
            return lasterror::kGenFailure;
    }
}

// libusb takes 0 as "wait for ever"; every call here waits at least 1 ms and at most the limit.
unsigned int TimeoutMs(std::chrono::milliseconds timeout) {
    // A timeout of 0 or less becomes 1, and an hour, 3600000 ms, becomes 600000; clamping before
    // the cast also keeps a negative count from turning into a huge unsigned one.
    auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, 600000);
    return static_cast<unsigned int>(ms);
}

// What Open and the transfers need to know about the chosen interface. An endpoint address of 0
// means not found, which works because endpoint 0 is the control endpoint and is not listed in
// interface descriptors.
struct ReceiverInterface {
    int configuration = 0;
    int number = -1;
    uint8_t interruptIn = 0;
    uint8_t bulkIn = 0;
    uint8_t bulkOut = 0;
    uint16_t bulkOutPacketSize = 0;
};

// The receiver's vendor-specific interface with its three endpoints, or nothing.
std::optional<ReceiverInterface> FindInterface(const libusb_config_descriptor& config) {
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& iface = config.interface[i];
        if (iface.num_altsetting < 1) continue;
        // Only the first alternate setting is looked at, and Open selects no other.
        const libusb_interface_descriptor& alt = iface.altsetting[0];
        if (alt.bInterfaceClass != LIBUSB_CLASS_VENDOR_SPEC) continue;
        ReceiverInterface found;
        found.configuration = config.bConfigurationValue;
        found.number = alt.bInterfaceNumber;
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& ep = alt.endpoint[e];
            // Bit 7 of the address gives the direction: 0x82 is an in endpoint, 0x02 an out
            // endpoint.
            bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            switch (ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) {
                case LIBUSB_TRANSFER_TYPE_INTERRUPT:
                    if (in) found.interruptIn = ep.bEndpointAddress;
                    break;
                case LIBUSB_TRANSFER_TYPE_BULK:
                    if (in) {
                        found.bulkIn = ep.bEndpointAddress;
                    } else {
                        found.bulkOut = ep.bEndpointAddress;
                        // The low 11 bits hold the packet size and the bits above them carry other
                        // information, so 0x0200 gives 512 and 0x1200 would too.
                        found.bulkOutPacketSize = ep.wMaxPacketSize & 0x7FF;
                    }
                    break;
                default:
                    break;
            }
        }
        // An interface that lacks one of the three is passed over, and the search goes on with a
        // fresh record.
        if (found.interruptIn && found.bulkIn && found.bulkOut) return found;
    }
    return std::nullopt;
}

class LibusbDriver final : public Driver {
  public:
    ~LibusbDriver() override { Close(); }

    bool Open() override {
        if (handle_) {
            lasterror::Set(lasterror::kAccessDenied);
            return false;
        }
        int rc = libusb_init(&context_);
        if (rc != 0) {
            context_ = nullptr;
            lasterror::Set(ErrorCode(rc));
            return false;
        }
        libusb_device* device = FindReceiver();
        if (!device) {
            lasterror::Set(lasterror::kNoMoreItems);
            Close();
            return false;
        }
        rc = libusb_open(device, &handle_);
        // The reference from FindReceiver is dropped whether or not the open succeeded, as an open
        // handle keeps its own reference to the device.
        libusb_unref_device(device);
        if (rc != 0) {
            handle_ = nullptr;
            return Fail(rc);
        }
        // The kernel's garmin_gps serial driver binds the receiver's interface; it is detached
        // while the link holds the interface and given back on release.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
        int current = 0;
        // The configuration is set only when it differs, since setting even the current one makes
        // the device reset its state. It has to come before the claim, as libusb refuses the
        // change while an interface is claimed.
        if (libusb_get_configuration(handle_, &current) == 0 && current != iface_.configuration) {
            rc = libusb_set_configuration(handle_, iface_.configuration);
            if (rc != 0) return Fail(rc);
        }
        rc = libusb_claim_interface(handle_, iface_.number);
        if (rc != 0) return Fail(rc);
        claimed_ = true;
        return true;
    }

    // Undoes Open in reverse: interface, handle, context. The members are cleared, so a second
    // call does nothing and returns false, as does a call after an Open that got no handle.
    bool Close() override {
        bool wasOpen = handle_ != nullptr;
        if (handle_) {
            if (claimed_) libusb_release_interface(handle_, iface_.number);
            libusb_close(handle_);
        }
        if (context_) libusb_exit(context_);
        handle_ = nullptr;
        context_ = nullptr;
        claimed_ = false;
        return wasOpen;
    }

    std::optional<uint32_t> PacketSize() override {
        if (!handle_) return NotOpen<uint32_t>();
        return iface_.bulkOutPacketSize;
    }

    std::optional<size_t> InterruptRead(std::span<uint8_t> piece,
                                        std::chrono::milliseconds timeout) override {
        if (!handle_) return NotOpen<size_t>();
        int length = static_cast<int>(std::min(piece.size(), kInterruptPieceSize));
        int got = 0;
        int rc = libusb_interrupt_transfer(handle_, iface_.interruptIn, piece.data(), length, &got,
                                           TimeoutMs(timeout));
        return Transferred(rc, got);
    }

    std::optional<size_t> BulkRead(std::span<uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override {
        if (!handle_) return NotOpen<size_t>();
        int length = static_cast<int>(std::min(buffer.size(), kBulkReadSize));
        int got = 0;
        int rc = libusb_bulk_transfer(handle_, iface_.bulkIn, buffer.data(), length, &got,
                                      TimeoutMs(timeout));
        return Transferred(rc, got);
    }

    std::optional<size_t> BulkWrite(std::span<const uint8_t> data,
                                    std::chrono::milliseconds timeout) override {
        if (!handle_) return NotOpen<size_t>();
        int sent = 0;
        // libusb takes a mutable pointer for both directions; an out transfer only reads it.
        int rc = libusb_bulk_transfer(handle_, iface_.bulkOut, const_cast<uint8_t*>(data.data()),
                                      static_cast<int>(data.size()), &sent, TimeoutMs(timeout));
        return Transferred(rc, sent);
    }

  private:
    // The first device of Garmin's vendor id with the receiver's interface, referenced.
    libusb_device* FindReceiver() {
        libusb_device** list = nullptr;
        ssize_t count = libusb_get_device_list(context_, &list);
        libusb_device* chosen = nullptr;
        for (ssize_t i = 0; i < count && !chosen; ++i) {
            libusb_device_descriptor desc{};
            if (libusb_get_device_descriptor(list[i], &desc) != 0) continue;
            if (desc.idVendor != kGarminVendorId) continue;
            libusb_config_descriptor* config = nullptr;
            // An unconfigured device has no active configuration, so its first one is read
            // instead; Open then finds the difference and sets it.
            if (libusb_get_active_config_descriptor(list[i], &config) != 0 &&
                libusb_get_config_descriptor(list[i], 0, &config) != 0)
                continue;
            if (auto found = FindInterface(*config)) {
                iface_ = *found;
                chosen = libusb_ref_device(list[i]);
            }
            libusb_free_config_descriptor(config);
        }
        // Frees the list and its reference to each device; the chosen one survives through the
        // extra reference taken above. If listing failed, count is negative, the loop did not run
        // and the result is null.
        if (list) libusb_free_device_list(list, 1);
        return chosen;
    }

    // Takes the failures of Open once a device was found; Close then leaves the driver ready for
    // another Open.
    bool Fail(int rc) {
        lasterror::Set(ErrorCode(rc));
        Close();
        return false;
    }

    template <typename T>
    static std::optional<T> NotOpen() {
        lasterror::Set(lasterror::kInvalidHandle);
        return std::nullopt;
    }

    // A transfer that timed out or failed part-way counts as failed, whatever it moved.
    static std::optional<size_t> Transferred(int rc, int count) {
        if (rc != 0) {
            lasterror::Set(ErrorCode(rc));
            return std::nullopt;
        }
        return static_cast<size_t>(count);
    }

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    bool claimed_ = false;
    ReceiverInterface iface_;
};

}  // namespace

std::unique_ptr<Driver> CreateLibusbDriver() {
    return std::make_unique<LibusbDriver>();
}

}  // namespace garminusb
