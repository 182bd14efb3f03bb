/*
 * Does rectangle arithmetic for world-space areas. Only centre and size are stored; the tests and
 * Union work on corners derived from them at each call.
 */
#pragma once

#include <algorithm>

#include "platform/vector.h"

namespace morvale::platform {

// An axis-aligned rectangle in world units, by centre and full size.
struct Bounds2D {
    Vector2 center;
    Vector2 size;

    // Corners (1, 2) and (5, 4) give centre (3, 3) and size (4, 2). min must not exceed max: a
    // negative size makes Contains reject every point.
    static Bounds2D FromMinMax(Vector2 min, Vector2 max) {
        return {{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, {max.x - min.x, max.y - min.y}};
    }

    Vector2 extents() const { return {size.x * 0.5f, size.y * 0.5f}; }
    Vector2 min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    Vector2 max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }

    bool Contains(Vector2 point) const {
        Vector2 lo = min();
        Vector2 hi = max();
        // Edges count as inside, and in Intersects rectangles that merely touch do meet.
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
    }
    bool Intersects(const Bounds2D& other) const {
        Vector2 lo = min();
        Vector2 hi = max();
        Vector2 otherLo = other.min();
        Vector2 otherHi = other.max();
        return lo.x <= otherHi.x && otherLo.x <= hi.x && lo.y <= otherHi.y && otherLo.y <= hi.y;
    }
    // The smallest rectangle holding both.
    Bounds2D Union(const Bounds2D& other) const {
        Vector2 lo = min();
        Vector2 hi = max();
        Vector2 otherLo = other.min();
        Vector2 otherHi = other.max();
        return FromMinMax({std::min(lo.x, otherLo.x), std::min(lo.y, otherLo.y)},
                          {std::max(hi.x, otherHi.x), std::max(hi.y, otherHi.y)});
    }
    // Compares the floats exactly, so rounding alone can make two rectangles differ.
    friend bool operator==(const Bounds2D&, const Bounds2D&) = default;
};

}  // namespace morvale::platform
