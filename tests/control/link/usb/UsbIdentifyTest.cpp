// Product identification through the data object on port 0, over a simulated USB receiver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "CommonLib/ByteOrder.h"
#include "SimUsbReceiver.h"
#include "control/store/ZubData.h"

namespace {

using namespace std::chrono_literals;

// The product data is two 16-bit numbers and a text with its terminating zero, hence the + 1. "GPS
// III Plus" gives 4 + 13 = 17 data bytes.
Bytes ProductData(int16_t id, int16_t version, const char* text) {
    Bytes data;
    le::Writer w(data);
    w.I16(id);
    w.I16(version);
    w.Bytes(text, std::strlen(text) + 1);
    return MakeFrame(Pid_Product_Data, data);
}

// Three bytes per entry, a tag letter and a little-endian number: D109 becomes 0x44 0x6D 0x00.
// Order matters to the reader, as data types belong to the A entry before them.
Bytes ProtocolArray(std::initializer_list<std::pair<char, uint16_t>> entries) {
    Bytes data;
    le::Writer w(data);
    for (auto [tag, number] : entries) {
        w.U8(static_cast<uint8_t>(tag));
        w.U16(number);
    }
    return MakeFrame(Pid_Protocol_Array, data);
}

// The members are declared in order of use: the receiver hooks into the device and the data
// object's driver refers to it, so the device is built first and destroyed last.
class UsbIdentify : public ::testing::Test {
  protected:
    UsbIdentify() {
        // Short waits, because the failure case without an answer runs until they expire.
        zub.linkTimeouts.byteTimeout = 5ms;
        zub.linkTimeouts.callDeadline = 100ms;
        zub.usbDriver = [this] { return device.MakeDriver(); };
    }
    int32_t Identify() {
        PortSettings usb;
        usb.commPort = 0;
        // Filled with x, so an empty or terminated text must have been written by the call.
        description.assign(64, 'x');
        return zub.ReadProductID(usb, productId, version, description);
    }

    SimUsbDevice device;
    SimUsbReceiver receiver{device};
    ZubData zub{nullptr};
    int32_t productId = 0, version = 0;
    std::vector<char> description;
};

// The list has 12 entries, 36 data bytes, and arrives in the same burst as the product data. The
// types recorded are 4000 plus the D number: D109 gives 4109, D202 gives 4202, D312 and D302 give
// 4312 and 4302. The id goes to the caller as 999, while the data object keeps 0 to mark that it
// works from the capability list.
TEST_F(UsbIdentify, ProductDataAndCapabilitiesFromOneBurst) {
    receiver.AnswerProductRequest(
        {ProductData(999, 310, "GPSMAP 60CSx Software Version 3.10"), ProtocolArray({{'P', 0},
                                                                                     {'L', 1},
                                                                                     {'A', 10},
                                                                                     {'A', 100},
                                                                                     {'D', 109},
                                                                                     {'A', 201},
                                                                                     {'D', 202},
                                                                                     {'D', 109},
                                                                                     {'D', 210},
                                                                                     {'A', 301},
                                                                                     {'D', 312},
                                                                                     {'D', 302}})});
    EXPECT_EQ(Identify(), 1);
    EXPECT_EQ(productId, 999);
    EXPECT_EQ(version, 310);
    EXPECT_STREQ(description.data(), "GPSMAP 60CSx Software Version 3.10");
    EXPECT_EQ(zub.productId, 0) << "capability mode";
    EXPECT_EQ(zub.capWaypointType, 4109);
    EXPECT_EQ(zub.capRouteHeaderType, 4202);
    EXPECT_EQ(zub.trackHeaderType, 4312);
    EXPECT_EQ(zub.trackPointType, 4302);
    EXPECT_EQ(zub.lastError, 0);
    // The session start and the request went out; the two ACKs the identification wrote did not.
    ASSERT_EQ(device.PacketsWritten().size(), 2u);
    // The session start belongs to the protocol layer, so the request is the one application
    // packet.
    ASSERT_EQ(receiver.hostFrames.size(), 1u);
    EXPECT_EQ(FrameId(receiver.hostFrames[0]), Pid_Product_Rqst);
    EXPECT_FALSE(device.open) << "the link is closed again";
}

// The receiver falls silent after the product data. That must count as success: the data object
// keeps the product id itself, 119, and -1 stands for a waypoint type that was not announced.
TEST_F(UsbIdentify, AReceiverWithoutCapabilityListIsIdentified) {
    receiver.AnswerProductRequest({ProductData(119, 250, "GPS III Plus")});
    EXPECT_EQ(Identify(), 1);
    EXPECT_EQ(zub.productId, 119);
    EXPECT_EQ(zub.capWaypointType, -1);
}

// The first two cases fail in the driver's Open. The third opens normally and then waits for an
// answer that does not come, which ends in the time-out code 121. In all three the outputs are
// reset, to -1 and an empty text.
TEST_F(UsbIdentify, FailuresReportTheirError) {
    struct Case {
        const char* what;
        uint32_t openError;
        bool answers;
        int32_t lastError;
    };
    for (Case c : {Case{"the user may not open the receiver", 5, true, 5},
                   Case{"no receiver on the bus", 259, true, 259},
                   Case{"a receiver that never answers", 0, false, 121}}) {
        SCOPED_TRACE(c.what);
        // The device is shared by the cases, so this is set each time; the last case needs it back
        // at 0.
        device.openError = c.openError;
        receiver.AnswerProductRequest(c.answers ? std::vector<Bytes>{ProductData(130, 1, "x")}
                                                : std::vector<Bytes>{});
        EXPECT_EQ(Identify(), 0);
        EXPECT_EQ(productId, -1);
        EXPECT_STREQ(description.data(), "");
        EXPECT_EQ(zub.lastError, c.lastError);
    }
}

}  // namespace
