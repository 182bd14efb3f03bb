#pragma once

#include "combat/enemy.h"
#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"

namespace morvale {

// Chooses what the enemy walks to: the building it already attacks, the closest working
// building for the attacking kinds, the end point for the passive ones; far above the defence
// it first walks three units straight down. A second later it turns on a wall when the wall
// stands closer to where its path really ends than any building.
class EnemyFindTarget : public platform::Task {
  public:
    static void Describe(platform::TaskParams<EnemyFindTarget>& p);

    void OnStart() override;
    platform::TaskStatus OnUpdate() override { return platform::TaskStatus::Success; }

    platform::SharedTransform target;
    platform::SharedComponent<Enemy> enemy;
    platform::SharedVector3 targetPosition;

  private:
    void FindTarget();
    void StartWallCheck(Enemy* e);
    platform::Routine TargetWallIfCloserToEndPath(platform::Ref<Enemy> self);

    // One wall check at a time: a tree that comes round again within the second waits for it.
    platform::RoutineHandle _wallCheck;
};

// Sends the enemy to the end point at the bottom of the battle area.
class FindFinalPoint : public platform::Task {
  public:
    static void Describe(platform::TaskParams<FindFinalPoint>& p);

    void OnStart() override;
    platform::TaskStatus OnUpdate() override { return platform::TaskStatus::Success; }

    platform::SharedTransform target;
    platform::SharedVector3 targetPosition;
};

// Succeeds while the enemy has a building to attack.
class EnemyHasBuildingTarget : public platform::Conditional {
  public:
    static void Describe(platform::TaskParams<EnemyHasBuildingTarget>& p);

    platform::TaskStatus OnUpdate() override;

    platform::SharedComponent<Enemy> enemy;

  private:
    // The tree's enemy never changes; it is read through the variable once.
    platform::Ref<Enemy> _enemy;
};

}  // namespace morvale
