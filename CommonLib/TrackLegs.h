// Where the legs of a track lie among its points.
//
// Every track keeps a TrackLegIndex beside its points, so that one leg is found without walking
// the track; TrackLegs hands out all legs of a track with their points in one pass. Points are
// normally stored leg after leg; a leg whose points do not lie together (other points between
// them) is still answered exactly, and a walk visits each of its points once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

struct TrackData;

// One leg of a track that holds points.
struct TrackLeg {
    int number = 0;     // leg number, from 1
    int first = 0;      // index of its first point
    int last = 0;       // index of its last point
    int count = 0;      // how many points it holds; last - first + 1 when they lie together
    int32_t list = -1;  // where TrackLegs lists its points, -1 when it lists none
    bool Together() const { return last - first + 1 == count; }
};

// For every leg number a point holds, the first and last index and the count of its points.
// PlorixFile updates it with every change of the points; a copy of a track copies it.
class TrackLegIndex {
  public:
    // Leg numbers are 16-bit: no point can hold a leg above this.
    static constexpr int kLastLeg = 32767;

    void Clear();
    // From scratch, one pass over the points.
    void Rebuild(std::span<const TrackData> points);
    // Point `i` was appended with leg number `leg`.
    void Appended(int i, int leg) {
        // The common case, a leg that goes on, without a call.
        if (leg >= 1 && static_cast<size_t>(leg) < slots_.size()) {
            Slot& s = slots_[static_cast<size_t>(leg)];
            if (s.count > 0 && s.last == i - 1) {
                s.last = i;
                ++s.count;
                return;
            }
        }
        AppendedApart(i, leg);
    }
    // The leg number of point `i` changed from `from` to what `points[i]` now holds.
    void Changed(std::span<const TrackData> points, int i, int from);

    // Leg `number` as the points hold it; false when no point holds it.
    bool Find(int number, TrackLeg* leg) const;
    // The highest leg number a point holds, 0 when none does.
    int Highest() const { return static_cast<int>(slots_.empty() ? 0 : slots_.size() - 1); }
    // Whether some leg's points do not lie together.
    bool Scattered() const { return scattered_ > 0; }

  private:
    struct Slot {
        int32_t first = -1;
        int32_t last = -1;
        int32_t count = 0;
        bool Apart() const { return count > 0 && last - first + 1 != count; }
    };
    void AppendedApart(int i, int leg);
    Slot* Grow(int leg);
    void Count(const Slot& slot, int sign) { scattered_ += slot.Apart() ? sign : 0; }
    void Trim();

    std::vector<Slot> slots_;  // by leg number; slot 0 is never used
    int scattered_ = 0;        // slots whose points do not lie together
};

// The legs 1 to the leg count of one track that hold points, in ascending number, each with the
// indexes of its points in stored order. Taken in one pass; valid while the track is unchanged.
//
//     const TrackLegs legs = data.GetTrackLegs(t);
//     for (const TrackLeg& leg : legs)
//         for (int i : legs.Points(leg)) ...   // point i of the track
//
// A painter takes each leg's points straight from their storage instead:
//
//     for (const TrackLeg& leg : legs)
//         for (const TrackData& p : legs.Stored(leg)) ...
class TrackLegs {
  public:
    TrackLegs() = default;
    TrackLegs(std::span<const TrackData> points, const TrackLegIndex& index, int legCount);

    // The indexes of one leg's points: a plain run, or a list where the leg lies scattered.
    class PointRange {
      public:
        class iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            using pointer = const int*;
            using reference = int;
            iterator() = default;
            iterator(const int32_t* at, int index) : at_(at), index_(index) {}
            int operator*() const { return at_ ? *at_ : index_; }
            iterator& operator++() {
                at_ ? void(++at_) : void(++index_);
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const iterator& other) const = default;

          private:
            const int32_t* at_ = nullptr;
            int index_ = 0;
        };
        PointRange(const int32_t* list, const TrackLeg& leg) : list_(list), leg_(leg) {}
        iterator begin() const {
            return list_ ? iterator(list_, 0) : iterator(nullptr, leg_.first);
        }
        iterator end() const {
            return list_ ? iterator(list_ + leg_.count, 0) : iterator(nullptr, leg_.last + 1);
        }
        size_t size() const { return static_cast<size_t>(leg_.count); }

      private:
        const int32_t* list_;
        TrackLeg leg_;
    };

    std::vector<TrackLeg>::const_iterator begin() const { return legs_.begin(); }
    std::vector<TrackLeg>::const_iterator end() const { return legs_.end(); }
    size_t size() const { return legs_.size(); }
    bool empty() const { return legs_.empty(); }
    const TrackLeg& operator[](size_t k) const { return legs_[k]; }
    // The points of a leg handed out by this object.
    PointRange Points(const TrackLeg& leg) const;
    // The stored points from a leg's first to its last, contiguous: exactly the leg's own when
    // it lies together (TrackLeg::Together), with other legs' points between them otherwise.
    // Empty when the leg's indexes lie outside the track.
    std::span<const TrackData> Stored(const TrackLeg& leg) const;

  private:
    std::span<const TrackData> points_;
    std::vector<TrackLeg> legs_;
    // Only when some leg lies scattered: the point indexes leg after leg (TrackLeg::list says
    // where each leg's run starts).
    std::vector<int32_t> order_;
};
