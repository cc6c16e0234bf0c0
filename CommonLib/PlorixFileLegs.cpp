/*
 * Keeps, per leg number, the first point, last point and point count of a track's legs, so a leg
 * is found without walking the track. TrackLegIndex is updated as points arrive or change leg, and
 * counts its scattered legs as it goes. TrackLegs takes that index together with the points and
 * lists the legs; when some leg is scattered it also sorts the point numbers by leg. Its points
 * are a view, so the track must outlive it unchanged.
 */
#include <algorithm>

#include "CommonLib/PlorixFile.h"
#include "CommonLib/TrackLegs.h"

// ---- TrackLegIndex ----

void TrackLegIndex::Clear() {
    std::vector<Slot>().swap(slots_);
    scattered_ = 0;
}

// The new slots are filled aside and swapped in, so a failed allocation leaves the old index
// whole. Legs 1, 1, 2, 1 give leg 1 first 0, last 3, count 3, and leg 2 first 2, last 2, count 1.
void TrackLegIndex::Rebuild(std::span<const TrackData> points) {
    int highest = 0;
    for (const TrackData& p : points) highest = std::max<int>(highest, p.segment);
    std::vector<Slot> slots(highest > 0 ? static_cast<size_t>(highest) + 1 : 0);
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const int leg = points[static_cast<size_t>(i)].segment;
        if (leg < 1) continue;
        Slot& s = slots[static_cast<size_t>(leg)];
        if (s.first < 0) s.first = i;
        s.last = i;
        ++s.count;
    }
    slots_.swap(slots);
    scattered_ = 0;
    for (const Slot& s : slots_) Count(s, +1);
}

TrackLegIndex::Slot* TrackLegIndex::Grow(int leg) {
    if (leg < 1 || leg > kLastLeg) return nullptr;
    if (static_cast<size_t>(leg) >= slots_.size()) slots_.resize(static_cast<size_t>(leg) + 1);
    return &slots_[static_cast<size_t>(leg)];
}

void TrackLegIndex::Trim() {
    while (!slots_.empty() && slots_.back().count == 0) slots_.pop_back();
    if (slots_.size() == 1) slots_.clear();
}

// The point must come after those already indexed, since `last` becomes i without a comparison.
// Count takes the leg out of the scattered total before the change and puts it back after.
void TrackLegIndex::AppendedApart(int i, int leg) {
    Slot* s = Grow(leg);
    if (!s) return;
    Count(*s, -1);
    if (s->first < 0) s->first = i;
    s->last = i;
    ++s->count;
    Count(*s, +1);
}

void TrackLegIndex::Changed(std::span<const TrackData> points, int i, int from) {
    const int to = points[static_cast<size_t>(i)].segment;
    if (to == from) return;
    // The new leg goes first because Grow may move the slots; the reference to the old leg's slot
    // is taken only afterwards.
    if (Slot* s = Grow(to)) {
        Count(*s, -1);
        s->first = s->first < 0 ? i : std::min(s->first, i);
        s->last = std::max(s->last, i);
        ++s->count;
        Count(*s, +1);
    }
    if (from < 1 || static_cast<size_t>(from) >= slots_.size()) return;
    Slot& s = slots_[static_cast<size_t>(from)];
    Count(s, -1);
    if (--s.count == 0) {
        s = Slot{};
        Trim();
        return;
    }
    // The leg's other points still lie between its ends: only an end that moved away is sought.
    auto holds = [&](int k) { return points[static_cast<size_t>(k)].segment == from; };
    // The point already carries its new number and count is still above 0, so the walk must meet
    // another point of the leg. With points 3, 5 and 9, losing 3 moves `first` to 5.
    if (i == s.first)
        while (!holds(s.first)) ++s.first;
    if (i == s.last)
        while (!holds(s.last)) --s.last;
    Count(s, +1);
}

bool TrackLegIndex::Find(int number, TrackLeg* leg) const {
    if (number < 1 || static_cast<size_t>(number) >= slots_.size()) return false;
    const Slot& s = slots_[static_cast<size_t>(number)];
    if (s.count == 0) return false;
    *leg = {number, s.first, s.last, s.count};
    return true;
}

// ---- TrackLegs ----

TrackLegs::TrackLegs(std::span<const TrackData> points, const TrackLegIndex& index, int legCount)
    : points_(points) {
    const int highest = std::min(index.Highest(), legCount);
    TrackLeg leg;
    for (int number = 1; number <= highest; ++number)
        if (index.Find(number, &leg)) legs_.push_back(leg);
    // Without scattered legs `order_` stays empty and no leg gets a list.
    if (!index.Scattered()) return;
    // Counting sort of the points by leg, stable within a leg: one pass whatever the legs.
    std::vector<int32_t> slotOf(static_cast<size_t>(highest) + 1, -1);
    std::vector<int32_t> next(legs_.size());
    int32_t at = 0;
    for (size_t k = 0; k < legs_.size(); ++k) {
        slotOf[static_cast<size_t>(legs_[k].number)] = static_cast<int32_t>(k);
        legs_[k].list = next[k] = at;
        at += legs_[k].count;
    }
    // Counts 3 and 2 start the lists at 0 and 3. Legs 1, 2, 1, 1, 2 then give the order 0, 2, 3,
    // 1, 4. The index must describe these same points, or a number could lack its slot.
    order_.resize(static_cast<size_t>(at));
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const int number = points[static_cast<size_t>(i)].segment;
        if (number < 1 || number > highest) continue;
        const int32_t k = slotOf[static_cast<size_t>(number)];
        order_[static_cast<size_t>(next[static_cast<size_t>(k)]++)] = i;
    }
}

TrackLegs::PointRange TrackLegs::Points(const TrackLeg& leg) const {
    const bool listed =
        leg.list >= 0 && leg.count >= 0 &&
        static_cast<size_t>(leg.list) + static_cast<size_t>(leg.count) <= order_.size();
    return PointRange(listed ? order_.data() + leg.list : nullptr, leg);
}

// Takes the whole stretch from first to last, including points of other legs in between: first 2
// and last 5 give four points.
std::span<const TrackData> TrackLegs::Stored(const TrackLeg& leg) const {
    if (leg.first < 0 || leg.last < leg.first || static_cast<size_t>(leg.last) >= points_.size())
        return {};
    return points_.subspan(static_cast<size_t>(leg.first),
                           static_cast<size_t>(leg.last - leg.first) + 1);
}
