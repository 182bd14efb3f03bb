/*
 * Works out where world points fall on the grid, which walkable nodes connect, and whether a
 * straight line between two points stays on open nodes. Everything here leans on Walkable being
 * false off the grid, so neighbours and steps need no bounds checks of their own.
 */
#include "platform/navigation/nav_grid.h"

#include <cmath>
#include <limits>
#include <vector>

namespace morvale::platform {

namespace {

// The node index along one axis, pinned to one past either end so that far-off points (and
// points that are not numbers, which land below) stay off the grid without overflowing.
int32_t Cell(float world, float origin, float nodeSize, int32_t count) {
    // With origin 0, nodes of 0.25 and 8 columns, 1.1 gives 4, while 5 gives 20 and is pinned to
    // 8.
    double cell = std::floor((static_cast<double>(world) - origin) / nodeSize);
    if (!(cell >= -1.0)) {
        return -1;
    }
    return cell > count ? count : static_cast<int32_t>(cell);
}

}  // namespace

int32_t NavGrid::ColumnOf(float worldX) const {
    return Cell(worldX, origin.x, nodeSize, width);
}

int32_t NavGrid::RowOf(float worldY) const {
    return Cell(worldY, origin.y, nodeSize, height);
}

// Flood fill from each unlabelled open node, numbering the areas from 0. It keeps its own stack,
// since recursion could run too deep on a large grid. Three nodes in a row with the middle one
// blocked get 0, -1, 1.
void NavGrid::LabelRegions() {
    region.assign(blocked.size(), -1);
    std::vector<int32_t> stack;
    int32_t next = 0;
    for (size_t seed = 0; seed < blocked.size(); ++seed) {
        if (blocked[seed] != 0 || region[seed] >= 0) {
            continue;
        }
        region[seed] = next;
        stack.push_back(static_cast<int32_t>(seed));
        while (!stack.empty()) {
            int32_t node = stack.back();
            stack.pop_back();
            int32_t x = node % width;
            int32_t y = node / width;
            const int32_t neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& [nx, ny] : neighbours) {
                if (Walkable(nx, ny) && region[static_cast<size_t>(Index(nx, ny))] < 0) {
                    // Labelled when pushed, not when popped, so no node enters the stack twice.
                    region[static_cast<size_t>(Index(nx, ny))] = next;
                    stack.push_back(Index(nx, ny));
                }
            }
        }
        ++next;
    }
}

bool NavGrid::LineOfSight(Vector2 a, Vector2 b) const {
    // Also keeps the conversions to whole nodes below within range.
    if (!Covers(a) || !Covers(b)) {
        return false;
    }
    // Walks the nodes the segment crosses, in grid units (one node = 1).
    double ax = (a.x - origin.x) / nodeSize;
    double ay = (a.y - origin.y) / nodeSize;
    double bx = (b.x - origin.x) / nodeSize;
    double by = (b.y - origin.y) / nodeSize;
    auto x = static_cast<int32_t>(std::floor(ax));
    auto y = static_cast<int32_t>(std::floor(ay));
    auto endX = static_cast<int32_t>(std::floor(bx));
    auto endY = static_cast<int32_t>(std::floor(by));
    // The walk tests only nodes it steps into, so the starting node must be tested here.
    if (!Walkable(x, y) || !Walkable(endX, endY)) {
        return false;
    }
    double dx = bx - ax;
    double dy = by - ay;
    int32_t stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    int32_t stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Progress along the segment runs from 0 to 1, and this is the share needed to cross one
    // column: a quarter when dx is 4. An axis without movement gets infinity, so it is never
    // chosen.
    double tDeltaX = stepX != 0 ? std::fabs(1.0 / dx) : kInfinity;
    double tDeltaY = stepY != 0 ? std::fabs(1.0 / dy) : kInfinity;
    // Progress at the first column line: from 1.25 with dx 4 it is 0.75 * 0.25 = 0.1875.
    double tMaxX = stepX > 0 ? (std::floor(ax) + 1.0 - ax) * tDeltaX
                             : (stepX < 0 ? (ax - std::floor(ax)) * tDeltaX : kInfinity);
    double tMaxY = stepY > 0 ? (std::floor(ay) + 1.0 - ay) * tDeltaY
                             : (stepY < 0 ? (ay - std::floor(ay)) * tDeltaY : kInfinity);
    constexpr double kCorner = 1e-9;
    // Enough steps to cross the whole segment; guards against rounding at the very end.
    int32_t steps = std::abs(endX - x) + std::abs(endY - y) + 2;
    while ((x != endX || y != endY) && steps-- > 0) {
        if (std::fabs(tMaxX - tMaxY) < kCorner) {
            // Through a corner: the figure would brush both nodes beside it.
            if (!Walkable(x + stepX, y) || !Walkable(x, y + stepY)) {
                return false;
            }
            x += stepX;
            y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (tMaxX < tMaxY) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            y += stepY;
            tMaxY += tDeltaY;
        }
        // Both kinds of step end here, so each node entered is tested.
        if (!Walkable(x, y)) {
            return false;
        }
    }
    return true;
}

}  // namespace morvale::platform
