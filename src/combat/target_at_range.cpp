/*
 * Checks whether the target is near enough to the figure, and switches the attack animation off
 * when it is not.
 */
#include "combat/target_at_range.h"

#include "platform/animator.h"
#include "platform/game_object.h"

namespace morvale {

void TargetAtRange::Describe(platform::TaskParams<TargetAtRange>& p) {
    p.Shared("target", &TargetAtRange::target);
    p.Shared("attackRange", &TargetAtRange::attackRange);
    p.Shared("distanceToTarget", &TargetAtRange::distanceToTarget);
    p.Shared("animator", &TargetAtRange::animator);
}

platform::TaskStatus TargetAtRange::OnUpdate() {
    if (const platform::GameObject* goal = target.Target()) {
        const float d = platform::Vector3::Distance(goal->position(), gameObject()->position());
        // Either limit is enough. The extra tenth is slack: with an attackRange of 0.4 a target at
        // 0.43 still counts.
        if (d < attackRange.Get() * 1.1f || d < distanceToTarget.Get()) {
            return platform::TaskStatus::Success;
        }
    }
    // A missing target ends up here too.
    if (platform::Animator* figureAnimator = animator.Target()) {
        figureAnimator->SetBool("Attack", false);
    }
    return platform::TaskStatus::Failure;
}

}  // namespace morvale
