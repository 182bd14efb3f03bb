/*
 * Picks what an enemy walks to, without keeping any state between calls. Choose first settles on a
 * building or the end point, and only then decides whether the enemy must walk down before heading
 * there, so a choice can carry a building and yet no goal. WallCloserToPathEnd answers a separate
 * question, asked with the end of a path.
 */
#include "combat/enemy_target_rule.h"

#include <cmath>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "combat/enemy_manager.h"
#include "platform/game_object.h"

namespace morvale {
namespace {

float Distance2D(platform::Vector3 a, platform::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Attacks(EnemyBehavior behavior) {
    return behavior == EnemyBehavior::Attack || behavior == EnemyBehavior::CenterAttack;
}

bool Central(EnemyBehavior behavior) {
    return behavior == EnemyBehavior::CenterPassive || behavior == EnemyBehavior::CenterAttack;
}

}  // namespace

platform::GameObject* EnemyTargetRule::FinalTarget() {
    return EnemyManager::Instance->finalTarget.Get();
}

EnemyTargetRule::Choice EnemyTargetRule::Choose(platform::Vector3 position, EnemyBehavior behavior,
                                                Building* current) {
    Choice choice;
    platform::GameObject* chosen = nullptr;
    // A current building wins whatever the behaviour, so even a passive kind keeps the one it is
    // given.
    if (current != nullptr) {
        choice.building = current;
        chosen = current->gameObject();
    } else if (Attacks(behavior)) {
        Building* closest = BuildingManager::Instance
                                ? BuildingManager::Instance->FindClosestBuilding(position, false)
                                : nullptr;
        if (closest != nullptr) {
            choice.building = closest;
            chosen = closest->gameObject();
        } else {
            chosen = FinalTarget();
        }
    } else {
        chosen = FinalTarget();
    }
    if (!Central(behavior)) {
        // Distance ignores z, and exactly 4 units counts as near. From (0, 5) with the goal at (0,
        // 0) the distance is 5, so the walk goes to (0, 2); a choice made there measures 2 and
        // returns the goal itself.
        if (chosen != nullptr && position.y > 0 && Distance2D(position, chosen->position()) > 4) {
            // First three units straight down; the building stays for the next choice.
            choice.walkDown = true;
            choice.walkTo = platform::Vector3{position.x, position.y - 3, position.z};
            return choice;
        }
        if (chosen == nullptr) {
            chosen = FinalTarget();
        }
    }
    choice.goal = chosen;
    return choice;
}

Building* EnemyTargetRule::WallCloserToPathEnd(platform::Vector3 pathEnd) {
    if (!BuildingManager::Instance) {
        return nullptr;
    }
    Building* building = BuildingManager::Instance->FindClosestBuilding(pathEnd, false);
    Building* wall = BuildingManager::Instance->FindClosestWall(pathEnd);
    // Both must exist, and the comparison is strict: at equal distance the building wins and no
    // wall is returned.
    if (building != nullptr && wall != nullptr &&
        Distance2D(wall->gameObject()->position(), pathEnd) <
            Distance2D(building->gameObject()->position(), pathEnd)) {
        return wall;
    }
    return nullptr;
}

}  // namespace morvale
