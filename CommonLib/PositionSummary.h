// What the data range and the drawing ask of a run of positions, kept beside the records so that
// neither walks all the data again for it.
#pragma once

#include <cmath>

// Bounds of positions and heights, widened value by value. Each bound starts beyond its far end,
// so the first value sets it.
struct PositionBox {
    double west = 99999, north = -99999, east = -99999, south = 99999;
    double maxAlt = -99999, minAlt = 99999;

    bool LacksExtent() const { return south >= north || west >= east; }
    bool LacksHeight() const { return minAlt >= maxAlt; }
    // Comparisons, so that a NaN widens nothing and of equal values (0 and -0) the first stays;
    // written as selections, which compile to max and min instructions without branches.
    void WidenPosition(double lat, double lon) {
        north = lat > north ? lat : north;
        south = lat < south ? lat : south;
        east = lon > east ? lon : east;
        west = lon < west ? lon : west;
    }
    void WidenHeight(double alt) {
        maxAlt = alt > maxAlt ? alt : maxAlt;
        minAlt = alt < minAlt ? alt : minAlt;
    }
    // As if the values `later` took came after the ones this box took: the same bits as taking
    // them all in that order.
    void WidenPositionBy(const PositionBox& later) {
        if (later.north > north) north = later.north;
        if (later.south < south) south = later.south;
        if (later.east > east) east = later.east;
        if (later.west < west) west = later.west;
    }
    void WidenHeightBy(const PositionBox& later) {
        if (later.maxAlt > maxAlt) maxAlt = later.maxAlt;
        if (later.minAlt < minAlt) minAlt = later.minAlt;
    }
};

// The box of some records in stored order, and whether every latitude and longitude among them
// is finite. Appending keeps it current; any other change only marks it out of date, and its
// owner takes it anew (one pass) the next time it is asked, so a run of edits costs one pass.
class PositionSummary {
  public:
    // A record stored after all others.
    template <class Record>
    void Appended(const Record& r) {
        if (current_) Take(r);
    }
    // Anything else that may move, add or remove positions.
    void Outdated() { current_ = false; }
    // No records any more.
    void Clear() { *this = PositionSummary(); }
    bool Current() const { return current_; }
    // From scratch: `each(take)` hands every record in stored order to `take`.
    template <class Each>
    void Retake(Each&& each) {
        PositionSummary fresh;  // apart from the records, so that the walk keeps it in registers
        each([&fresh](const auto& r) { fresh.Take(r); });
        *this = fresh;
    }

    const PositionBox& Box() const { return box_; }
    bool Finite() const { return finite_; }

  private:
    template <class Record>
    void Take(const Record& r) {
        box_.WidenPosition(r.lat, r.lon);
        box_.WidenHeight(r.alt);
        finite_ &= int{std::isfinite(r.lat)} & int{std::isfinite(r.lon)};  // without a branch
    }

    PositionBox box_;
    bool finite_ = true;
    bool current_ = true;
};
