#pragma once

#include "combat/enemy.h"
#include "platform/ref.h"

namespace morvale {

// The armoured truck: shoots shells at buildings and explodes when it dies.
class EnemyTruck : public Enemy {
  public:
    platform::Ref<platform::GameObject> shootingPosition;
    void Attack() override;
    void PlayEnemyDieSound() override;
};

}  // namespace morvale
