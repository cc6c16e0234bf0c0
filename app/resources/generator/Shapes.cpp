/*
 * Builds shapes as closures that answer for one point, combines them into new closures, and turns
 * them into pixels only when painted. The closures hold their own copies of corners and operands,
 * so a shape stays usable after its inputs are gone. Painting first samples the whole picture into
 * a coverage mask and then writes palette indexes, so later paints cover earlier ones.
 */
#include "app/resources/generator/Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artwork {
namespace {

constexpr int kSamples = 4;

std::vector<bool> Coverage(const IndexedPicture& picture, const Shape& shape) {
    std::vector<bool> covered(picture.index.size(), false);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += shape({x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples});
            // With 16 samples a pixel needs at least 8 hits; exactly half counts as covered.
            covered[static_cast<size_t>(y * picture.width + x)] = hits * 2 >= kSamples * kSamples;
        }
    }
    return covered;
}

}  // namespace

Shape Polygon(std::vector<Pt> corners) {
    return [corners = std::move(corners)](Pt p) {
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Pt a = corners[i], b = corners[j];
            // Each edge crossed to the right of the point flips the answer. Comparing with > on
            // both ends counts a corner shared by two edges once and skips horizontal edges, which
            // would otherwise divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    };
}

Shape Ellipse(Pt centre, double rx, double ry, double degrees) {
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return [=](Pt p) {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        // Turns the point back by the angle, so that the test can use the ellipse's own axes.
        const double u = dx * c + dy * s, v = -dx * s + dy * c;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1;
    };
}

Shape Stroke(Pt a, Pt b, double radius) {
    return [=](Pt p) {
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        // The nearest place on the segment, 0 at a and 1 at b. When both ends coincide it stays 0
        // and the stroke becomes a disc.
        double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape RoundedRect(double left, double top, double right, double bottom, double radius) {
    return [=](Pt p) {
        if (p.x < left || p.x > right || p.y < top || p.y > bottom) return false;
        // The nearest point of the rectangle shrunk by the radius; only near the corners do both
        // distances count. The radius must not exceed half of either side, or the clamp bounds
        // would cross.
        const double cx = std::clamp(p.x, left + radius, right - radius);
        const double cy = std::clamp(p.y, top + radius, bottom - radius);
        const double dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Pt p) { return a(p) || b(p); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Pt p) { return a(p) && b(p); };
}

Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Pt p) { return a(p) && !b(p); };
}

Shape Mirrored(Shape a, double axis) {
    return [a = std::move(a), axis](Pt p) { return a(p) || a({2 * axis - p.x, p.y}); };
}

Shape SymmetricPolygon(const std::vector<Pt>& rightHalf, double axis) {
    std::vector<Pt> corners = rightHalf;
    // Walks back up the mirrored side so the outline closes without crossing itself. A corner on
    // the axis appears twice, which adds only a zero-length edge.
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
        corners.push_back({2 * axis - it->x, it->y});
    return Polygon(std::move(corners));
}

void Paint(IndexedPicture& picture, const Shape& shape, uint8_t fill) {
    const std::vector<bool> covered = Coverage(picture, shape);
    for (size_t i = 0; i < covered.size(); ++i)
        if (covered[i]) picture.index[i] = fill;
}

void Paint(IndexedPicture& picture, const Shape& shape, uint8_t fill, uint8_t outline) {
    const std::vector<bool> covered = Coverage(picture, shape);
    auto on = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
               covered[static_cast<size_t>(y * picture.width + x)];
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!on(x, y)) continue;
            // Only the four direct neighbours count, not diagonal ones. A part one or two pixels
            // wide therefore becomes all outline and shows no fill.
            const bool edge = !on(x - 1, y) || !on(x + 1, y) || !on(x, y - 1) || !on(x, y + 1);
            picture.At(x, y) = edge ? outline : fill;
        }
    }
}

}  // namespace artwork
