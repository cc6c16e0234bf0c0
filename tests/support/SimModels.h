// Receiver models for the simulated receiver: product data and protocol array together with
// the record numbers its waypoint and route features use.
#pragma once

#include <string>

#include "tests/support/GarminSim.h"
#include "tests/support/SimWaypoints.h"

namespace sim {

struct Model {
    ProductInfo product;
    RecordTypes types;
    uint16_t trackPoint = 301;  // D300, D301
    bool trackHeaders = true;   // A301 (D310 headers) or A300
};

// `waypointD` is 100, 103, 104, 108, 109 or 110; the rest follows the receivers of that kind.
inline Model MakeModel(int16_t productId, const std::string& name, uint16_t waypointD) {
    Model m;
    const bool newer = waypointD >= 108;
    m.product.productId = productId;
    m.product.softwareVersion = 300;
    m.product.description = name + " Software Version 3.00";
    m.types = {waypointD, static_cast<uint16_t>(newer ? 202 : 201), newer};
    m.trackPoint = newer ? 301 : 300;
    m.trackHeaders = newer;
    m.product.protocols = {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', waypointD}};
    if (newer) {
        m.product.protocols.insert(m.product.protocols.end(),
                                   {{'A', 201}, {'D', 202}, {'D', waypointD}, {'D', 210}});
        m.product.protocols.insert(m.product.protocols.end(), {{'A', 301}, {'D', 310}, {'D', 301}});
    } else {
        m.product.protocols.insert(m.product.protocols.end(),
                                   {{'A', 200}, {'D', 201}, {'D', waypointD}});
        m.product.protocols.insert(m.product.protocols.end(), {{'A', 300}, {'D', 300}});
    }
    return m;
}

inline Model ETrex() {
    return MakeModel(130, "eTrex", 108);
}
inline Model Gps76() {
    return MakeModel(173, "GPS76", 109);
}
inline Model Gps12XL() {
    return MakeModel(77, "GPS12XL", 103);
}

}  // namespace sim
