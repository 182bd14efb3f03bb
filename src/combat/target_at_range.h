#pragma once

#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"

namespace morvale {

// Succeeds while the target is within reach of the figure; out of reach it ends the attack
// animation.
class TargetAtRange : public platform::Conditional {
  public:
    static void Describe(platform::TaskParams<TargetAtRange>& p);

    platform::TaskStatus OnUpdate() override;

    platform::SharedTransform target;
    platform::SharedFloat attackRange{0.4f};
    platform::SharedFloat distanceToTarget{0.1f};
    platform::SharedAnimator animator;
};

}  // namespace morvale
