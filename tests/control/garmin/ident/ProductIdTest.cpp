/*
 * Identifies a simulated receiver attached as COM1 and checks three things: the values the call
 * returns, the state it leaves in the control object, and the bytes the host put on the line. A
 * test shapes the receiver with SetProduct or InjectFault, then calls ReadProductID, mostly
 * through the fixture's Identify. The fixture's control object lives for a whole test, so a second
 * identification starts from the fields the first one left, and several tests plant stale values
 * to prove that they are replaced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CommonLib/ByteOrder.h"
#include "control/store/ZubData.h"
#include "platform/LastError.h"
#include "platform/SerialPort.h"
#include "tests/support/GarminSim.h"
#include "tests/support/SimTestSupport.h"

namespace {

using namespace std::chrono_literals;
using sim::Fault;
using sim::Protocol;

struct Identified {
    int32_t result, productId, version;
    std::string description;
};

class ProductIdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        receiver.AttachAsComPort(1);
        zub.linkTimeouts = FastTimeouts();
    }
    // The buffer is filled with 'x' first, so a description left without its terminator would show
    // up as trailing x characters instead of passing by luck. strnlen keeps the scan inside the
    // buffer, and with size 0 the description simply stays empty.
    Identified Identify(size_t bufferSize = 64) {
        Identified out{};
        std::vector<char> buffer(bufferSize, 'x');
        out.result = zub.ReadProductID(PortSettings{}, out.productId, out.version, buffer);
        if (bufferSize)
            out.description = std::string(buffer.data(), strnlen(buffer.data(), bufferSize));
        return out;
    }
    // The default id 999 works as a marker: finding 999 in zub.productId afterwards means the
    // announced id was stored, finding 0 means capability mode was entered. The fields not set
    // here keep the defaults of ProductInfo.
    sim::ProductInfo Product(std::vector<Protocol> protocols, int16_t id = 999) {
        sim::ProductInfo p;
        p.productId = id;
        p.protocols = std::move(protocols);
        return p;
    }

    // Declared before zub, so it is destroyed after the object that talks to it.
    sim::GarminSimulator receiver;
    ZubData zub{nullptr};
};

}  // namespace

TEST_F(ProductIdTest, ReadsProductDataAndProtocolArray) {
    sim::ProductInfo product;  // an eTrex announcing D108 waypoints, D202 routes, D310/D301
    product.softwareVersion = -2;
    receiver.SetProduct(product);
    // A stale error is planted, so the check for 0 below proves that success clears it.
    zub.lastError = 77;
    Identified got = Identify();
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.productId, 130);
    EXPECT_EQ(got.version, -2);  // sign-extended
    EXPECT_EQ(got.description, "eTrex Software Version 3.25");
    EXPECT_EQ(zub.lastError, 0);
    EXPECT_EQ(zub.softwareVersion, -2);
    // Record types are held as the D number plus 4000, so D108 becomes 4108 and D202 becomes 4202.
    EXPECT_EQ(zub.capWaypointType, 4108);
    EXPECT_EQ(zub.capRouteHeaderType, 4202);
    EXPECT_EQ(zub.trackPointType, 4301);
    EXPECT_EQ(zub.trackHeaderType, 4310);
    EXPECT_EQ(zub.productId, 0);  // capability mode
    // The exchange on the line: request, ACK of the product data, ACK of the array.
    ASSERT_TRUE(receiver.WaitForHostFrames(3, 1s));
    auto frames = receiver.HostFrames();
    ASSERT_EQ(frames.size(), 3u);
    // The byte before the closing 0x10 0x03 brings id, size and data to zero modulo 256. In the
    // first ACK 0x06 + 0x02 + 0xFF + 0x00 is 0x107, and adding 0xF9 gives 0x200.
    EXPECT_EQ(frames[0], (sim::Frame{0x10, 0xFE, 0x00, 0x02, 0x10, 0x03}));
    EXPECT_EQ(frames[1], (sim::Frame{0x10, 0x06, 0x02, 0xFF, 0x00, 0xF9, 0x10, 0x03}));
    EXPECT_EQ(frames[2], (sim::Frame{0x10, 0x06, 0x02, 0xFD, 0x00, 0xFB, 0x10, 0x03}));
}

TEST_F(ProductIdTest, ProtocolArraysSetTheRecordTypes) {
    struct Case {
        const char* what;
        std::vector<Protocol> protocols;
        // A waypoint or route type of -1 means that none was announced, while track points and
        // track headers fall back to 4300 and 4310.
        int32_t waypoint, route, point, header, productId;
    };
    // Eighteen fillers push D109 and D202 to places 19 and 20. A scan that stopped one entry early
    // would miss the route type and leave 999 in productId.
    std::vector<Protocol> twenty(18, Protocol{'A', 500});
    twenty.push_back({'D', 109});
    twenty.push_back({'D', 202});  // entry 20
    // Capability mode needs a supported waypoint type and a route type together. D109 with D202
    // gives 0; D110 with D202 is still recorded as 4110 and 4202 but keeps 999, and so does D103
    // alone.
    const Case cases[] = {
        {"capability mode",
         {{'A', 100}, {'D', 109}, {'A', 200}, {'D', 202}},
         4109,
         4202,
         4300,
         4310,
         0},
        {"D110 is not supported",
         {{'A', 100}, {'D', 110}, {'A', 200}, {'D', 202}},
         4110,
         4202,
         4300,
         4310,
         999},
        {"later entry wins",
         {{'A', 300}, {'D', 300}, {'A', 301}, {'D', 310}, {'D', 301}},
         -1,
         -1,
         4301,
         4310,
         999},
        {"D312 header, D302 points", {{'D', 312}, {'D', 302}}, -1, -1, 4302, 4312, 999},
        {"route link and others ignored",
         {{'D', 210}, {'D', 299}, {'D', 320}, {'D', 99}, {'L', 101}, {'D', 0xFF9C}},
         -1,
         -1,
         4300,
         4310,
         999},
        {"all 20 entries examined", twenty, 4109, 4202, 4300, 4310, 0},
        {"waypoints only", {{'D', 103}}, 4103, -1, 4300, 4310, 999},
    };
    // The same zub serves all rows without a reset between them. The third row expects -1 for both
    // types right after the second has set 4110 and 4202, so each identification has to clear them
    // itself.
    for (const Case& c : cases) {
        receiver.SetProduct(Product(c.protocols));
        ASSERT_EQ(Identify().result, 1) << c.what;
        EXPECT_EQ(zub.capWaypointType, c.waypoint) << c.what;
        EXPECT_EQ(zub.capRouteHeaderType, c.route) << c.what;
        EXPECT_EQ(zub.trackPointType, c.point) << c.what;
        EXPECT_EQ(zub.trackHeaderType, c.header) << c.what;
        EXPECT_EQ(zub.productId, c.productId) << c.what;
    }
}

TEST_F(ProductIdTest, EmapAnnouncingD109ChangesItsModelForThisObjectOnly) {
    // Fifth entry D109, route type D201 so that capability mode stays off.
    receiver.SetProduct(Product(
        {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 109}, {'A', 200}, {'D', 201}}, 111));
    ASSERT_EQ(Identify().result, 1);
    EXPECT_EQ(zub.productId, 0);  // D109 and D201 are both supported
    ASSERT_TRUE(zub.SetProductID(111));
    // Model 111 normally uses 4108, as the second object shows. The 4109 is remembered in the
    // object that did the identification, not in data shared between objects.
    EXPECT_EQ(zub.GetWaypointType(), 4109);
    ZubData other(nullptr);
    ASSERT_TRUE(other.SetProductID(111));
    EXPECT_EQ(other.GetWaypointType(), 4108);

    // Without capability mode (D110 routes unknown) the rule still holds.
    ZubData second(nullptr);
    second.linkTimeouts = FastTimeouts();
    receiver.SetProduct(
        Product({{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 109}, {'D', 210}}, 111));
    int32_t id, version;
    char text[64];
    ASSERT_EQ(second.ReadProductID(PortSettings{}, id, version, text), 1);
    // D210 does not count as a route header type, so capability mode stays off and the announced
    // 111 itself is stored.
    EXPECT_EQ(second.productId, 111);
    EXPECT_EQ(second.GetWaypointType(), 4109);
}

TEST_F(ProductIdTest, ReceiverWithoutProtocolArraySucceedsAfterOneTimeOut) {
    sim::ProductInfo product = Product({}, 87);
    product.sendProtocolArray = false;
    receiver.SetProduct(product);
    // Types from an imagined earlier receiver: they must be reset even when no protocol array
    // arrives to replace them.
    zub.capWaypointType = 4109;
    zub.trackPointType = 4302;
    auto start = std::chrono::steady_clock::now();
    Identified got = Identify();
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(zub.lastError, 0);
    EXPECT_EQ(zub.productId, 87);
    EXPECT_EQ(zub.capWaypointType, -1);
    EXPECT_EQ(zub.trackPointType, 4300);
    // The lower bound shows that the call did wait for an array, the upper bound that it gave up
    // well before its overall deadline.
    EXPECT_GE(elapsed, FastTimeouts().byteTimeout);
    EXPECT_LT(elapsed, FastTimeouts().callDeadline);
}

TEST_F(ProductIdTest, DescriptionIsCutToItsBufferAndToThePacket) {
    sim::ProductInfo product = Product({}, 130);
    product.description = std::string(100, 'D');
    receiver.SetProduct(product);
    // The 64-byte buffer keeps one byte for the NUL, which leaves 63 of the 100 characters. With
    // one byte only the NUL fits.
    EXPECT_EQ(Identify().description, std::string(63, 'D'));
    EXPECT_EQ(Identify(1).description, "");
    EXPECT_EQ(Identify(0).result, 1);  // no buffer at all

    // A description without its NUL ends with the packet.
    sim::ProductInfo unterminated = Product({}, 130);
    // The regular product packet is given an empty description, so "ABC" can only have come from
    // the hand-made packet sent ahead of it.
    unterminated.description.clear();
    std::vector<uint8_t> data;
    le::Writer w(data);
    w.I16(130);
    w.I16(100);
    w.Bytes("ABC", 3);
    unterminated.sentBefore.push_back(MakeFrame(Pid_Product_Data, data));
    receiver.SetProduct(unterminated);
    EXPECT_EQ(Identify().description, "ABC");
}

TEST_F(ProductIdTest, OnlyAPacket255WithItsNumbersIsProductData) {
    sim::ProductInfo product = Product({}, 130);
    // Two bytes cannot hold both the product id and the version, so this packet 255 is passed
    // over, as is the packet with another id, and reading goes on to the real product data.
    product.sentBefore = {MakeFrame(Pid_Product_Data, std::vector<uint8_t>{0x57, 0x00}),
                          MakeWordFrame(0x80, 77)};
    receiver.SetProduct(product);
    Identified got = Identify();
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.productId, 130);
}

TEST_F(ProductIdTest, LineFaultsAreRecoveredFrom) {
    for (Fault fault : {Fault::BadChecksum, Fault::DropByte, Fault::Oversized, Fault::Silence}) {
        receiver.SetProduct(sim::ProductInfo{});
        receiver.InjectFault(fault);
        Identified got = Identify();
        if (fault == Fault::Silence) {
            // The request went unheard: no product data, an error that is not "access denied".
            EXPECT_EQ(got.result, 0);
            // Failure writes the outputs instead of leaving them alone: Identify started the id at
            // 0 and the buffer with x characters.
            EXPECT_EQ(got.productId, -1);
            EXPECT_EQ(got.description, "");
            EXPECT_EQ(zub.lastError, static_cast<int32_t>(lasterror::kSemTimeout));
            continue;
        }
        EXPECT_EQ(got.result, 1) << static_cast<int>(fault);
        EXPECT_EQ(got.productId, 130) << static_cast<int>(fault);
        EXPECT_EQ(zub.capWaypointType, 4108) << static_cast<int>(fault);
    }
}

TEST_F(ProductIdTest, FailuresLeaveTheModelAsItWas) {
    zub.productId = 119;
    receiver.InjectFault(Fault::Silence, 100);
    Identified got = Identify();
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(zub.productId, 119);

    // Holding COM1 open makes the control's own open fail, which is reported as error 5.
    serial::SerialPort holder;
    ASSERT_TRUE(holder.Open("COM1:"));
    got = Identify();
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(zub.lastError, 5);  // shown as "Can't open port"
    holder.Close();

    PortSettings beyond;
    // The fixture attaches COM1 only, so this open fails for a different reason and gives a
    // different error than the busy port above.
    beyond.commPort = 10;
    int32_t id, version;
    char text[64];
    EXPECT_EQ(zub.ReadProductID(beyond, id, version, text), 0);
    EXPECT_EQ(zub.lastError, static_cast<int32_t>(lasterror::kFileNotFound));
}

TEST_F(ProductIdTest, HangUpEndsIdentification) {
    receiver.InjectFault(Fault::HangUp);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Identify().result, 0);
    // A hang-up has to end the call at once rather than be waited out like silence.
    EXPECT_LT(std::chrono::steady_clock::now() - start, FastTimeouts().callDeadline);
    EXPECT_NE(zub.lastError, 0);
}
