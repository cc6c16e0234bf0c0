/*
 * Checks the grid step and first grid line chosen for a range and a wished number of divisions,
 * including the inputs that have no step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/altitude/CalcGridStep.h"

namespace {

TEST(CalcGridStep, LeadingDigitAtItsPowerOfTen) {
    struct Case {
        double min, max, divisions;
        bool ok;
        double start, step;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // For 0 to 1735 in 5 parts, 347 is cut to its leading digit, 300. For 135.25 to 136.1 in 3
    // parts, 0.283 gives 0.2, and the start is 676 steps, 135.2.
    const Case cases[] = {
        {0, 1000, 5, true, 0, 200},
        {0, 1735, 5, true, 0, 300},
        {-150, 350, 5, true, -100, 100},  // cut toward zero: the start lies above min
        {0, 3, 5, true, 0, 0.6},
        {100, 100, 5, false, 0, 0},
        {200, 100, 5, false, 0, 0},
        {0, 5, 5, true, 0, 1},    // e = 1
        {0, 50, 5, true, 0, 10},  // e = 10
        {0, 3, 3, true, 0, 1},    // the map grid's 3 divisions
        {135.25, 136.1, 3, true, 135.2, 0.2},
        {-3.7, -1.2, 5, true, -3.5, 0.5},
        {0, 1e-14, 5, false, 0, 0},  // below the twelfth power: no step
        {0, inf, 5, false, 0, 0},
        {0, std::nan(""), 5, false, 0, 0},
        {0, 100, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Preset to -1 so that the refused cases prove both outputs are set to 0.
        double start = -1, step = -1;
        EXPECT_EQ(CalcGridStep(c.min, c.max, c.divisions, &start, &step), c.ok)
            << c.min << " " << c.max << " " << c.divisions;
        EXPECT_NEAR(start, c.start, 1e-9) << c.min << " " << c.max;
        EXPECT_NEAR(step, c.step, 1e-9) << c.min << " " << c.max;
    }
}

}  // namespace
