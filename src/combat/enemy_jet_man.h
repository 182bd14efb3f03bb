#pragma once

#include "combat/enemy.h"
#include "platform/ref.h"

namespace morvale {

// The flyer with a jet pack: shoots arcing projectiles at buildings.
class EnemyJetMan : public Enemy {
  public:
    platform::Ref<platform::GameObject> shootingPosition;
    void Attack() override;
};

}  // namespace morvale
