#pragma once

#include "combat/enemy_behavior.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class GameObject;
}
class Building;

// How an enemy chooses what it walks to, from where it stands: the building it already attacks,
// the closest working building for the attacking kinds, the end point for the passive ones; far
// above the defence (more than four units from its goal and above the line y = 0) the kinds that
// are not Center first walk three units straight down. The enemies' target task follows it, and
// so does the route preview, which must show the very walk the enemies will take.
class EnemyTargetRule {
  public:
    struct Choice {
        // The building the enemy attacks or heads for (kept for its next choice); none for the
        // end point.
        Building* building = nullptr;
        // What it walks to; none while it first walks straight down.
        platform::GameObject* goal = nullptr;
        bool walkDown = false;
        // The point straight below with `walkDown`.
        platform::Vector3 walkTo;
    };

    static Choice Choose(platform::Vector3 position, EnemyBehavior behavior, Building* current);
    // The wall an enemy turns on once its path is known: the one closest to where the path ends,
    // when it stands closer to that end than any working building. None otherwise.
    static Building* WallCloserToPathEnd(platform::Vector3 pathEnd);
    // The end point at the bottom of the battle area.
    static platform::GameObject* FinalTarget();
};

}  // namespace morvale
