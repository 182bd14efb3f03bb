#include "platform/navigation/path_agent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/navigation/path_mover.h"

namespace morvale::platform {

namespace {

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

float Distance(Vector2 a, Vector2 b) {
    return (b - a).Magnitude();
}

}  // namespace

void PathAgent::SetDestination(Vector3 destination) {
    _destination = destination;
    _hasDestination = true;
    _pending = true;
    isStopped = false;
}

void PathAgent::SearchPath() {
    if (_hasDestination) {
        _pending = true;
    }
}

void PathAgent::ClearPath() {
    _pending = false;
    _hasPath = false;
    _reachedEnd = false;
    _path = {};
    _next = 0;
    _velocity = {};
}

void PathAgent::Teleport(Vector3 position) {
    gameObject()->SetPosition(position);
    bool hadDestination = _hasDestination;
    ClearPath();
    _pending = hadDestination;
}

float PathAgent::remainingDistance() const {
    // A new request makes the old path's distance meaningless: the figure has not arrived
    // anywhere yet.
    return _pending ? std::numeric_limits<float>::infinity() : PathRemaining();
}

float PathAgent::PathRemaining() const {
    // No limit stops the sum: the whole path.
    return PathRemainingUpTo(std::numeric_limits<float>::infinity());
}

float PathAgent::remainingDistanceUpTo(float limit) const {
    return _pending ? std::numeric_limits<float>::infinity() : PathRemainingUpTo(limit);
}

float PathAgent::PathRemainingUpTo(float limit) const {
    if (!_hasPath) {
        return std::numeric_limits<float>::infinity();
    }
    if (_next >= _path.points.size()) {
        return 0.0f;
    }
    // From the figure along the path leg by leg; each step only adds a length, so once past the
    // limit the whole stays past it.
    float total = Distance(Flat(gameObject()->position()), _path.points[_next]);
    for (size_t i = _next + 1; i < _path.points.size() && !(total > limit); ++i) {
        total += Distance(_path.points[i - 1], _path.points[i]);
    }
    return total;
}

Vector3 PathAgent::steeringTarget() const {
    Vector3 position = gameObject()->position();
    if (!_hasPath || _path.points.empty()) {
        return position;
    }
    Vector2 target = _path.points[std::min(_next, _path.points.size() - 1)];
    return {target.x, target.y, position.z};
}

Vector3 PathAgent::endOfPath() const {
    if (!_hasPath || _path.points.empty()) {
        return _destination;
    }
    Vector2 end = _path.points.back();
    return {end.x, end.y, _destination.z};
}

void PathAgent::RefreshPath() {
    GridGraph* graph = useGraph ? GridGraph::active() : nullptr;
    // Most frames nothing is asked and the graph has not changed: that test stays small.
    if (!_pending && (!_hasPath || graph == nullptr || graph->changeSerial() == _graphSerial)) {
        return;
    }
    RefreshPathOn(graph);
}

void PathAgent::RefreshPathOn(GridGraph* graph) {
    if (!_pending && _hasPath && graph != nullptr && graph->changeSerial() != _graphSerial) {
        // Only a change near the path (or any change, for a path that fell short) re-plans.
        float margin = graph->nodeSize;
        Bounds2D area = Bounds2D::FromMinMax({_pathMin.x - margin, _pathMin.y - margin},
                                             {_pathMax.x + margin, _pathMax.y + margin});
        if (graph->ChangedSince(_graphSerial, area, !_path.complete)) {
            _pending = true;
        } else {
            _graphSerial = graph->changeSerial();
        }
    }
    if (!_pending) {
        return;
    }
    Vector2 start = Flat(gameObject()->position());
    Vector2 goal = Flat(_destination);
    NavPath path;
    if (graph == nullptr || graph->grid().width == 0) {
        path.points = {start, goal};
        path.complete = true;
    } else {
        if (!graph->TryFindPath(start, goal, path)) {
            return;
        }
        _graphSerial = graph->changeSerial();
        if (path.points.empty()) {
            // Off the graph (above the strip, say): walk straight and hope to come onto it.
            path.points = {start, goal};
            path.complete = false;
        }
    }
    _pending = false;
    SetPath(std::move(path));
}

void PathAgent::SetPath(NavPath path) {
    _path = std::move(path);
    _hasPath = !_path.points.empty();
    _next = _path.points.size() > 1 ? 1 : _path.points.size();
    _pathMin = _pathMax = _hasPath ? _path.points.front() : Vector2{};
    for (Vector2 point : _path.points) {
        _pathMin = {std::min(_pathMin.x, point.x), std::min(_pathMin.y, point.y)};
        _pathMax = {std::max(_pathMax.x, point.x), std::max(_pathMax.y, point.y)};
    }
    _reachedEnd = _hasPath && PathRemainingAtMost(endReachedDistance);
}

void PathAgent::MoveAlong(float distance, float deltaTime) {
    _velocity = {};
    if (isStopped || !_hasPath || _reachedEnd) {
        return;
    }
    Vector3 position = gameObject()->position();
    Vector2 here = Flat(position);
    Vector2 from = here;
    while (distance > 0.0f && _next < _path.points.size()) {
        Vector2 target = _path.points[_next];
        float gap = Distance(here, target);
        if (gap <= distance) {
            here = target;
            distance -= gap;
            ++_next;
        } else {
            here = here + (target - here) * (distance / gap);
            distance = 0.0f;
        }
    }
    gameObject()->SetPosition({here.x, here.y, position.z});
    if (deltaTime > 0.0f) {
        _velocity = (here - from) * (1.0f / deltaTime);
    }
    _reachedEnd = PathRemainingAtMost(endReachedDistance);
}

void PathAgent::Update() {
    RefreshPath();
    // A mover on the object refreshes the path itself right after this, nothing between them:
    // this Update would only repeat it, until the mover is switched off or on (which wakes it).
    const PathMover* mover = gameObject()->GetComponent<PathMover>();
    if (mover != nullptr && UpdatedRightBefore(*mover) && gameObject()->GetComponent<PathAgent>() == this) {
        SleepUpdate();
    }
}

void PathAgent::OnDisable() {
    _velocity = {};
}

}  // namespace morvale::platform
