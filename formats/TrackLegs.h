// The points of a track leg by leg, as the exporters write them.
#pragma once

#include <vector>

#include "CommonLib/PlorixFile.h"

// One leg that holds points, its points in stored order.
struct TrackLeg {
    int number = 0;
    std::vector<const TrackData*> points;
};

// The legs 1 to segmentCount of a track that hold points, in ascending order; a point whose leg
// number lies outside that range belongs to none. The points are grouped in one pass, so a
// large leg count never makes an export walk the whole track once per leg.
std::vector<TrackLeg> LegsOf(const TrackHeader& track);
