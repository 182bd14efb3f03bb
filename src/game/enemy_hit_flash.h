#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class SpriteRenderer;
}

namespace morvale {

class Enemy;

// Flashes an enemy's figure white for a moment when a hit takes health from it (its hit
// frame). Sits on the enemy's object, beside its sprite renderer; it only watches the enemy's
// health.
class EnemyHitFlash : public platform::Component {
  public:
    static constexpr float kFlashTime = 0.1f;

    // The figure's sprite and its hit frame (set by the template).
    std::string normalSprite;
    std::string hitSprite;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    platform::Ref<Enemy> _enemy;
    platform::Ref<platform::SpriteRenderer> _renderer;
    float _lastHealth = 0;
    float _flash = 0;
};

}  // namespace morvale
