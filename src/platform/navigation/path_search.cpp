/*
 * Turns a start and a goal in world units into walking points on a NavGrid. Find maps both to
 * nodes, swaps a goal in another region for a node it can reach, expands nodes from a heap,
 * follows the parents back from the best node and lets Smooth thin out the points. The work
 * buffers are indexed by node number, counted row by row, and belong to the instance, so Prepare
 * must run before each search and two searches must not share an instance at the same time.
 */
#include "platform/navigation/path_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morvale::platform {

namespace {

// Step lengths are whole numbers, a thousand to one node width, so that sums and comparisons are
// exact and ties are real ties.
constexpr int64_t kStraight = 1000;
constexpr int64_t kDiagonal = 1414;

// Length of the shortest eight-way walk if nothing were blocked. For dx 3 and dy 1 it is 4000 -
// 586 = 3414, that is two straight steps and one diagonal. As it never exceeds the true cost, it
// can serve as the search's estimate.
int64_t Octile(int32_t dx, int32_t dy) {
    int64_t ax = std::abs(dx);
    int64_t ay = std::abs(dy);
    return kStraight * (ax + ay) + (kDiagonal - 2 * kStraight) * std::min(ax, ay);
}

// The neighbours in a fixed order: the four straight ones first, then the diagonals.
constexpr int32_t kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int32_t kStepY[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// The standard heap functions keep the largest element in front, so ordering by "later" brings out
// the smallest f. Among equal f the entry with the smaller h, nearer the goal, comes first, then
// the lower node.
bool Later(const auto& a, const auto& b) {
    if (a.f != b.f) {
        return a.f > b.f;
    }
    if (a.h != b.h) {
        return a.h > b.h;
    }
    return a.node > b.node;
}

}  // namespace

// A buffer entry counts only while its stamp equals _stamp, so raising _stamp forgets the last
// search without clearing the arrays. When the counter wraps to 0, old stamps could match again,
// so they are wiped and counting restarts at 1.
void PathSearch::Prepare(size_t nodeCount) {
    if (_cost.size() != nodeCount) {
        _cost.assign(nodeCount, 0);
        _parent.assign(nodeCount, -1);
        _visitStamp.assign(nodeCount, 0);
        _closedStamp.assign(nodeCount, 0);
        _stamp = 0;
    }
    if (++_stamp == 0) {
        std::fill(_visitStamp.begin(), _visitStamp.end(), 0);
        std::fill(_closedStamp.begin(), _closedStamp.end(), 0);
        _stamp = 1;
    }
    _open.clear();
}

bool PathSearch::NearestWalkable(const NavGrid& grid, int32_t& x, int32_t& y) const {
    // Rings of growing size around the node; in each ring the nearest by distance, ties by index.
    int32_t limit = std::max(grid.width, grid.height);
    // The largest ring spans the longer side of the grid, enough to get from any node to any
    // other. x and y change only on success.
    for (int32_t ring = 1; ring <= limit; ++ring) {
        int64_t bestDistance = -1;
        int32_t bestX = 0;
        int32_t bestY = 0;
        for (int32_t dy = -ring; dy <= ring; ++dy) {
            for (int32_t dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring || !grid.Walkable(x + dx, y + dy)) {
                    continue;
                }
                int64_t distance = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    bestX = x + dx;
                    bestY = y + dy;
                }
            }
        }
        if (bestDistance >= 0) {
            x = bestX;
            y = bestY;
            return true;
        }
    }
    return false;
}

// Looks at every node of the grid once, without searching. Nodes come in rising order and only a
// strictly better one replaces the best, which is what leaves the lower index in a tie.
int32_t PathSearch::ClosestInRegion(const NavGrid& grid, int32_t region, int32_t startX, int32_t startY,
                                    int32_t goalX, int32_t goalY) {
    int32_t best = grid.Index(startX, startY);
    int64_t bestCloseness = -1;
    int64_t bestFromStart = 0;
    for (int32_t node = 0; node < static_cast<int32_t>(grid.region.size()); ++node) {
        if (grid.region[static_cast<size_t>(node)] != region) {
            continue;
        }
        int32_t x = node % grid.width;
        int32_t y = node / grid.width;
        int64_t closeness =
            static_cast<int64_t>(goalX - x) * (goalX - x) + static_cast<int64_t>(goalY - y) * (goalY - y);
        int64_t fromStart = Octile(x - startX, y - startY);
        if (bestCloseness < 0 || closeness < bestCloseness ||
            (closeness == bestCloseness && fromStart < bestFromStart)) {
            best = node;
            bestCloseness = closeness;
            bestFromStart = fromStart;
        }
    }
    return best;
}

NavPath PathSearch::Find(const NavGrid& grid, Vector2 start, Vector2 goal, int32_t maxNodes) {
    NavPath result;
    // A goal that is not a number would pass through std::clamp unchanged, so it has to be turned
    // away before the mapping to nodes.
    if (!grid.Covers(start) || !std::isfinite(goal.x) || !std::isfinite(goal.y)) {
        return result;
    }
    int32_t startX = grid.ColumnOf(start.x);
    int32_t startY = grid.RowOf(start.y);
    if (!grid.Contains(startX, startY)) {
        return result;
    }
    bool startBlocked = !grid.Walkable(startX, startY);
    if (startBlocked && !NearestWalkable(grid, startX, startY)) {
        return result;
    }
    bool goalOnGrid = grid.Covers(goal);
    Bounds2D area = grid.bounds();
    // A goal off the grid is pulled to the nearest edge. The position is clamped before the
    // conversion, and the column again after it, so that a goal exactly on the far edge still
    // gives a valid index.
    int32_t goalX =
        std::clamp(grid.ColumnOf(std::clamp(goal.x, area.min().x, area.max().x)), 0, grid.width - 1);
    int32_t goalY =
        std::clamp(grid.RowOf(std::clamp(goal.y, area.min().y, area.max().y)), 0, grid.height - 1);
    int32_t goalNode = grid.Index(goalX, goalY);
    int32_t startNode = grid.Index(startX, startY);
    bool goalReachable = true;
    if (grid.HasRegions() &&
        grid.region[static_cast<size_t>(goalNode)] != grid.region[static_cast<size_t>(startNode)]) {
        // The goal lies in another area (or on a blocked node): head straight for the node of
        // the start's area closest to it instead of searching the whole area for it.
        goalReachable = false;
        goalNode =
            ClosestInRegion(grid, grid.region[static_cast<size_t>(startNode)], startX, startY, goalX, goalY);
        goalX = goalNode % grid.width;
        goalY = goalNode / grid.width;
    }

    Prepare(grid.blocked.size());
    _cost[static_cast<size_t>(startNode)] = 0;
    _parent[static_cast<size_t>(startNode)] = -1;
    _visitStamp[static_cast<size_t>(startNode)] = _stamp;
    // The heap starts with the start node alone, whose cost is 0, so f equals h.
    int64_t startH = Octile(goalX - startX, goalY - startY);
    _open.push_back({startH, startH, startNode});

    int32_t best = startNode;
    int64_t bestCloseness = static_cast<int64_t>(goalX - startX) * (goalX - startX) +
                            static_cast<int64_t>(goalY - startY) * (goalY - startY);
    bool reached = false;
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return Later(a, b); };
    while (!_open.empty() && result.expanded < maxNodes) {
        std::pop_heap(_open.begin(), _open.end(), later);
        OpenEntry entry = _open.back();
        _open.pop_back();
        auto node = static_cast<size_t>(entry.node);
        // A node is pushed again when a cheaper way to it turns up. Its older entry surfaces later
        // and is dropped here, without counting towards maxNodes.
        if (_closedStamp[node] == _stamp) {
            continue;
        }
        _closedStamp[node] = _stamp;
        ++result.expanded;
        int32_t x = entry.node % grid.width;
        int32_t y = entry.node / grid.width;
        // The estimate never drops by more than a step costs, so a node's cost is final once it is
        // taken from the heap. The search can stop here, and closed nodes need no reopening.
        if (entry.node == goalNode) {
            best = entry.node;
            reached = true;
            break;
        }
        int64_t closeness =
            static_cast<int64_t>(goalX - x) * (goalX - x) + static_cast<int64_t>(goalY - y) * (goalY - y);
        // Remembers where to end if the goal is never taken out: the expanded node with the
        // smallest squared distance to it, and among equals the one cheaper to walk to.
        if (closeness < bestCloseness ||
            (closeness == bestCloseness && _cost[node] < _cost[static_cast<size_t>(best)])) {
            best = entry.node;
            bestCloseness = closeness;
        }
        for (int32_t i = 0; i < 8; ++i) {
            int32_t nx = x + kStepX[i];
            int32_t ny = y + kStepY[i];
            if (!grid.Walkable(nx, ny)) {
                continue;
            }
            // Relies on the order of kStepX and kStepY: indices 0 to 3 are straight, 4 to 7
            // diagonal.
            bool diagonal = i >= 4;
            if (diagonal && (!grid.Walkable(x + kStepX[i], y) || !grid.Walkable(x, y + kStepY[i]))) {
                continue;
            }
            auto next = static_cast<size_t>(grid.Index(nx, ny));
            if (_closedStamp[next] == _stamp) {
                continue;
            }
            int64_t cost = _cost[node] + (diagonal ? kDiagonal : kStraight);
            // _cost[next] may be left over from an earlier search, so it is compared only if the
            // stamp is current.
            if (_visitStamp[next] == _stamp && cost >= _cost[next]) {
                continue;
            }
            _visitStamp[next] = _stamp;
            _cost[next] = cost;
            _parent[next] = entry.node;
            int64_t h = Octile(goalX - nx, goalY - ny);
            _open.push_back({cost + h, h, static_cast<int32_t>(next)});
            std::push_heap(_open.begin(), _open.end(), later);
        }
    }

    std::vector<int32_t> chain;
    for (int32_t node = best; node != -1; node = _parent[static_cast<size_t>(node)]) {
        chain.push_back(node);
    }
    std::reverse(chain.begin(), chain.end());
    // Reaching goalNode is not enough: it may be the edge node of a goal off the grid or the
    // substitute from ClosestInRegion.
    result.complete = reached && goalOnGrid && goalReachable;
    result.points.reserve(chain.size() + 1);
    result.points.push_back(start);
    // The start node's centre stands for the start itself, unless the start was inside a
    // blocked node and must first step out to it.
    for (size_t i = startBlocked ? 0 : 1; i < chain.size(); ++i) {
        int32_t node = chain[i];
        result.points.push_back(grid.Center(node % grid.width, node / grid.width));
    }
    if (result.complete) {
        // The exact goal takes the place of its node's centre. If start and goal share a node, the
        // chain adds no centre and the goal is appended, giving two points.
        if (result.points.size() > 1) {
            result.points.back() = goal;
        } else {
            result.points.push_back(goal);
        }
    }
    Smooth(grid, result.points);
    return result;
}

// From each kept point it moves on while the next one is still in sight. If point 0 of five sees 2
// and 3 but not 4, then 0, 3 and 4 remain. Neighbouring points are joined without a test, so the
// loop always advances and the last point is kept.
void PathSearch::Smooth(const NavGrid& grid, std::vector<Vector2>& points) {
    if (points.size() < 3) {
        return;
    }
    std::vector<Vector2> kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    size_t anchor = 0;
    while (anchor + 1 < points.size()) {
        size_t next = anchor + 1;
        while (next + 1 < points.size() && grid.LineOfSight(points[anchor], points[next + 1])) {
            ++next;
        }
        kept.push_back(points[next]);
        anchor = next;
    }
    points = std::move(kept);
}

}  // namespace morvale::platform
