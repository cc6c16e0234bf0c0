// Input: one byte choosing the receiver model, then packets as (id, size, data...) up to the
// end. The same packets go to a waypoint and to a route download.
#include <cstddef>
#include <cstdint>

#include "control/garmin/RouteTransfer.h"
#include "control/garmin/WaypointTransfer.h"
#include "control/store/ZubData.h"
#include "tests/support/ScriptedLink.h"

namespace {

// One model of each waypoint layout, two of them with katakana idents.
constexpr int32_t kModels[] = {41, 62, 87, 105, 119, 130, 153, 173, 292};

void Feed(ScriptedLink& link, const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 2 <= size;) {
        uint8_t id = data[i], n = data[i + 1];
        i += 2;
        size_t take = std::min<size_t>(n, size - i);
        link.Queue(id, std::span<const uint8_t>(data + i, take));
        i += take;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    RecordingEvents events;
    ZubData zub(&events);
    zub.SetProductID(kModels[data[0] % std::size(kModels)]);
    ScriptedLink waypoints, routes;
    Feed(waypoints, data + 1, size - 1);
    Feed(routes, data + 1, size - 1);
    ReceiveWaypoints(zub, waypoints);
    ReceiveRoutes(zub, routes);
    SendWaypoints(zub, waypoints);
    SendRoutes(zub, routes);
    return 0;
}
