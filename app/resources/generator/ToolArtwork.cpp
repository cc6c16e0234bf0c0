// The editors' tool-button pictures: 16 x 16, fuchsia where the bar shows through. Each
// command has a picture of its own: the thing it works on (table rows, a route with its
// waypoints, a track and its legs) with a green plus to add, a red cross to delete.
#include <utility>

#include "app/resources/generator/Artwork.h"
#include "app/resources/generator/Shapes.h"

namespace artwork {
namespace {

constexpr int kTool = 16;
constexpr double kRowHeight = 3;

IndexedPicture ToolGround() {
    return IndexedPicture(kTool, kTool, kFuchsia);
}

void Polyline(IndexedPicture& p, const std::vector<Pt>& points, double radius, uint8_t colour) {
    for (size_t k = 0; k + 1 < points.size(); ++k)
        Paint(p, Stroke(points[k], points[k + 1], radius), colour);
}

void Plus(IndexedPicture& p, Pt c, double arm) {
    Paint(p, Stroke({c.x - arm, c.y}, {c.x + arm, c.y}, 1.0), kGreen);
    Paint(p, Stroke({c.x, c.y - arm}, {c.x, c.y + arm}, 1.0), kGreen);
}

void Cross(IndexedPicture& p, Pt c, double arm, double radius) {
    Paint(p, Stroke({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, radius), kRed);
    Paint(p, Stroke({c.x + arm, c.y - arm}, {c.x - arm, c.y + arm}, radius), kRed);
}

// A sheet of paper with lines of text.
void Sheet(IndexedPicture& p, double left, double top, double right, double bottom) {
    Paint(p, RoundedRect(left, top, right, bottom, 0), kWhite, kBlack);
    for (double y = top + 2.5; y < bottom - 1; y += 2)
        Paint(p, Stroke({left + 2, y}, {right - 2, y}, 0.45), kGray);
}

// Table rows of the editors' grids, from `top` down, filled with `fill`.
void Rows(IndexedPicture& p, double top, int rows, uint8_t fill = kWhite) {
    const double bottom = top + rows * kRowHeight + 1;
    Paint(p, RoundedRect(1, top, 15, bottom, 0), fill, kBlack);
    for (int k = 1; k < rows; ++k)
        Paint(p, Stroke({1.5, top + k * kRowHeight + 0.5}, {14.5, top + k * kRowHeight + 0.5}, 0.5),
              kBlack);
    Paint(p, Stroke({5.5, top + 0.5}, {5.5, bottom - 0.5}, 0.5), kBlack);  // the ID column
}

IndexedPicture Apply() {
    IndexedPicture p = ToolGround();
    Polyline(p, {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}, 1.2, kGreen);
    return p;
}

IndexedPicture Discard() {
    IndexedPicture p = ToolGround();
    Cross(p, {8, 8}, 4.5, 1.1);
    return p;
}

IndexedPicture Copy() {
    IndexedPicture p = ToolGround();
    Sheet(p, 1, 1, 10, 11);
    Sheet(p, 6, 5, 15, 15);
    return p;
}

IndexedPicture Paste() {
    IndexedPicture p = ToolGround();
    Paint(p, RoundedRect(1, 2, 12, 15, 1), kYellow, kOlive);
    Paint(p, RoundedRect(4, 1, 9, 4, 0), kSilver, kBlack);
    Sheet(p, 6, 6, 15, 15);
    return p;
}

// Every row chosen, inside a dotted frame.
IndexedPicture SelectAll() {
    IndexedPicture p = ToolGround();
    for (int k = 0; k < kTool; k += 2) {
        p.At(k, 0) = p.At(k, kTool - 1) = kNavy;
        p.At(0, k) = p.At(kTool - 1, k) = kNavy;
    }
    Paint(p, RoundedRect(3, 3, 13, 13, 0), kAqua, kBlack);
    for (double y : {6.5, 9.5}) Paint(p, Stroke({3.5, y}, {12.5, y}, 0.5), kBlack);
    return p;
}

// A row added after the last one, or inserted before the chosen one: the plus below or above.
IndexedPicture AppendRow() {
    IndexedPicture p = ToolGround();
    Rows(p, 1, 2);
    Plus(p, {8, 12}, 3);
    return p;
}

IndexedPicture InsertRow() {
    IndexedPicture p = ToolGround();
    Plus(p, {8, 4}, 3);
    Rows(p, 8, 2);
    return p;
}

IndexedPicture DeleteRow() {
    IndexedPicture p = ToolGround();
    Rows(p, 2, 4);
    Paint(p, Stroke({1, 8}, {15, 8}, 1.1), kRed);
    return p;
}

// A route as the map draws it: lines between square waypoint marks, the first one green.
void Route(IndexedPicture& p) {
    const std::vector<Pt> marks = {{2.5, 10.5}, {5.5, 2.5}, {12.5, 4.5}};
    Polyline(p, marks, 0.5, kBlack);
    for (size_t k = 0; k < marks.size(); ++k) {
        const Pt m = marks[k];
        Paint(p, RoundedRect(m.x - 2, m.y - 2, m.x + 2, m.y + 2, 0), k ? kBlue : kGreen, kNavy);
    }
}

IndexedPicture AddRoute() {
    IndexedPicture p = ToolGround();
    Route(p);
    Plus(p, {11.5, 11.5}, 3.5);
    return p;
}

IndexedPicture DeleteRoute() {
    IndexedPicture p = ToolGround();
    Route(p);
    Cross(p, {11.5, 11.5}, 3, 1.0);
    return p;
}

// A track as the map draws it, along the top of the picture: its legs in their colours.
const std::vector<Pt> kTrack = {{1, 9}, {4, 2.5}, {8, 7}, {11.5, 2}, {15, 4.5}};

// A whole track, struck out.
IndexedPicture DeleteTrack() {
    IndexedPicture p = ToolGround();
    Polyline(p, kTrack, 1.0, kBlue);
    Cross(p, {11.5, 11.5}, 3, 1.0);
    return p;
}

// A track of two legs whose second leg is taken away: the first stays, the second is only
// dotted, and a red minus (not the cross of a whole track) tells what goes.
IndexedPicture DeleteLeg() {
    IndexedPicture p = ToolGround();
    Polyline(p, {kTrack[0], kTrack[1], kTrack[2]}, 1.0, kBlue);
    for (const Pt& dot : {Pt{10, 4.3}, Pt{12, 2.3}, Pt{14.3, 3.9}})
        Paint(p, Ellipse(dot, 1.1, 1.1), kGray);
    Paint(p, Ellipse(kTrack[2], 1.8, 1.8), kYellow, kBlack);
    Paint(p, Stroke({3, 13}, {13, 13}, 1.2), kRed);
    return p;
}

// Two legs running into one at a joint.
IndexedPicture MergeLegs() {
    IndexedPicture p = ToolGround();
    Polyline(p, {{1.5, 1.5}, {8, 8.5}}, 1.0, kBlue);
    Polyline(p, {{14.5, 1.5}, {8, 8.5}}, 1.0, kTeal);
    Polyline(p, {{8, 8.5}, {8, 15}}, 1.0, kBlue);
    Paint(p, Ellipse({8, 8.5}, 2.5, 2.5), kYellow, kBlack);
    return p;
}

}  // namespace

std::vector<NamedPicture> DrawToolPictures() {
    std::vector<NamedPicture> all;
    all.push_back({"EDIT_APPLY", Apply()});
    all.push_back({"EDIT_DISCARD", Discard()});
    all.push_back({"EDIT_COPY", Copy()});
    all.push_back({"EDIT_PASTE", Paste()});
    all.push_back({"EDIT_SELECT_ALL", SelectAll()});
    all.push_back({"ROW_APPEND", AppendRow()});
    all.push_back({"ROW_INSERT", InsertRow()});
    all.push_back({"ROW_DELETE", DeleteRow()});
    all.push_back({"ROUTE_ADD", AddRoute()});
    all.push_back({"ROUTE_DELETE", DeleteRoute()});
    all.push_back({"TRACK_DELETE", DeleteTrack()});
    all.push_back({"LEG_DELETE", DeleteLeg()});
    all.push_back({"LEG_MERGE", MergeLegs()});
    return all;
}

}  // namespace artwork
