#pragma once

#include "combat/enemy.h"
#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"

namespace morvale {

// Stands and attacks the enemy's building target (the attack animation deals the blows) until
// that building is gone.
class AttackTarget : public platform::Task {
  public:
    static void Describe(platform::TaskParams<AttackTarget>& p);

    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

    platform::SharedComponent<Enemy> enemy;
    platform::SharedAnimator animator;
};

}  // namespace morvale
