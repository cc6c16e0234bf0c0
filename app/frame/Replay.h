// One tick of the track replay over all map windows: the index runs over the windows in turn,
// so with two windows the first shows points 0, 2, 4, ... and the second 1, 3, 5, ....
#pragma once

#include <functional>

// Calls `step(window, point)` for each of `windowCount` windows with the next point index and
// advances `traceIndex` once per window. True while any window still had a point to show.
bool ReplayTick(int windowCount, int& traceIndex,
                const std::function<bool(int window, int point)>& step);
