#include "app/resources/generator/Artwork.h"

#include <algorithm>
#include <cmath>

#include "app/resources/generator/Shapes.h"

namespace artwork {
namespace {

constexpr int kMark = 31;
constexpr double kMid = 15.5;  // centre line of a 31-pixel mark

Pt Turned(Pt centre, double length, double degrees) {
    const double a = degrees * kPi / 180;
    return {centre.x + length * std::cos(a), centre.y + length * std::sin(a)};
}

// Seen from above, nose up: a red delta sail with a yellow centre panel over the pilot.
IndexedPicture HangGlider() {
    IndexedPicture p(kMark, kMark, kWhite);
    Paint(p, SymmetricPolygon({{kMid, 2}, {29.5, 21}, {24, 23}, {kMid, 19.5}}, kMid), kRed, kBlack);
    Paint(p, SymmetricPolygon({{kMid, 5}, {19.5, 18.5}, {kMid, 17.5}}, kMid), kYellow);
    Paint(p, Stroke({kMid, 3}, {kMid, 20}, 0.5), kNavy);
    Paint(p, Stroke({10.5, 15.5}, {20.5, 15.5}, 0.5), kGray);
    Paint(p, Ellipse({kMid, 16.5}, 1.9, 4.2), kBlue, kNavy);
    Paint(p, Ellipse({kMid, 12}, 1.6, 1.6), kMaroon);
    return p;
}

// A yellow sea kayak, bow up, with its paddler; the paddle swings from frame to frame.
IndexedPicture Kayak(double paddleDegrees) {
    IndexedPicture p(kMark, kMark, kWhite);
    std::vector<Pt> hull;
    for (int k = 0; k <= 14; ++k) {
        const double y = 1 + k * 2.0;
        const double t = (y - 15.25) / 14.25;
        hull.push_back({kMid + 4.6 * std::pow(std::max(0.0, 1 - t * t), 0.75), y});
    }
    Paint(p, SymmetricPolygon(hull, kMid), kYellow, kBlack);
    Paint(p, Stroke({kMid, 3}, {kMid, 9}, 0.45), kOlive);
    Paint(p, Stroke({kMid, 22}, {kMid, 28}, 0.45), kOlive);
    Paint(p, Ellipse({kMid, 17}, 2.8, 4.4), kBlack);
    Paint(p, Ellipse({kMid, 16.5}, 3.6, 2.3), kRed, kMaroon);

    const Pt grip{kMid, 16};
    const Pt left = Turned(grip, -13.2, paddleDegrees), right = Turned(grip, 13.2, paddleDegrees);
    Paint(p, Stroke(left, right, 0.55), kBlack);
    const Pt leftBlade = Turned(grip, -11, paddleDegrees),
             rightBlade = Turned(grip, 11, paddleDegrees);
    Paint(p, Stroke(left, leftBlade, 1.3), kBlue, kNavy);
    Paint(p, Stroke(right, rightBlade, 1.3), kBlue, kNavy);
    Paint(p, Ellipse({kMid, 15.6}, 1.7, 1.7), kNavy);
    return p;
}

// A red car seen from above, front up: wheels, windscreen, roof, rear window and headlights.
IndexedPicture Car() {
    IndexedPicture p(kMark, kMark, kWhite);
    for (double top : {5.5, 20.5}) {
        Paint(p, RoundedRect(8, top, 11, top + 5.5, 1), kBlack);
        Paint(p, RoundedRect(20, top, 23, top + 5.5, 1), kBlack);
    }
    Paint(p, RoundedRect(9, 1.5, 22, 29.5, 3.5), kRed, kBlack);
    Paint(p, SymmetricPolygon({{kMid, 9}, {20, 9}, {19, 12.5}, {kMid, 12.5}}, kMid), kAqua, kTeal);
    Paint(p, RoundedRect(12, 12.5, 19, 21, 1), kMaroon);
    Paint(p, SymmetricPolygon({{kMid, 21}, {19, 21}, {19.5, 23.5}, {kMid, 23.5}}, kMid), kAqua,
          kTeal);
    Paint(p, Mirrored(RoundedRect(10, 2, 13, 4, 1), kMid), kYellow);
    Paint(p, Mirrored(RoundedRect(10.5, 27.5, 12.5, 29, 0.5), kMid), kMaroon);
    return p;
}

// A cyclist seen from above, riding up: wheels, handlebar, arms, back and helmet.
IndexedPicture Bicycle() {
    IndexedPicture p(kMark, kMark, kWhite);
    Paint(p, Stroke({kMid, 1.5}, {kMid, 11}, 1.1), kBlack);
    Paint(p, Stroke({kMid, 20}, {kMid, 29.5}, 1.1), kBlack);
    Paint(p, Stroke({10, 9.5}, {21, 9.5}, 0.7), kGray);
    Paint(p, Mirrored(Stroke({9.5, 9.5}, {10.5, 9.5}, 0.9), kMid), kBlack);
    Paint(p, Mirrored(Ellipse({12.5, 20}, 1.4, 2.2), kMid), kNavy);
    Paint(p, Mirrored(Stroke({11.5, 15.5}, {10.8, 10}, 1.0), kMid), kBlue);
    Paint(p, Ellipse({kMid, 17}, 4.4, 3.6), kBlue, kNavy);
    Paint(p, Ellipse({kMid, 13.2}, 2.3, 2.7), kRed, kMaroon);
    Paint(p, Stroke({kMid, 11.5}, {kMid, 14.5}, 0.4), kWhite);
    return p;
}

// One shoe print, toes up, centred at `c`: the sole's ball and, apart from it, the heel. The
// ball leans outwards, so the left and right prints differ.
void Footprint(IndexedPicture& p, Pt c, bool right) {
    const double s = right ? 1 : -1;
    Paint(p, Ellipse({c.x + s * 0.3, c.y - 2.6}, 2.7, 4.1, s * 8), kMaroon);
    Paint(p, Ellipse({c.x - s * 0.2, c.y + 4.6}, 2.1, 2.2), kMaroon);
}

// Two footprints, one ahead of the other; the frames swap which one leads.
IndexedPicture Foot(bool leftAhead) {
    IndexedPicture p(kMark, kMark, kWhite);
    const double ahead = 9.5, behind = 21.5;
    Footprint(p, {11.5, leftAhead ? ahead : behind}, false);
    Footprint(p, {19.5, leftAhead ? behind : ahead}, true);
    return p;
}

// A paraglider from above, flying up: the striped wing, its lines and the pilot in the harness.
IndexedPicture Paraglider() {
    constexpr double mid = 16.5;
    IndexedPicture p(32, 32, kWhite);
    const Pt risers[] = {{14.5, 22.5}, {18.5, 22.5}};
    const Pt anchors[] = {{4, 8.5}, {11, 10.5}};
    for (const Pt& a : anchors) {
        Paint(p, Stroke(a, risers[0], 0.42), kGray);
        Paint(p, Stroke({2 * mid - a.x, a.y}, risers[1], 0.42), kGray);
    }
    const Shape wing = Minus(Ellipse({mid, 12}, 15.4, 9.5), Ellipse({mid, 16.5}, 13.5, 7.5));
    const Shape wingTop = Intersect(wing, [](Pt q) { return q.y < 12.5; });
    Paint(p, wingTop, kRed, kBlack);
    for (double x = 4.5; x < 29; x += 6)
        Paint(p, Intersect(wingTop, RoundedRect(x, 0, x + 3, 32, 0)), kYellow);
    Paint(p,
          Intersect(wingTop, Minus(Ellipse({mid, 12}, 15.4, 9.5), Ellipse({mid, 12}, 14.5, 8.6))),
          kBlack);
    Paint(p, Ellipse({mid, 24.5}, 3.0, 3.6), kBlue, kNavy);
    Paint(p, Ellipse({mid, 23.2}, 1.7, 1.7), kRed, kMaroon);
    Paint(p, Mirrored(Ellipse({14.8, 28.2}, 0.9, 1.4), mid), kNavy);
    return p;
}

// The program icon: a globe with its grid, a yellow track across it and a red position pin.
IndexedPicture Icon() {
    IndexedPicture p(32, 32, kWhite);
    const Pt c{15.5, 16.5};
    const Shape globe = Ellipse(c, 13.5, 13.5);
    Paint(p, globe, kBlue, kNavy);
    const Shape land = Union(
        Polygon(
            {{6, 9}, {12, 6}, {16, 8}, {14, 13}, {17, 17}, {13, 22}, {9, 20}, {8, 15}, {4, 14}}),
        Polygon({{19, 19}, {24, 17}, {28, 20}, {26, 26}, {21, 27}}));
    Paint(p, Intersect(Minus(globe, Ellipse(c, 12.5, 12.5)), globe), kNavy);
    Paint(p, Intersect(land, Ellipse(c, 12.6, 12.6)), kGreen, kGreen);
    Paint(p, Intersect(land, Ellipse(c, 11.6, 11.6)), kLime);
    Paint(p, Intersect(Minus(Ellipse(c, 6.6, 12.6), Ellipse(c, 5.7, 11.8)), globe), kAqua);
    Paint(p, Intersect(Stroke({3, c.y}, {28, c.y}, 0.45), Ellipse(c, 12.5, 12.5)), kAqua);
    const Pt track[] = {{6, 24}, {10, 21}, {13, 23}, {17, 18}, {20, 14}, {23, 12}};
    for (int k = 0; k + 1 < 6; ++k) Paint(p, Stroke(track[k], track[k + 1], 0.6), kYellow);
    const Shape pin = Union(Ellipse({24, 8}, 5, 5), Polygon({{19.8, 10}, {28.2, 10}, {24, 16.5}}));
    Paint(p, pin, kRed, kMaroon);
    Paint(p, Ellipse({24, 8}, 1.9, 1.9), kWhite);
    return p;
}

}  // namespace

std::vector<NamedPicture> DrawAllPictures() {
    std::vector<NamedPicture> all;
    all.push_back({"HANGGLIDER0", HangGlider()});
    all.push_back({"KAYAK0", Kayak(-28)});
    all.push_back({"KAYAK1", Kayak(0)});
    all.push_back({"KAYAK2", Kayak(28)});
    all.push_back({"CAR0", Car()});
    all.push_back({"BICYCLE0", Bicycle()});
    all.push_back({"FOOT0", Foot(true)});
    all.push_back({"FOOT1", Foot(false)});
    all.push_back({"PARAGLIDER0", Paraglider()});
    all.push_back({"PLORIX_ICON", Icon()});
    for (NamedPicture& tool : DrawToolPictures()) all.push_back(std::move(tool));
    return all;
}

}  // namespace artwork
