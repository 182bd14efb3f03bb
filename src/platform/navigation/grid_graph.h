#pragma once

#include <cstdint>
#include <deque>

#include "platform/component.h"
#include "platform/navigation/nav_grid.h"
#include "platform/navigation/nav_path.h"
#include "platform/navigation/path_search.h"
#include "platform/physics/bounds2d.h"
#include "platform/physics/physics_layers.h"

namespace morvale::platform {

// The walkable ground of the battlefield as a grid of square nodes. A node is blocked when a
// non-trigger collider on a layer of `blockingMask` overlaps its square (shrunk by `clearance`
// on each side, so a collider that only touches the edge does not block). The graph learns of
// colliders only when scanned: Rescan after the map changes (segments spawned, walls built or
// fallen). Flying things do not use it.
//
// One graph serves the scene: the last one enabled is `active()`, which agents search on.
class GridGraph : public Component {
  public:
    float nodeSize = 0.25f;
    float clearance = 0.05f;
    // Keeps walking figures this far from what blocks them: a node is also blocked when a
    // blocking collider comes within this distance of its square.
    float agentRadius = 0.0f;
    uint32_t blockingMask = PhysicsLayers::kWalkBlocking;
    // Nodes one search may expand before it settles for the closest node found.
    int32_t maxSearchNodes = 20000;
    // Nodes all agents together may expand in one frame; an agent over it keeps its request
    // pending until the next frame (the first search of a frame always runs).
    int32_t frameSearchBudget = 60000;

    static GridGraph* active() { return _active; }

    // Sets the covered area (rounded out to whole nodes) and scans all of it.
    void SetBounds(const Bounds2D& area);
    // Grows the covered area to hold `area` (never shrinks); scans only the new nodes.
    void GrowToInclude(const Bounds2D& area);
    Bounds2D bounds() const { return _grid.bounds(); }
    const NavGrid& grid() const { return _grid; }

    // Recomputes every node, or the nodes overlapping `area`, from the colliders now present.
    // Inside a construction scope (a template or scene being built) the colliders being made
    // are not switched on yet, so the scan waits until the next search or Update.
    void Rescan();
    void Rescan(const Bounds2D& area);

    // A look ahead: the grid as a whole Rescan would make it from the colliders now present,
    // regions labelled, while the graph itself stays as it is (the figures keep to what it knows).
    NavGrid ScanAhead() const;
    // A path on such a grid, searched as FindPath searches the graph.
    NavPath FindPathOn(const NavGrid& grid, Vector2 start, Vector2 goal);

    bool IsWalkable(Vector2 point) const;
    // A path from start to goal now, ignoring the frame budget.
    NavPath FindPath(Vector2 start, Vector2 goal);
    // The same within the frame budget; false (and no search) when this frame's budget is
    // spent.
    bool TryFindPath(Vector2 start, Vector2 goal, NavPath& path);

    // Counts the rescans that changed at least one node.
    uint64_t changeSerial() const { return _changeSerial; }
    // Whether a rescan after `serial` changed a node that touches `area` (or any node, for a
    // path that did not reach its goal, which a change anywhere may open).
    bool ChangedSince(uint64_t serial, const Bounds2D& area, bool anywhere) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Defer(const Bounds2D& area);
    void ApplyDeferred();
    struct Change {
        uint64_t serial;
        Bounds2D area;
    };
    void ScanNodes(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { ScanNodesOf(_grid, x0, y0, x1, y1); }
    void ScanNodesOf(NavGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // The world rectangle of a block of nodes (inclusive).
    Bounds2D NodeArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return NodeAreaOf(_grid, x0, y0, x1, y1);
    }
    static Bounds2D NodeAreaOf(const NavGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RecordChange(const Bounds2D& area);

    NavGrid _grid;
    PathSearch _search;
    uint64_t _changeSerial = 0;
    // The last graph switched on and still on; every walking figure asks for it twice a frame.
    static inline GridGraph* _active = nullptr;
    std::deque<Change> _changes;
    int64_t _budgetFrame = -1;
    int64_t _budgetUsed = 0;
    bool _hasDeferred = false;
    Bounds2D _deferred;
};

}  // namespace morvale::platform
