/*
 * Scales chart values linearly to pixels. The setters only store the size and the two ranges,
 * which the conversions read at each call, so they must be set first; until then the equal bounds
 * give 0.
 */
#include "app/altitude/Alt.h"

#include <cmath>
#include <limits>

namespace {

// A pixel cut toward zero, or 0 where there is none (an empty range, an overflow, not a number).
int32_t Pixel(double value) {
    // Needed before the range test: a NaN compares false with both bounds and would reach the
    // cast.
    if (!std::isfinite(value)) return 0;
    const double cut = std::trunc(value);
    if (cut < std::numeric_limits<int32_t>::min() || cut > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(cut);
}

}  // namespace

void Alt::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

void Alt::SetXRange(double min, double max) {
    xMin_ = min;
    xMax_ = max;
}

void Alt::SetYRange(double min, double max) {
    yMin_ = min;
    yMax_ = max;
}

void Alt::GetYRange(double* min, double* max) const {
    if (min) *min = yMin_;
    if (max) *max = yMax_;
}

int32_t Alt::XToPixel(double x) const {
    if (xMax_ == xMin_) return 0;
    return Pixel((x - xMin_) / (xMax_ - xMin_) * width_);
}

int32_t Alt::YToPixel(double y) const {
    if (yMax_ == yMin_) return 0;
    // Subtracting from 1 turns the axis upward: for a range of 0 to 100 and height 200, y = 25
    // gives row 150.
    return Pixel((1 - (y - yMin_) / (yMax_ - yMin_)) * height_);
}
