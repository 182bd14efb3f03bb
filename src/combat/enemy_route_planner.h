#pragma once

#include <vector>

#include "combat/enemy_behavior.h"
#include "platform/navigation/nav_grid.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class GameObject;
class GridGraph;
}  // namespace platform

// The walk one enemy will take from where it enters, on the ground as it lies now.
struct EnemyRoute {
    // From the entry to where it stops: in reach of the building it attacks, or at the end point.
    std::vector<platform::Vector2> points;
    // What it walks to: the building it will attack, or the end point.
    platform::Ref<platform::GameObject> target;
    bool attacksBuilding = false;
    bool flying = false;

    float Length() const;
};

// Foresees the enemies' walks before a wave: the target rule of their tree (EnemyTargetRule)
// applied leg by leg, each leg found by the graph's own search on the ground a wave start would
// scan (buildings placed since the last wave included), and the straight line for flyers, as
// their path agents fly. It reads the battlefield and changes nothing: the graph, the physics
// and the random generator stay untouched.
class EnemyRoutePlanner {
  public:
    // Scans the ground once; a planner serves one layout.
    explicit EnemyRoutePlanner(platform::GridGraph* graph);

    // `attackRange`: the kind's reach from a building's centre, as its tree holds it.
    EnemyRoute Plan(platform::Vector3 entry, EnemyBehavior behavior, bool flying, float attackRange);

  private:
    std::vector<platform::Vector2> Leg(platform::Vector2 from, platform::Vector2 to, bool flying);

    platform::GridGraph* _graph = nullptr;
    platform::NavGrid _ground;
};

}  // namespace morvale
