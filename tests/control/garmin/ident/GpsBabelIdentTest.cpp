// gpsbabel, an independent host of the same protocol, must identify the simulated receiver as
// the control does: the simulator is only worth what real hosts agree with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/GarminSim.h"
#include "tests/support/PeerTool.h"

using namespace std::chrono_literals;

TEST(GpsBabelPeer, IdentifiesTheSimulatedReceiver) {
    sim::GarminSimulator receiver;
    sim::ProductInfo product;
    product.productId = 177;
    product.softwareVersion = 280;
    product.description = "GPSMAP76 Software Version 2.80";
    product.protocols = {{'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 109}, {'A', 201},
                         {'D', 202}, {'D', 109}, {'D', 210}, {'A', 301}, {'D', 312}, {'D', 302}};
    receiver.SetProduct(product);
    std::filesystem::path out =
        std::filesystem::temp_directory_path() / "zelnik-gpsbabel-ident.gpx";
    ToolRun run = RunTool({"gpsbabel", "-D", "1", "-i", "garmin", "-f", receiver.SlavePath(), "-o",
                           "gpx", "-F", out.string()},
                          30s);
    std::filesystem::remove(out);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Unit:\tGPSMAP76 Software Version 2.80"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ID:\t177"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Version:\t2.80"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Capability A100: D109"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Capability A301: D312 D302"), std::string::npos) << run.output;
    // gpsbabel asked as the control asks, and acknowledged both packets by their ids.
    auto frames = receiver.HostFrames();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0], (sim::Frame{0x10, 0xFE, 0x00, 0x02, 0x10, 0x03}));
    EXPECT_EQ(frames[1], (sim::Frame{0x10, 0x06, 0x02, 0xFF, 0x00, 0xF9, 0x10, 0x03}));
    EXPECT_EQ(frames[2], (sim::Frame{0x10, 0x06, 0x02, 0xFD, 0x00, 0xFB, 0x10, 0x03}));
}
