/*
 * Each attack fires one pooled projectile from shootingPosition at the building target.
 */
#include "combat/enemy_jet_man.h"

namespace morvale {

void EnemyJetMan::Attack() {
    ShootAtTarget(shootingPosition, "ProjectileJetPack");
}

}  // namespace morvale
