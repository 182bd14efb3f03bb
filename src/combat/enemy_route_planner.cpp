#include "combat/enemy_route_planner.h"

#include <cmath>

#include "battlefield/building.h"
#include "combat/enemy_target_rule.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"

namespace morvale {
namespace {

// A walk down from the top of the strip takes a few legs of three units; more than this means
// the rule has nowhere to go.
constexpr int kMostLegs = 16;

platform::Vector2 Flat(platform::Vector3 point) {
    return {point.x, point.y};
}

float Distance(platform::Vector2 a, platform::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void Append(std::vector<platform::Vector2>& points, const std::vector<platform::Vector2>& leg) {
    for (size_t i = points.empty() ? 0 : 1; i < leg.size(); ++i) {
        points.push_back(leg[i]);
    }
}

// Ends the walk where the goal first comes within reach (the enemy stops there to attack).
void CutAtReach(std::vector<platform::Vector2>& points, platform::Vector2 goal, float reach) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (Distance(points[i], goal) >= reach) {
            continue;
        }
        const platform::Vector2 a = points[i - 1];
        const platform::Vector2 b = points[i];
        // The first point of the segment at the reach: a few halvings are plenty for a look.
        float lo = 0.0f;
        float hi = 1.0f;
        for (int k = 0; k < 12; ++k) {
            const float mid = (lo + hi) * 0.5f;
            const platform::Vector2 p{a.x + (b.x - a.x) * mid, a.y + (b.y - a.y) * mid};
            (Distance(p, goal) < reach ? hi : lo) = mid;
        }
        points.resize(i);
        if (Distance(a, goal) >= reach) {
            points.push_back({a.x + (b.x - a.x) * hi, a.y + (b.y - a.y) * hi});
        }
        return;
    }
}

}  // namespace

float EnemyRoute::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        length += Distance(points[i - 1], points[i]);
    }
    return length;
}

EnemyRoutePlanner::EnemyRoutePlanner(platform::GridGraph* graph) : _graph(graph) {
    if (_graph != nullptr) {
        _ground = _graph->ScanAhead();
    }
}

std::vector<platform::Vector2> EnemyRoutePlanner::Leg(platform::Vector2 from, platform::Vector2 to,
                                                      bool flying) {
    if (!flying && _graph != nullptr && _ground.width > 0) {
        platform::NavPath path = _graph->FindPathOn(_ground, from, to);
        if (!path.points.empty()) {
            return path.points;
        }
    }
    // Flyers, and walkers off the ground (above the strip): the straight line, as their agents go.
    return {from, to};
}

EnemyRoute EnemyRoutePlanner::Plan(platform::Vector3 entry, EnemyBehavior behavior, bool flying,
                                   float attackRange) {
    EnemyRoute route;
    route.flying = flying;
    route.points.push_back(Flat(entry));
    platform::Vector3 at = entry;
    Building* building = nullptr;
    for (int leg = 0; leg < kMostLegs; ++leg) {
        const EnemyTargetRule::Choice choice = EnemyTargetRule::Choose(at, behavior, building);
        if (choice.building != nullptr) {
            building = choice.building;
        }
        if (choice.walkDown) {
            const std::vector<platform::Vector2> down = Leg(Flat(at), Flat(choice.walkTo), flying);
            Append(route.points, down);
            // A second into the walk the enemy looks where its path ends, and may turn on a wall.
            if (Building* wall = EnemyTargetRule::WallCloserToPathEnd({down.back().x, down.back().y, 0})) {
                building = wall;
            }
            at = {down.back().x, down.back().y, 0.0f};
            continue;
        }
        platform::GameObject* goal = choice.goal;
        if (goal == nullptr) {
            break;
        }
        std::vector<platform::Vector2> walk = Leg(Flat(at), Flat(goal->position()), flying);
        Building* wall = EnemyTargetRule::WallCloserToPathEnd({walk.back().x, walk.back().y, 0});
        if (wall != nullptr && wall != building) {
            building = wall;
            goal = wall->gameObject();
            walk = Leg(Flat(at), Flat(goal->position()), flying);
        }
        Append(route.points, walk);
        route.target = goal;
        route.attacksBuilding = building != nullptr && goal == building->gameObject();
        if (route.attacksBuilding) {
            // The tree's fight begins inside a tenth more than the reach.
            CutAtReach(route.points, Flat(goal->position()), attackRange * 1.1f);
        }
        break;
    }
    return route;
}

}  // namespace morvale
