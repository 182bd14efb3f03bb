#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/bounds2d.h"
#include "platform/vector.h"

namespace morvale::platform {

// The nodes of the path-finding grid: square cells of `nodeSize` from `origin` (the lower-left
// corner), `width` columns by `height` rows, each walkable or blocked. Node (x, y) has index
// y * width + x; its centre is origin + ((x + 0.5), (y + 0.5)) * nodeSize.
struct NavGrid {
    Vector2 origin;
    float nodeSize = 0.25f;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> blocked;
    // Connected walkable areas: nodes with the same label reach each other, blocked nodes have
    // -1. Empty until LabelRegions runs; searches use it to skip hopeless ones.
    std::vector<int32_t> region;

    void Resize(Vector2 newOrigin, float newNodeSize, int32_t newWidth, int32_t newHeight) {
        origin = newOrigin;
        nodeSize = newNodeSize;
        width = newWidth;
        height = newHeight;
        blocked.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        region.clear();
    }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int32_t Index(int32_t x, int32_t y) const { return y * width + x; }
    bool Walkable(int32_t x, int32_t y) const {
        return Contains(x, y) && blocked[static_cast<size_t>(Index(x, y))] == 0;
    }
    void SetBlocked(int32_t x, int32_t y, bool isBlocked) {
        blocked[static_cast<size_t>(Index(x, y))] = isBlocked ? 1 : 0;
    }
    // Whether the point lies on the grid (false for points that are not numbers).
    bool Covers(Vector2 point) const {
        Bounds2D area = bounds();
        return width > 0 && point.x >= area.min().x && point.x < area.max().x && point.y >= area.min().y &&
               point.y < area.max().y;
    }
    // The column and row holding a world point: -1 or width/height for points off the grid.
    int32_t ColumnOf(float worldX) const;
    int32_t RowOf(float worldY) const;
    Vector2 Center(int32_t x, int32_t y) const {
        return {origin.x + (static_cast<float>(x) + 0.5f) * nodeSize,
                origin.y + (static_cast<float>(y) + 0.5f) * nodeSize};
    }
    Bounds2D bounds() const {
        return Bounds2D::FromMinMax(origin, {origin.x + static_cast<float>(width) * nodeSize,
                                             origin.y + static_cast<float>(height) * nodeSize});
    }
    // Labels the connected areas (see `region`). Diagonal steps need both straight neighbours
    // open, so straight neighbours alone decide what is connected.
    void LabelRegions();
    bool HasRegions() const { return region.size() == blocked.size() && !blocked.empty(); }

    // Whether a figure can walk straight from a to b: every node the segment crosses is
    // walkable, and where it passes exactly through a corner, both nodes beside it are.
    bool LineOfSight(Vector2 a, Vector2 b) const;
};

}  // namespace morvale::platform
