#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
class Enemy;

// A tower's bullet: flies straight at its target, following it, and hits it on arrival. Taken
// from the object pool by a shot and given back by hiding.
class Bullet : public platform::Component {
  public:
    platform::Ref<Enemy> enemy;
    // Play "Explode" on impact (whose animation ends in Hide) instead of vanishing at once.
    bool explodeAnimation = false;
    // Units per second of game time.
    float speed = 1;
    // The slot of the tower that fired it; -1 when no tower did.
    int32_t shooterSlot = -1;

    void Awake() override;
    void Update() override;
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

    virtual void Init(Enemy* target, float damage, float bulletSpeed, platform::Vector2 position,
                      bool critical);
    void Hide();

    float damage() const { return _damage; }
    bool critical() const { return _critical; }
    bool arrived() const { return _arrived; }

  protected:
    virtual void Step();
    // Hurts the enemy, and tells what of the damage landed on it ("Tower.Damage": the shooter's
    // slot and the health taken, no more than the enemy had left).
    void Strike(Enemy& enemy);
    void Impact();
    // The target while it is still the enemy that was shot at: one back in the pool, or taken
    // from it again for a new life elsewhere, is forgotten.
    platform::GameObject* LiveTarget();

    platform::Ref<platform::GameObject> _target;
    uint32_t _targetLife = 0;
    platform::Ref<platform::Animator> _animator;
    float _damage = 0;
    bool _arrived = false;
    bool _critical = false;
};

// The next point of an arcing flight from start to target after `passedTime` of `totalTime`,
// `arcHeight` above the straight line at the middle. A flight straight up or down goes along
// the line.
platform::Vector3 ArcPoint(platform::Vector3 start, platform::Vector3 target, float arcHeight,
                           float passedTime, float totalTime, float z);
// Turns the object about z to face the way from one point to the next.
void FaceTravel(platform::GameObject* object, platform::Vector3 from, platform::Vector3 to);
// How long an arcing flight between the two points lasts.
float ArcFlightTime(platform::Vector3 start, platform::Vector3 target);

}  // namespace morvale
