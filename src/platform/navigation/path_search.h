#pragma once

#include <cstdint>
#include <vector>

#include "platform/navigation/nav_grid.h"
#include "platform/navigation/nav_path.h"
#include "platform/vector.h"

namespace morvale::platform {

// A* over a NavGrid with eight neighbours. A diagonal step needs both nodes beside it to be
// walkable, so a path never cuts a blocked corner. Ties are broken by node index, so the same
// grid and the same query always give the same path. The search expands at most `maxNodes`
// nodes; when the goal cannot be reached (or the budget runs out) the path leads to the
// reached node closest to the goal. On a grid with labelled regions a goal outside the start's
// region is known to be unreachable at once, and the search goes straight to the node of the
// start's region closest to it (ties: nearer the start, then lower index). The result is
// smoothed by line of sight.
//
// It keeps its work buffers between searches, so one instance serves many agents cheaply.
class PathSearch {
  public:
    // A start inside a blocked node walks out through the nearest walkable node; a start off
    // the grid gives an empty, incomplete path.
    NavPath Find(const NavGrid& grid, Vector2 start, Vector2 goal, int32_t maxNodes);

    // Drops the points that a straight walk between their neighbours can skip.
    static void Smooth(const NavGrid& grid, std::vector<Vector2>& points);

  private:
    struct OpenEntry {
        int64_t f;
        int64_t h;
        int32_t node;
    };
    void Prepare(size_t nodeCount);
    static int32_t ClosestInRegion(const NavGrid& grid, int32_t region, int32_t startX, int32_t startY,
                                   int32_t goalX, int32_t goalY);
    bool NearestWalkable(const NavGrid& grid, int32_t& x, int32_t& y) const;

    std::vector<int64_t> _cost;
    std::vector<int32_t> _parent;
    std::vector<uint32_t> _visitStamp;
    std::vector<uint32_t> _closedStamp;
    std::vector<OpenEntry> _open;
    uint32_t _stamp = 0;
};

}  // namespace morvale::platform
