// The control's waypoint transfers over a serial port against the simulated receiver, in each
// of the six record layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "control/store/ZubData.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimTestSupport.h"

namespace {

// The simulator must be attached under the same number that PortSettings names, or the control
// would not reach it.
constexpr int kComPort = 7;

// Pairs a simulated receiver with the layout number the control must derive from its product id.
struct Layout {
    sim::Model (*model)();
    int32_t type;
};
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.type;
}

// The two sides number the layouts differently: 100 here is paired with 4101 in the suite's list,
// while 104 and 110 below go with 4104 and 4110.
sim::Model Gps38() {
    return sim::MakeModel(41, "GPS38", 100);
}
sim::Model Gps3Plus() {
    return sim::MakeModel(119, "GPS III Plus", 104);
}
sim::Model Gpsmap60() {
    return sim::MakeModel(292, "GPSmap60Cx", 110);
}

// Values are fitted to the layout under test. Symbols for 4103 stay below 16 because its record
// has one byte for them, while the others start at 8192 and need two. Altitudes and distances are
// multiples of 10.25 and 25, which a float holds exactly, so the tests can compare them with
// EXPECT_EQ.
std::vector<sim::SimWaypoint> Sample(int32_t type, int n) {
    std::vector<sim::SimWaypoint> out;
    for (int i = 0; i < n; ++i) {
        sim::SimWaypoint w;
        w.ident = "WP" + std::to_string(i);
        w.comment = "POINT " + std::to_string(i);
        w.lat = sim::ToSemicircles(-40.0 + i * 1.234567);
        w.lon = sim::ToSemicircles(170.0 - i * 3.456789);
        w.alt = type >= 4108 ? 10.25f * i : 1.0e25f;
        w.smbl = static_cast<uint16_t>(type == 4103 ? i % 16 : 8192 + i);
        w.dspl = static_cast<uint8_t>(type == 4108 ? 0 : i % 3);
        w.dst = type == 4104 ? 25.0f * i : 0.0f;
        out.push_back(w);
    }
    return out;
}

class SerialWaypoints : public ::testing::TestWithParam<Layout> {
  protected:
    // The control is given the product id directly, and the layout it picks from that is checked
    // at once. A failed ASSERT in SetUp keeps the test body from running with the wrong layout.
    void SetUp() override {
        model = GetParam().model();
        sim.SetProduct(model.product);
        feature = std::make_shared<sim::WaypointFeature>(model.types);
        sim.AddFeature(feature);
        sim.AttachAsComPort(kComPort);
        data.linkTimeouts = FastTimeouts();
        ASSERT_TRUE(data.SetProductID(model.product.productId));
        ASSERT_EQ(data.GetWaypointType(), GetParam().type);
    }

    sim::Model model;
    sim::GarminSimulator sim;
    std::shared_ptr<sim::WaypointFeature> feature;
    // Declared before data, which is built with a pointer to it; members are destroyed in reverse
    // order, so the pointer stays valid for as long as data lives.
    RecordingEvents events;
    ZubData data{&events};
    PortSettings port{kComPort};
};

// The upload sends what the download left in data.waypoints, so the second half expects the sample
// as changed by the first: fields the layout lacks are empty or zero, and newer altitudes are half
// a metre higher.
TEST_P(SerialWaypoints, DownloadThenUploadBack) {
    const int32_t type = GetParam().type;
    const bool newer = type >= 4108;
    const auto original = Sample(type, 12);
    feature->Set(original);

    ASSERT_EQ(data.DownloadWaypoint(port), 1);
    EXPECT_EQ(data.lastError, 0);
    ASSERT_EQ(data.waypoints.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        const GpsWaypoint& got = data.waypoints[i];
        const sim::SimWaypoint& w = original[i];
        EXPECT_STREQ(got.ident, w.ident.c_str());
        // The older records carry space-padded 40-byte comments; the 4108 comment is not read.
        std::string comment = got.comment;
        // For a comment of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole text is erased.
        if (!newer) comment.erase(comment.find_last_not_of(' ') + 1);
        EXPECT_EQ(comment, type == 4108 ? "" : w.comment);
        EXPECT_NEAR(got.latitude, sim::ToDegrees(w.lat), 1e-6);
        EXPECT_NEAR(got.longitude, sim::ToDegrees(w.lon), 1e-6);
        // Waypoint 3 goes out as 30.75 in a newer layout and is stored as 31.25. The older layouts
        // give 0.0 whatever the sample held.
        EXPECT_EQ(got.altitude, newer ? w.alt + 0.5 : 0.0);  // the half metre of every download
        EXPECT_EQ(got.smbl, type == 4101 ? 0 : w.smbl);
        EXPECT_EQ(got.dspl, newer || type == 4101 ? 0 : w.dspl);
        EXPECT_EQ(got.dst, type == 4104 ? w.dst : 0.0f);
    }
    // The second number is the sample's count of 12, so changing the sample size means changing
    // this list and the one after the upload.
    EXPECT_EQ(events.receiving, (std::vector<std::pair<int32_t, int32_t>>{{10, 12}}));

    // Emptying the receiver makes sure that what is read back came from the upload, and clearing
    // the events keeps the download's entry out of the next comparison.
    feature->Set({});
    events.receiving.clear();
    ASSERT_EQ(data.UploadWaypoint(port), 1);
    ASSERT_TRUE(feature->WaitForUploads(1));
    EXPECT_EQ(feature->BadRecords(), 0);
    const auto held = feature->Get();
    ASSERT_EQ(held.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(held[i].ident, original[i].ident);
        // The 4108 comment was dropped on download, so there is none left to send.
        EXPECT_EQ(held[i].comment, type == 4108 ? "" : original[i].comment);
        // Truncation toward zero after adding half a semicircle: at most 1.5 below, 0.5 above.
        EXPECT_NEAR(held[i].lat, original[i].lat, 2);
        EXPECT_NEAR(held[i].lon, original[i].lon, 2);
        if (newer) {
            // The half metre added on download goes back with the waypoint: 10.25 returns as
            // 10.75.
            EXPECT_EQ(held[i].alt, original[i].alt + 0.5f);
        }
        EXPECT_EQ(held[i].smbl, type == 4101 ? 0 : original[i].smbl);
    }
    EXPECT_EQ(events.receiving, (std::vector<std::pair<int32_t, int32_t>>{{0, 12}, {10, 12}}));
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, SerialWaypoints,
                         ::testing::Values(Layout{Gps38, 4101}, Layout{sim::Gps12XL, 4103},
                                           Layout{Gps3Plus, 4104}, Layout{sim::ETrex, 4108},
                                           Layout{sim::Gps76, 4109}, Layout{Gpsmap60, 4110}),
                         [](const auto& info) { return std::to_string(info.param.type); });

// A broken-off download keeps the store: the receiver hangs up in the middle.
TEST(SerialWaypointFaults, HangUpKeepsTheStore) {
    sim::Model model = sim::Gps76();
    sim::GarminSimulator sim;
    sim.SetProduct(model.product);
    auto feature = std::make_shared<sim::WaypointFeature>(model.types);
    feature->Set(Sample(4109, 30));
    sim.AddFeature(feature);
    sim.AttachAsComPort(kComPort);
    RecordingEvents events;
    ZubData data(&events);
    data.linkTimeouts = FastTimeouts();
    data.SetProductID(173);
    // Gives the store something to lose; an empty store would look the same before and after the
    // failed download.
    data.AddWaypoint("KEEP", "", 1, 2, 3, 18, 0, 0);
    const size_t before = data.waypoints.size();
    // The fault has to be set before the transfer starts, since DownloadWaypoint runs to its end
    // in one call.
    sim.InjectFault(sim::Fault::Silence, 1000);  // nothing after the command
    EXPECT_EQ(data.DownloadWaypoint(PortSettings{kComPort}), 0);
    // A download that cleared the store at its start, or added records before it noticed the
    // failure, would change this count. The check also guards the index below.
    ASSERT_EQ(data.waypoints.size(), before);
    EXPECT_STREQ(data.waypoints[0].ident, "KEEP");
}

}  // namespace

namespace {

// A Japanese receiver (charset kind 2): its katakana idents come in as code page 932 and go
// back through the upload table, which knows only some of them.
TEST(SerialKatakana, IdentsBothWays) {
    sim::Model model = sim::MakeModel(105, "GPS12XLJ", 103);
    sim::GarminSimulator sim;
    sim.SetProduct(model.product);
    auto feature = std::make_shared<sim::WaypointFeature>(model.types);
    sim::SimWaypoint w;
    w.ident = "\x41\x42\x53\xA0";  // katakana MU ME, the digit 1, a byte past the table
    w.comment = "KANA";
    // Must be filled before the download, which is expected to bring exactly this one waypoint.
    feature->Set({w});
    sim.AddFeature(feature);
    sim.AttachAsComPort(kComPort);
    RecordingEvents events;
    ZubData data(&events);
    data.linkTimeouts = FastTimeouts();
    ASSERT_TRUE(data.SetProductID(105));
    ASSERT_EQ(data.DownloadWaypoint(PortSettings{kComPort}), 1);
    ASSERT_EQ(data.waypoints.size(), 1u);
    // 0x41 and 0x42 become 0xD1 and 0xD2, 0x53 becomes the digit 1, and 0xA0 becomes a space; two
    // more spaces fill the six-byte ident. The literal is split because a hex escape would
    // otherwise take the digit 1 as part of itself.
    EXPECT_STREQ(data.waypoints[0].ident,
                 "\xD1\xD2"
                 "1   ");
    // The 40-byte comment field keeps its padding in the store: 4 letters and 36 spaces.
    EXPECT_STREQ(data.waypoints[0].comment, ("KANA" + std::string(36, ' ')).c_str());

    feature->Set({});
    ASSERT_EQ(data.UploadWaypoint(PortSettings{kComPort}), 1);
    ASSERT_TRUE(feature->WaitForUploads(1));
    ASSERT_EQ(feature->Get().size(), 1u);
    // MU and ME and the digit 1 go back as they came; the spaces stay spaces.
    EXPECT_EQ(feature->Get()[0].ident, "\x41\x42\x53");
}

}  // namespace
