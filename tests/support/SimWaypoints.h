// The simulated receiver's waypoints and routes: it sends them on Cmnd_Transfer_Wpt and
// Cmnd_Transfer_Rte in the records its protocol array announces, and keeps what a host uploads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/GarminSim.h"
#include "tests/support/SimRecords.h"

namespace sim {

// Record numbers of one receiver model, as its protocol array announces them.
struct RecordTypes {
    uint16_t waypoint = 108;     // D100 ... D110
    uint16_t routeHeader = 202;  // D201 or D202
    bool routeLinks = true;      // A201 with D210 between route waypoints; A200 has none
};

// What a feature holds, readable and replaceable by the test thread while the simulator's thread
// serves the host.
template <typename Item>
class HeldList {
  public:
    void Set(std::vector<Item> items) {
        std::lock_guard lock(mutex_);
        items_ = std::move(items);
    }
    std::vector<Item> Get() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    // The simulator acknowledges the closing packet before it files the upload; a test waits
    // for the `count`th filed upload before it looks.
    bool WaitForUploads(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return filed_.wait_for(lock, timeout, [&] { return uploads_ >= count; });
    }
    // Uploaded records that did not decode or came outside an upload.
    int BadRecords() const {
        std::lock_guard lock(mutex_);
        return bad_;
    }

  protected:
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::vector<Item> incoming_;
    bool uploading_ = false;
    int bad_ = 0;
    int uploads_ = 0;  // uploads filed so far
    std::condition_variable filed_;
};

class WaypointFeature : public SimFeature, public HeldList<SimWaypoint> {
  public:
    explicit WaypointFeature(RecordTypes types) : types_(types) {}
    bool OnCommand(GarminSimulator& sim, uint16_t command) override;
    bool OnPacket(GarminSimulator& sim, const Frame& frame) override;
    void OnUploadStart(GarminSimulator& sim, uint16_t count) override;
    void OnUploadEnd(GarminSimulator& sim, uint16_t word) override;

  private:
    RecordTypes types_;
};

class RouteFeature : public SimFeature, public HeldList<SimRoute> {
  public:
    explicit RouteFeature(RecordTypes types) : types_(types) {}
    bool OnCommand(GarminSimulator& sim, uint16_t command) override;
    bool OnPacket(GarminSimulator& sim, const Frame& frame) override;
    void OnUploadStart(GarminSimulator& sim, uint16_t count) override;
    void OnUploadEnd(GarminSimulator& sim, uint16_t word) override;

  private:
    RecordTypes types_;
    bool touched_ = false;  // this upload carried route records
};

}  // namespace sim
