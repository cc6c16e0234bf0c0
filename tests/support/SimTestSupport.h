// Short time-outs for tests against the simulated receiver, so a fault costs milliseconds.
#pragma once

#include "control/link/DeviceLink.h"

inline LinkTimeouts FastTimeouts() {
    LinkTimeouts t;
    t.byteTimeout = std::chrono::milliseconds(150);
    t.attempts = 100;
    t.callDeadline = std::chrono::milliseconds(2500);
    return t;
}
