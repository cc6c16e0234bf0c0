// The step of a grid that divides [min, max] into about `divisions` parts: the leading digit of
// (max - min) / divisions at its power of ten. The altitude view draws 5 divisions, the map
// window's coordinate grid 3.
#pragma once

// false (start and step 0) when max is not above min or no step results; else start is min
// cut toward zero to a multiple of step (for a negative min it lies above min).
bool CalcGridStep(double min, double max, double divisions, double* start, double* step);
