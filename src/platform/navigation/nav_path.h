#pragma once

#include <vector>

#include "platform/vector.h"

namespace morvale::platform {

// A walkable route in world points, from the start to the end. `complete` is false when the
// destination could not be reached and the route ends at the closest reachable place instead.
struct NavPath {
    std::vector<Vector2> points;
    bool complete = false;
    // Nodes the search expanded, for budgets and benchmarks.
    int32_t expanded = 0;
};

}  // namespace morvale::platform
