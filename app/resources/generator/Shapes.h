// A small rasteriser for drawing the marks from shapes: a shape answers whether a point lies
// inside it, and painting sets every pixel that the shape covers at least half of (sampled on a
// 4 x 4 grid) to one palette colour, optionally with a one-pixel outline of another. Pixel (x, y)
// covers [x, x + 1) x [y, y + 1), so the centre of a 31-pixel picture lies at 15.5.
#pragma once

#include <functional>
#include <vector>

#include "app/resources/generator/Bmp4.h"

namespace artwork {

inline constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x = 0;
    double y = 0;
};

using Shape = std::function<bool(Pt)>;

Shape Polygon(std::vector<Pt> corners);
// An ellipse turned by `degrees` clockwise about its centre.
Shape Ellipse(Pt centre, double rx, double ry, double degrees = 0);
// A line with round ends: the points within `radius` of the segment a-b.
Shape Stroke(Pt a, Pt b, double radius);
Shape RoundedRect(double left, double top, double right, double bottom, double radius);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
// The shape mirrored about the vertical line x = axis (which is kept as well).
Shape Mirrored(Shape a, double axis);

// A polygon that is symmetric about x = axis, from the corners of its right half (top to bottom).
Shape SymmetricPolygon(const std::vector<Pt>& rightHalf, double axis);

// Paints the covered pixels; with an outline colour, covered pixels next to an uncovered one
// (or to the picture's edge) take the outline colour instead.
void Paint(IndexedPicture& picture, const Shape& shape, uint8_t fill);
void Paint(IndexedPicture& picture, const Shape& shape, uint8_t fill, uint8_t outline);

}  // namespace artwork
