#include "game/enemy_hit_flash.h"

#include "combat/enemy.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace morvale {

void EnemyHitFlash::Start() {
    Enemy* enemy = gameObject()->GetComponent<Enemy>();
    _enemy = enemy;
    _renderer = gameObject()->GetComponent<platform::SpriteRenderer>();
    _lastHealth = enemy != nullptr ? enemy->Health() : 0.0f;
    if (enemy != nullptr) {
        // Between hits there is nothing to look at: the look sleeps until the health changes.
        enemy->onHealthChanged = [flash = platform::Ref<EnemyHitFlash>(this)] {
            if (EnemyHitFlash* self = flash.Get()) {
                self->WakeLateUpdate();
            }
        };
    }
}

void EnemyHitFlash::OnEnable() {
    // A pooled enemy comes back whole and unlit.
    _flash = 0;
    _lastHealth = _enemy ? _enemy->Health() : 0.0f;
    if (platform::SpriteRenderer* renderer = _renderer.Get();
        renderer != nullptr && renderer->sprite == hitSprite) {
        renderer->sprite = normalSprite;
    }
}

void EnemyHitFlash::LateUpdate() {
    const Enemy* enemy = _enemy.Get();
    platform::SpriteRenderer* renderer = _renderer.Get();
    if (enemy == nullptr || renderer == nullptr) {
        return;
    }
    const float health = enemy->Health();
    if (health < _lastHealth) {
        _flash = kFlashTime;
        if (renderer->sprite == normalSprite) {
            renderer->sprite = hitSprite;
        }
    }
    _lastHealth = health;
    if (_flash > 0) {
        _flash -= platform::Time::deltaTime();
        if (_flash <= 0 && renderer->sprite == hitSprite) {
            renderer->sprite = normalSprite;
        }
    }
    if (_flash <= 0) {
        // Until the next change of health every frame would find just this.
        SleepLateUpdate();
    }
}

}  // namespace morvale
