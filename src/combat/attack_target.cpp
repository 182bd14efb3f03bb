/*
 * Runs the attack of an enemy on its building as one task of a behaviour tree. OnStart halts the
 * enemy and raises the animator's Attack flag. OnUpdate reports Running while the building stands;
 * once it is gone, it undoes both and returns Failure, which hands control back to the tree.
 */
#include "combat/attack_target.h"

#include "battlefield/building.h"
#include "combat/enemy.h"
#include "platform/animator.h"

namespace morvale {

void AttackTarget::Describe(platform::TaskParams<AttackTarget>& p) {
    p.Shared("enemy", &AttackTarget::enemy);
    p.Shared("animator", &AttackTarget::animator);
}

void AttackTarget::OnStart() {
    if (platform::Animator* figureAnimator = animator.Target()) {
        figureAnimator->SetBool("Attack", true);
    }
    if (Enemy* e = enemy.Target()) {
        e->SetStopped(true);
    }
}

platform::TaskStatus AttackTarget::OnUpdate() {
    Enemy* e = enemy.Target();
    const Building* building = e != nullptr ? e->buildingTarget.Get() : nullptr;
    // A building that fell stays in the scene a moment before it goes; it is no target.
    if (building != nullptr && !building->died()) {
        return platform::TaskStatus::Running;
    }
    if (platform::Animator* figureAnimator = animator.Target()) {
        figureAnimator->SetBool("Attack", false);
    }
    if (e != nullptr) {
        // The old target is dropped before walking resumes; EnableMove leaves an enemy that died
        // meanwhile standing.
        e->buildingTarget.Reset();
        e->EnableMove();
        e->HideParticles(ParticlesType::Attack);
        e->HideParticles(ParticlesType::Shoot);
    }
    return platform::TaskStatus::Failure;
}

}  // namespace morvale
