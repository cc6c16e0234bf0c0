// The control's route uploads over a serial port against the simulated receiver.
#include <gtest/gtest.h>

#include "control/store/ZubData.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimTestSupport.h"

namespace {

constexpr int kComPort = 5;

// Connects a control object to a simulated receiver with a route store, both set to the same model
// so that they agree on the record formats.
class SerialRoutes : public ::testing::Test {
  protected:
    void SetUp() override {
        model = sim::Gps76();
        sim.SetProduct(model.product);
        routes = std::make_shared<sim::RouteFeature>(model.types);
        sim.AddFeature(routes);
        sim.AttachAsComPort(kComPort);
        data.linkTimeouts = FastTimeouts();
        ASSERT_TRUE(data.SetProductID(model.product.productId));
        data.AddRoute("ALPHA");
        data.AddRoute("BRAVO");
        // Route 0 stays empty and route 1 gets B0 to B10, enough records for progress to be
        // reported before the end as well as at it.
        for (int i = 0; i < 11; ++i)
            data.AddRouteWaypoint(1, ("B" + std::to_string(i)).c_str(), "", 35 + i * 0.01, 139, 5,
                                  18, 0, 0);
    }

    sim::Model model;
    sim::GarminSimulator sim;
    std::shared_ptr<sim::RouteFeature> routes;
    RecordingEvents events;
    ZubData data{&events};
    PortSettings port{kComPort};
};

TEST_F(SerialRoutes, SingleRouteArrivesAndProgressReachesItsTotal) {
    ASSERT_EQ(data.UploadSingleRoute(1, port), 1);
    // The receiver's store is read only after it has reported the upload as finished; the return
    // of the control's call alone is not relied on.
    ASSERT_TRUE(routes->WaitForUploads(1));
    auto held = routes->Get();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].name, "BRAVO");
    ASSERT_EQ(held[0].points.size(), 11u);
    EXPECT_EQ(held[0].points[10].ident, "B10");
    // 11 waypoints: header, 11 waypoints and 10 links, 22 records.
    EXPECT_EQ(events.receiving, (std::vector<std::pair<int32_t, int32_t>>{{10, 22}, {22, 22}}));
    EXPECT_EQ(routes->BadRecords(), 0);
}

TEST_F(SerialRoutes, OutOfRangeSingleRouteNeverOpensThePort) {
    // A planted error that must survive: the index is checked before anything that would reset
    // lastError.
    data.lastError = 1234;
    // With two routes stored, -1 and 2 lie just outside either end of the valid range.
    EXPECT_EQ(data.UploadSingleRoute(-1, port), 0);
    EXPECT_EQ(data.UploadSingleRoute(2, port), 0);
    EXPECT_EQ(data.lastError, 1234);
    EXPECT_EQ(sim.HostBytes(), 0u);
    EXPECT_TRUE(events.receiving.empty());
}

TEST_F(SerialRoutes, AllRoutesUploadAndComeBack) {
    ASSERT_EQ(data.UploadRoute(port), 1);
    ASSERT_TRUE(routes->WaitForUploads(1));
    ASSERT_EQ(routes->Get().size(), 2u);
    // Emptying the store first ensures that the routes checked below came from the receiver.
    data.DeleteRouteAll();
    ASSERT_EQ(data.DownloadRoute(port), 1);
    ASSERT_EQ(data.GetRouteCount(), 2);
    EXPECT_STREQ(data.GetRouteName(0), "ALPHA");
    // A route without waypoints makes the round trip as a header alone and is not dropped or
    // merged with the next one.
    EXPECT_EQ(data.GetRouteWaypointCount(0), 0);
    EXPECT_EQ(data.GetRouteWaypointCount(1), 11);
    EXPECT_STREQ(data.GetRouteWaypointID(1, 10), "B10");
}

}  // namespace
