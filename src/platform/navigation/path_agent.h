#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/component.h"
#include "platform/navigation/nav_path.h"
#include "platform/vector.h"

namespace morvale::platform {

class GridGraph;

// Finds and keeps the way of a walking figure to its destination on the active GridGraph. It
// searches lazily: SetDestination (or a rescan that touches the current path) makes a request,
// and the next Update (or the mover) runs it within the graph's frame budget. It does not move
// the figure itself: a PathMover on the same object does, and switching that off freezes the
// figure on its path. Without a graph the path is the straight line to the destination.
class PathAgent : public Component {
  public:
    float maxSpeed = 1.0f;
    // How close to the end of its path the figure counts as arrived.
    float endReachedDistance = 0.05f;
    // Stopped agents keep their path but do not move.
    bool isStopped = false;
    // Flying figures leave it off: their path is the straight line to the destination.
    bool useGraph = true;

    // Takes the destination and requests a path; also undoes Stop.
    void SetDestination(Vector3 destination);
    Vector3 destination() const { return _destination; }
    // Requests a new path to the current destination.
    void SearchPath();
    void Stop() { isStopped = true; }
    void Go() { isStopped = false; }
    // Forgets the path and the request.
    void ClearPath();
    // Places the figure and drops the path (a new request is made if it had a destination).
    void Teleport(Vector3 position);

    bool pathPending() const { return _pending; }
    bool hasPath() const { return _hasPath; }
    // The path does not reach the destination (it ends at the closest reachable place).
    bool pathPartial() const { return _hasPath && !_path.complete; }
    // At the end of the current path; false while a new path is pending.
    bool reachedEndOfPath() const { return _reachedEnd && !_pending; }
    // Along the path from the figure to its end; infinity while there is no path or a new one
    // is pending.
    float remainingDistance() const;
    // remainingDistance() for a caller that only compares it with `limit`: the sum stops once
    // past the limit, so the answer is exact up to the limit and above it whenever the whole
    // distance is. A long path is then not added up every frame to say "not there yet".
    float remainingDistanceUpTo(float limit) const;
    // The path point the figure is walking towards (its position when there is none).
    Vector3 steeringTarget() const;
    // The last point of the path (the destination when there is no path yet).
    Vector3 endOfPath() const;
    const std::vector<Vector2>& path() const { return _path.points; }
    Vector2 velocity() const { return _velocity; }

    // Runs a pending or outdated search if the budget allows. Update calls it; so does the mover.
    void RefreshPath();
    // Walks up to `distance` along the path (nothing while stopped or without a path).
    void MoveAlong(float distance, float deltaTime);

    void Update() override;
    void OnDisable() override;

  private:
    // RefreshPath once there is something to do: a request, or a change of the graph.
    [[gnu::noinline]] void RefreshPathOn(GridGraph* graph);
    void SetPath(NavPath path);
    float PathRemaining() const;
    // PathRemaining(), adding no further once past `limit` (see remainingDistanceUpTo).
    float PathRemainingUpTo(float limit) const;
    // PathRemaining() <= limit, without adding up the rest of a long path once past the limit.
    bool PathRemainingAtMost(float limit) const { return PathRemainingUpTo(limit) <= limit; }

    Vector3 _destination;
    bool _hasDestination = false;
    bool _pending = false;
    bool _hasPath = false;
    bool _reachedEnd = false;
    NavPath _path;
    // Index of the path point the figure walks towards.
    size_t _next = 0;
    Vector2 _pathMin;
    Vector2 _pathMax;
    uint64_t _graphSerial = 0;
    Vector2 _velocity;
};

}  // namespace morvale::platform
