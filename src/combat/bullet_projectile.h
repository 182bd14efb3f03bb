#pragma once

#include "combat/enemy_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
class Building;

// The jet man's and the truck's projectile: an arc to the point where its building stood at
// launch, hurting that building on arrival.
class BulletProjectile : public platform::Component {
  public:
    platform::Ref<platform::Animator> animator;
    float arcHeight = 1;
    platform::Ref<platform::GameObject> rotateObj;

    void Update() override;
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

    void Setup(platform::GameObject* target, Building* building, platform::Vector3 startPos, float damage,
               EnemyType enemyType);
    void Hide();

    platform::Vector3 targetPos() const { return _targetPos; }
    bool arrived() const { return _arrived; }
    float totalTime() const { return _totalTime; }

  private:
    void Arrived();

    platform::Ref<Building> _building;
    platform::Vector3 _targetPos;
    platform::Vector3 _startPos;
    platform::Vector3 _nextPos;
    float _damage = 0;
    bool _arrived = false;
    EnemyType _enemyType = EnemyType::JetMan;
    float _passedTime = 0;
    float _totalTime = 1;
};

}  // namespace morvale
