/*
 * Three behaviour tree tasks that steer an enemy by writing variables shared with the rest of the
 * tree. The first asks EnemyTargetRule for a choice, publishes either a goal object or a point to
 * walk to, and starts a delayed check that may swap the goal for a wall. The second publishes the
 * end point, and the third only reads the building stored on the enemy.
 */
#include "combat/enemy_find_target.h"

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "combat/enemy.h"
#include "combat/enemy_target_rule.h"
#include "platform/navigation/path_agent.h"
#include "platform/wait.h"

namespace morvale {

void EnemyFindTarget::Describe(platform::TaskParams<EnemyFindTarget>& p) {
    p.Shared("target", &EnemyFindTarget::target);
    p.Shared("enemy", &EnemyFindTarget::enemy);
    p.Shared("targetPosition", &EnemyFindTarget::targetPosition);
}

// The old goal is cleared first, so a tree without an enemy is left with no target instead of a
// stale one.
void EnemyFindTarget::OnStart() {
    target = platform::Ref<platform::GameObject>();
    FindTarget();
}

void EnemyFindTarget::FindTarget() {
    Enemy* e = enemy.Target();
    if (e == nullptr) {
        return;
    }
    const EnemyTargetRule::Choice choice =
        EnemyTargetRule::Choose(e->gameObject()->position(), e->behavior, e->buildingTarget.Get());
    // A choice without a building keeps the one already stored on the enemy.
    if (choice.building != nullptr) {
        e->buildingTarget = choice.building;
    }
    // An empty target marks a walk to a point. With a goal object, targetPosition keeps its
    // earlier value.
    if (choice.walkDown) {
        target = platform::Ref<platform::GameObject>();
        targetPosition = choice.walkTo;
    } else {
        target = platform::Ref<platform::GameObject>(choice.goal);
    }
    StartWallCheck(e);
}

void EnemyFindTarget::StartWallCheck(Enemy* e) {
    if (!_wallCheck.IsRunning()) {
        _wallCheck = StartCoroutine(TargetWallIfCloserToEndPath(platform::Ref<Enemy>(e)));
    }
}

// The coroutine holds a Ref and resolves it only after the wait, because the enemy may be gone or
// dead a second later.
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
    if (Building* wall = EnemyTargetRule::WallCloserToPathEnd({last.x, last.y, 0.0f})) {
        // The enemy's building and the tree's target change together, so it attacks the wall it
        // walks to.
        e->buildingTarget = wall;
        target = platform::Ref<platform::GameObject>(wall->gameObject());
    }
}

void FindFinalPoint::Describe(platform::TaskParams<FindFinalPoint>& p) {
    p.Shared("target", &FindFinalPoint::target);
    p.Shared("targetPosition", &FindFinalPoint::targetPosition);
}

void FindFinalPoint::OnStart() {
    target = platform::Ref<platform::GameObject>(EnemyTargetRule::FinalTarget());
}

void EnemyHasBuildingTarget::Describe(platform::TaskParams<EnemyHasBuildingTarget>& p) {
    p.Shared("enemy", &EnemyHasBuildingTarget::enemy);
}

platform::TaskStatus EnemyHasBuildingTarget::OnUpdate() {
    const Enemy* e = _enemy.Get();
    if (e == nullptr) {
        _enemy = enemy.Get();
        e = _enemy.Get();
    }
    return e != nullptr && e->buildingTarget ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

}  // namespace morvale
