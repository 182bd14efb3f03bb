/*
 * Turns physics colliders into a grid of walkable and blocked nodes, keeps that grid current and
 * answers path requests on it. A change to the grid runs in a fixed order: sync the physics, scan
 * nodes, relabel the regions, then record the changed area under a new serial, which agents
 * compare with the serial they hold to decide whether to plan again. Scans asked for during
 * construction are merged into one waiting rectangle, which the next Update or FindPath outside
 * construction applies.
 */
#include "platform/navigation/grid_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace morvale::platform {

namespace {

// The graphs switched on, the last one the active one.
std::vector<GridGraph*>& EnabledGraphs() {
    // Built on first use, so it exists before any graph is added, whatever the order of static
    // initialisation.
    static std::vector<GridGraph*> graphs;
    return graphs;
}

// Changes remembered for agents that have not looked since; older ones count as touching.
constexpr size_t kRememberedChanges = 64;

}  // namespace

void GridGraph::OnEnable() {
    EnabledGraphs().push_back(this);
    _active = this;
}

// With A and then B enabled, switching B off makes A active again, while switching A off leaves B
// active.
void GridGraph::OnDisable() {
    auto& graphs = EnabledGraphs();
    std::erase(graphs, this);
    _active = graphs.empty() ? nullptr : graphs.back();
}

namespace {

// Beyond any strip; an area past it is refused rather than allocated.
constexpr int64_t kMaxNodes = 4'000'000;

bool Reasonable(const Bounds2D& area, float nodeSize) {
    // Written as a negated test so that a node size that is not a number fails too.
    if (!(nodeSize > 0.0f) || !std::isfinite(nodeSize)) {
        return false;
    }
    Vector2 lo = area.min();
    Vector2 hi = area.max();
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) {
        return false;
    }
    // The extra column allows for rounding out at both ends: with nodes of 0.25, an area from 0.1
    // to 1.1 is four nodes wide but touches five. Doubles keep huge areas from overflowing before
    // the comparison.
    double columns = std::ceil((static_cast<double>(hi.x) - lo.x) / nodeSize) + 1.0;
    double rows = std::ceil((static_cast<double>(hi.y) - lo.y) / nodeSize) + 1.0;
    return columns * rows <= static_cast<double>(kMaxNodes);
}

}  // namespace

// A refused area leaves the present grid untouched.
void GridGraph::SetBounds(const Bounds2D& area) {
    if (!Reasonable(area, nodeSize)) {
        return;
    }
    Vector2 lo = area.min();
    Vector2 hi = area.max();
    // Rounding to whole multiples of the node size puts every grid of that size on the same
    // lattice, which lets GrowToInclude carry old nodes over by a whole-number shift.
    auto x0 = static_cast<int32_t>(std::floor(lo.x / nodeSize));
    auto y0 = static_cast<int32_t>(std::floor(lo.y / nodeSize));
    auto x1 = static_cast<int32_t>(std::ceil(hi.x / nodeSize));
    auto y1 = static_cast<int32_t>(std::ceil(hi.y / nodeSize));
    _grid.Resize({static_cast<float>(x0) * nodeSize, static_cast<float>(y0) * nodeSize}, nodeSize,
                 std::max(1, x1 - x0), std::max(1, y1 - y0));
    Engine::Current().physics().SyncTransforms();
    ScanNodes(0, 0, _grid.width - 1, _grid.height - 1);
    // Resize emptied the labels, so they are rebuilt before any search reads them.
    _grid.LabelRegions();
    RecordChange(_grid.bounds());
    if (Engine::Current().constructing()) {
        Defer(_grid.bounds());
    }
}

void GridGraph::GrowToInclude(const Bounds2D& area) {
    // Nodes of another size cannot be carried over, so the grid is built anew.
    if (_grid.width == 0 || _grid.nodeSize != nodeSize) {
        SetBounds(area);
        return;
    }
    Bounds2D old = _grid.bounds();
    Bounds2D wanted = old.Union(area);
    if (!Reasonable(wanted, nodeSize)) {
        return;
    }
    Vector2 lo = wanted.min();
    Vector2 hi = wanted.max();
    // The old bounds already lie on node lines, where division may give 11.99999 instead of 12.
    // Without the small nudge, floor would give 11 and add a needless column.
    auto x0 = static_cast<int32_t>(std::floor(lo.x / nodeSize + 1e-4f));
    auto y0 = static_cast<int32_t>(std::floor(lo.y / nodeSize + 1e-4f));
    auto x1 = static_cast<int32_t>(std::ceil(hi.x / nodeSize - 1e-4f));
    auto y1 = static_cast<int32_t>(std::ceil(hi.y / nodeSize - 1e-4f));
    auto oldX0 = static_cast<int32_t>(std::lround(_grid.origin.x / nodeSize));
    auto oldY0 = static_cast<int32_t>(std::lround(_grid.origin.y / nodeSize));
    // The nudge could also trim a sliver, so the old rectangle is kept in full.
    x0 = std::min(x0, oldX0);
    y0 = std::min(y0, oldY0);
    x1 = std::max(x1, oldX0 + _grid.width);
    y1 = std::max(y1, oldY0 + _grid.height);
    if (x0 == oldX0 && y0 == oldY0 && x1 - x0 == _grid.width && y1 - y0 == _grid.height) {
        return;
    }
    // Resize clears every node, so the old states are copied out first.
    NavGrid previous = _grid;
    _grid.Resize({static_cast<float>(x0) * nodeSize, static_cast<float>(y0) * nodeSize}, nodeSize, x1 - x0,
                 y1 - y0);
    // If the old grid began at lattice column 8 and the new one begins at 5, the shift is 3 and
    // old column 0 becomes column 3.
    int32_t shiftX = oldX0 - x0;
    int32_t shiftY = oldY0 - y0;
    for (int32_t y = 0; y < previous.height; ++y) {
        for (int32_t x = 0; x < previous.width; ++x) {
            _grid.SetBlocked(x + shiftX, y + shiftY, !previous.Walkable(x, y));
        }
    }
    Engine::Current().physics().SyncTransforms();
    // The new strips around the old rectangle: below, above, left, right.
    int32_t right = shiftX + previous.width;
    int32_t top = shiftY + previous.height;
    Bounds2D grown;
    bool any = false;
    // Scans one strip and adds it to the area reported as changed; the carried-over nodes are not
    // part of that area unless the union of strips spans them.
    auto scanStrip = [&](int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1) {
        ScanNodes(sx0, sy0, sx1, sy1);
        Bounds2D strip = NodeArea(sx0, sy0, sx1, sy1);
        grown = any ? grown.Union(strip) : strip;
        any = true;
    };
    // The strips below and above take the full width, those at the sides just the old rows, so no
    // corner is scanned twice.
    if (shiftY > 0) {
        scanStrip(0, 0, _grid.width - 1, shiftY - 1);
    }
    if (top < _grid.height) {
        scanStrip(0, top, _grid.width - 1, _grid.height - 1);
    }
    if (shiftX > 0) {
        scanStrip(0, shiftY, shiftX - 1, top - 1);
    }
    if (right < _grid.width) {
        scanStrip(right, shiftY, _grid.width - 1, top - 1);
    }
    // New ground can join areas that were separate, so the whole grid is relabelled.
    _grid.LabelRegions();
    // New ground may also open a way for any path that fell short (see ChangedSince).
    RecordChange(grown);
    if (Engine::Current().constructing()) {
        Defer(grown);
    }
}

void GridGraph::Rescan() {
    if (_grid.width == 0) {
        return;
    }
    Rescan(_grid.bounds());
}

// Compares the nodes before and after the scan, so that a scan that alters nothing leaves the
// serial alone and agents keep their paths.
void GridGraph::Rescan(const Bounds2D& area) {
    if (_grid.width == 0) {
        return;
    }
    if (Engine::Current().constructing()) {
        Defer(area);
        return;
    }
    Vector2 lo = area.min();
    Vector2 hi = area.max();
    // An area wholly off the grid ends up with its first column or row past its last, and is
    // dropped below.
    int32_t x0 = std::max(0, _grid.ColumnOf(lo.x));
    int32_t y0 = std::max(0, _grid.RowOf(lo.y));
    int32_t x1 = std::min(_grid.width - 1, _grid.ColumnOf(hi.x));
    int32_t y1 = std::min(_grid.height - 1, _grid.RowOf(hi.y));
    if (x0 > x1 || y0 > y1) {
        return;
    }
    std::vector<uint8_t> before;
    before.reserve(static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            before.push_back(_grid.Walkable(x, y) ? 0 : 1);
        }
    }
    Engine::Current().physics().SyncTransforms();
    ScanNodes(x0, y0, x1, y1);
    // Starts inside out, so the first changed node sets all four sides and an untouched rectangle
    // is recognised by its first column exceeding its last.
    int32_t changedX0 = x1 + 1;
    int32_t changedY0 = y1 + 1;
    int32_t changedX1 = x0 - 1;
    int32_t changedY1 = y0 - 1;
    size_t i = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x, ++i) {
            if (before[i] != (_grid.Walkable(x, y) ? 0 : 1)) {
                changedX0 = std::min(changedX0, x);
                changedY0 = std::min(changedY0, y);
                changedX1 = std::max(changedX1, x);
                changedY1 = std::max(changedY1, y);
            }
        }
    }
    if (changedX0 > changedX1) {
        return;
    }
    _grid.LabelRegions();
    RecordChange(NodeArea(changedX0, changedY0, changedX1, changedY1));
}

Bounds2D GridGraph::NodeAreaOf(const NavGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Vector2 lo{grid.origin.x + static_cast<float>(x0) * grid.nodeSize,
               grid.origin.y + static_cast<float>(y0) * grid.nodeSize};
    // The last node is inclusive, so its far edge is one further on: nodes 2 to 3 of size 0.25
    // span 0.5 to 1.0 from the origin.
    Vector2 hi{grid.origin.x + static_cast<float>(x1 + 1) * grid.nodeSize,
               grid.origin.y + static_cast<float>(y1 + 1) * grid.nodeSize};
    return Bounds2D::FromMinMax(lo, hi);
}

void GridGraph::RecordChange(const Bounds2D& area) {
    // Serials rise by exactly one per entry; ChangedSince relies on this to notice forgotten
    // changes.
    ++_changeSerial;
    _changes.push_back({_changeSerial, area});
    if (_changes.size() > kRememberedChanges) {
        _changes.pop_front();
    }
}

// Opens the whole block first, then lets each collider close the nodes it overlaps, so the exact
// shape test runs just for nodes near a collider.
void GridGraph::ScanNodesOf(NavGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            grid.SetBlocked(x, y, false);
        }
    }
    PhysicsWorld& physics = Engine::Current().physics();
    Bounds2D area = NodeAreaOf(grid, x0, y0, x1, y1);
    float radius = std::max(0.0f, agentRadius);
    // With nodes of 0.25, clearance 0.05 and radius 0.1, the test square is 0.15 + 0.2 = 0.35
    // wide. The lower limit of 5% keeps it positive when the clearance is large.
    float testSize = std::max(grid.nodeSize * 0.05f, grid.nodeSize - 2.0f * clearance) + 2.0f * radius;
    // Widened by the radius to find colliders outside the block that still close nodes in it.
    Bounds2D reach{area.center, {area.size.x + 2.0f * radius, area.size.y + 2.0f * radius}};
    for (Collider2D* collider : physics.OverlapBoxAll(reach.center, reach.size, blockingMask, false)) {
        Bounds2D shape = collider->bounds();
        Bounds2D covered{shape.center, {shape.size.x + 2.0f * radius, shape.size.y + 2.0f * radius}};
        int32_t cx0 = std::max(x0, grid.ColumnOf(covered.min().x));
        int32_t cy0 = std::max(y0, grid.RowOf(covered.min().y));
        int32_t cx1 = std::min(x1, grid.ColumnOf(covered.max().x));
        int32_t cy1 = std::min(y1, grid.RowOf(covered.max().y));
        for (int32_t y = cy0; y <= cy1; ++y) {
            for (int32_t x = cx0; x <= cx1; ++x) {
                // A node closed by an earlier collider skips the costlier shape test.
                if (grid.Walkable(x, y) &&
                    physics.OverlapsBox(*collider, grid.Center(x, y), {testSize, testSize})) {
                    grid.SetBlocked(x, y, true);
                }
            }
        }
    }
}

void GridGraph::Defer(const Bounds2D& area) {
    _deferred = _hasDeferred ? _deferred.Union(area) : area;
    _hasDeferred = true;
}

void GridGraph::ApplyDeferred() {
    // During construction Rescan would only defer the area again.
    if (_hasDeferred && !Engine::Current().constructing()) {
        _hasDeferred = false;
        Rescan(_deferred);
    }
}

void GridGraph::Update() {
    ApplyDeferred();
}

NavGrid GridGraph::ScanAhead() const {
    NavGrid grid = _grid;
    if (grid.width == 0) {
        return grid;
    }
    // Reads the colliders where the physics last placed them: moving them here would change
    // what the next physics step sees.
    ScanNodesOf(grid, 0, 0, grid.width - 1, grid.height - 1);
    // The copied labels belong to the old nodes.
    grid.LabelRegions();
    return grid;
}

// Shares the search object with FindPath, but charges nothing to the frame budget.
NavPath GridGraph::FindPathOn(const NavGrid& grid, Vector2 start, Vector2 goal) {
    if (grid.width == 0) {
        return {};
    }
    return _search.Find(grid, start, goal, maxSearchNodes);
}

bool GridGraph::IsWalkable(Vector2 point) const {
    return _grid.Walkable(_grid.ColumnOf(point.x), _grid.RowOf(point.y));
}

NavPath GridGraph::FindPath(Vector2 start, Vector2 goal) {
    ApplyDeferred();
    if (_grid.width == 0) {
        return {};
    }
    return _search.Find(_grid, start, goal, maxSearchNodes);
}

bool GridGraph::TryFindPath(Vector2 start, Vector2 goal, NavPath& path) {
    int64_t frame = Engine::Current().clock().frameCount();
    if (frame != _budgetFrame) {
        _budgetFrame = frame;
        _budgetUsed = 0;
    }
    // Checked before the search, whose cost is not yet known, so the last one may overshoot the
    // budget.
    if (_budgetUsed > 0 && _budgetUsed >= frameSearchBudget) {
        return false;
    }
    path = FindPath(start, goal);
    // A search that expands nothing still costs one, so the free first search is granted once a
    // frame.
    _budgetUsed += std::max(1, path.expanded);
    return true;
}

bool GridGraph::ChangedSince(uint64_t serial, const Bounds2D& area, bool anywhere) const {
    if (serial >= _changeSerial) {
        return false;
    }
    // With changes 37 to 100 remembered, an agent at 36 has missed none that are forgotten, but
    // one at 35 has missed 36 and must assume it mattered.
    if (_changes.empty() || _changes.front().serial > serial + 1) {
        return true;
    }
    for (const Change& change : _changes) {
        if (change.serial > serial && (anywhere || change.area.Intersects(area))) {
            return true;
        }
    }
    return false;
}

}  // namespace morvale::platform
