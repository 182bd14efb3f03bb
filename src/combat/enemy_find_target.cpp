#include "combat/enemy_find_target.h"

#include <cmath>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "platform/navigation/path_agent.h"
#include "platform/wait.h"

namespace morvale {
namespace {

float Distance2D(platform::Vector3 a, platform::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

platform::GameObject* FinalTarget() {
    return EnemyManager::Instance->finalTarget.Get();
}

}  // namespace

void EnemyFindTarget::Describe(platform::TaskParams<EnemyFindTarget>& p) {
    p.Shared("target", &EnemyFindTarget::target);
    p.Shared("enemy", &EnemyFindTarget::enemy);
    p.Shared("targetPosition", &EnemyFindTarget::targetPosition);
}

void EnemyFindTarget::OnStart() {
    target = platform::Ref<platform::GameObject>();
    FindTarget();
}

void EnemyFindTarget::FindTarget() {
    Enemy* e = enemy.Target();
    if (e == nullptr) {
        return;
    }
    const platform::Vector3 p = e->gameObject()->position();
    platform::GameObject* chosen = nullptr;
    if (Building* building = e->buildingTarget.Get()) {
        chosen = building->gameObject();
    } else if (e->behavior == EnemyBehavior::Attack || e->behavior == EnemyBehavior::CenterAttack) {
        Building* closest =
            BuildingManager::Instance ? BuildingManager::Instance->FindClosestBuilding(p, false) : nullptr;
        if (closest != nullptr) {
            e->buildingTarget = closest;
            chosen = closest->gameObject();
        } else {
            chosen = FinalTarget();
        }
    } else {
        chosen = FinalTarget();
    }
    if (e->behavior != EnemyBehavior::CenterPassive && e->behavior != EnemyBehavior::CenterAttack) {
        if (chosen != nullptr && p.y > 0 && Distance2D(p, chosen->position()) > 4) {
            // First three units straight down; the building target stays for the next choice.
            target = platform::Ref<platform::GameObject>();
            targetPosition = platform::Vector3{p.x, p.y - 3, p.z};
            StartWallCheck(e);
            return;
        }
        if (chosen == nullptr) {
            chosen = FinalTarget();
        }
    }
    target = platform::Ref<platform::GameObject>(chosen);
    StartWallCheck(e);
}

void EnemyFindTarget::StartWallCheck(Enemy* e) {
    if (!_wallCheck.IsRunning()) {
        _wallCheck = StartCoroutine(TargetWallIfCloserToEndPath(platform::Ref<Enemy>(e)));
    }
}

platform::Routine EnemyFindTarget::TargetWallIfCloserToEndPath(platform::Ref<Enemy> self) {
    co_await platform::WaitForSeconds(1.0f);
    Enemy* e = self.Get();
    if (e == nullptr || e->Died() || !BuildingManager::Instance) {
        co_return;
    }
    const auto* agent = e->gameObject()->GetComponent<platform::PathAgent>();
    if (agent == nullptr || !agent->hasPath() || agent->path().empty()) {
        co_return;
    }
    const platform::Vector2 last = agent->path().back();
    const platform::Vector3 end{last.x, last.y, 0.0f};
    Building* building = BuildingManager::Instance->FindClosestBuilding(end, false);
    Building* wall = BuildingManager::Instance->FindClosestWall(end);
    if (building != nullptr && wall != nullptr &&
        Distance2D(wall->gameObject()->position(), end) <
            Distance2D(building->gameObject()->position(), end)) {
        e->buildingTarget = wall;
        target = platform::Ref<platform::GameObject>(wall->gameObject());
    }
}

void FindFinalPoint::Describe(platform::TaskParams<FindFinalPoint>& p) {
    p.Shared("target", &FindFinalPoint::target);
    p.Shared("targetPosition", &FindFinalPoint::targetPosition);
}

void FindFinalPoint::OnStart() {
    target = platform::Ref<platform::GameObject>(FinalTarget());
}

void EnemyHasBuildingTarget::Describe(platform::TaskParams<EnemyHasBuildingTarget>& p) {
    p.Shared("enemy", &EnemyHasBuildingTarget::enemy);
}

platform::TaskStatus EnemyHasBuildingTarget::OnUpdate() {
    if (!_enemy) {
        _enemy = enemy.Get();
    }
    const Enemy* e = _enemy.Get();
    return e != nullptr && e->buildingTarget ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

}  // namespace morvale
