/*
 * Gives the truck its own projectile and death sound by overriding two Enemy methods.
 */
#include "combat/enemy_truck.h"

#include "core/sound_seam.h"

namespace morvale {

void EnemyTruck::Attack() {
    ShootAtTarget(shootingPosition, "Truck Projectile");
}

void EnemyTruck::PlayEnemyDieSound() {
    SoundSeam::PlaySoundClip("truck-explodes");
}

}  // namespace morvale
