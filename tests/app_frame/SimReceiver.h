// A simulated receiver with tracks, waypoints and routes on a pseudo-terminal, reached as COMn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/GarminSim.h"
#include "tests/support/SimModels.h"
#include "tests/support/SimRecords.h"
#include "tests/support/SimTracks.h"
#include "tests/support/SimWaypoints.h"

namespace frametest {

// Simulates a receiver of the given model on a COM port. Constructing it attaches the port at
// once; Fill then supplies the track and waypoints, and leaves the routes alone.
struct SimReceiver {
    // The waypoint and route features need the model's type table, so they are made here. All
    // three features are added before the port is attached.
    SimReceiver(const sim::Model& model, int port)
        : waypoints(std::make_shared<sim::WaypointFeature>(model.types)),
          routes(std::make_shared<sim::RouteFeature>(model.types)) {
        sim.SetProduct(model.product);
        sim.AddFeature(tracks);
        sim.AddFeature(waypoints);
        sim.AddFeature(routes);
        sim.AttachAsComPort(port);
    }
    // A track of `n` points near Tokyo, and `n` waypoints.
    void Fill(int n) {
        sim::SimTrack track;
        track.name = "ACTIVE LOG";
        std::vector<sim::SimWaypoint> wpts;
        for (int i = 0; i < n; ++i) {
            sim::SimTrackPoint p;
            p.latitude = 35.6 + i * 0.0005;
            p.longitude = 139.7 + i * 0.0005;
            // Altitudes repeat every 50 points: i = 49 gives 89, i = 50 gives 40 again.
            p.altitude = 40.0f + float(i % 50);
            p.time = 1000000u + uint32_t(i) * 10u;
            // Only the first point opens a segment, so the whole track is one piece.
            p.newSegment = i == 0;
            track.points.push_back(p);
            sim::SimWaypoint w;
            w.ident = "WP" + std::to_string(i);
            // Waypoints take semicircles, track points plain degrees.
            w.lat = sim::ToSemicircles(35.6 + i * 0.001);
            w.lon = sim::ToSemicircles(139.7 + i * 0.001);
            w.smbl = 18;
            wpts.push_back(w);
        }
        tracks->SetTracks({track});
        waypoints->Set(wpts);
    }

    sim::GarminSimulator sim;
    std::shared_ptr<sim::SimTracks> tracks = std::make_shared<sim::SimTracks>();
    std::shared_ptr<sim::WaypointFeature> waypoints;
    std::shared_ptr<sim::RouteFeature> routes;
};

}  // namespace frametest
