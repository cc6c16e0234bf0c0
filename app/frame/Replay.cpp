/*
 * Deals consecutive point indices to the windows and asks every one, even after a true answer.
 */
#include "app/frame/Replay.h"

bool ReplayTick(int windowCount, int& traceIndex,
                const std::function<bool(int window, int point)>& step) {
    bool anyLeft = false;
    for (int i = 0; i < windowCount; ++i) {
        const int n = traceIndex++;
        if (step(i, n)) anyLeft = true;
    }
    return anyLeft;
}
