/*
 * Collects pointers to the points with a leg number in range, sorts them and opens a new leg
 * wherever the number changes; they point into the track's own list.
 */
#include "formats/TrackLegs.h"

#include <algorithm>

std::vector<TrackLeg> LegsOf(const TrackHeader& track) {
    std::vector<const TrackData*> order;
    order.reserve(track.pTrackData.size());
    for (const TrackData& p : track.pTrackData)
        if (p.segment >= 1 && p.segment <= track.segmentCount) order.push_back(&p);
    // Stable, so a leg's points keep their stored order.
    std::stable_sort(order.begin(), order.end(), [](const TrackData* a, const TrackData* b) {
        return a->segment < b->segment;
    });
    std::vector<TrackLeg> legs;
    for (const TrackData* p : order) {
        if (legs.empty() || legs.back().number != p->segment) legs.push_back({p->segment, {}});
        legs.back().points.push_back(p);
    }
    return legs;
}
