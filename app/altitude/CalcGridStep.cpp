/*
 * Picks a round grid step by cutting the ideal step down to its leading digit, then finds the
 * first grid line from it.
 */
#include "app/altitude/CalcGridStep.h"

#include <cmath>

namespace {

constexpr int kMaxPower = 12;

}  // namespace

bool CalcGridStep(double min, double max, double divisions, double* start, double* step) {
    double first = 0, size = 0;
    if (start) *start = 0;
    if (step) *step = 0;
    if (!(max > min)) return false;
    const double e = (max - min) / divisions;
    if (!std::isfinite(e) || !(e > 0)) return false;
    // An ideal step of 250 stops at i = 2 and gives 200; 0.25 stops at i = 1 and gives 0.2.
    if (e > 1) {
        int i = 0;
        while (i < kMaxPower && e / std::pow(10.0, i) >= 10) ++i;
        size = std::trunc(e / std::pow(10.0, i)) * std::pow(10.0, i);
    } else {
        int i = 1;
        while (i < kMaxPower && e * std::pow(10.0, i) <= 1) ++i;
        size = std::trunc(e * std::pow(10.0, i)) / std::pow(10.0, i);
    }
    // A step too small for kMaxPower digits is cut to 0 and must not divide min.
    if (size == 0) return false;
    first = std::trunc(min / size) * size;
    if (!std::isfinite(first)) return false;
    if (start) *start = first;
    if (step) *step = size;
    return true;
}
