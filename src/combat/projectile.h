#pragma once

#include "combat/bullet.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

// The bomber tower's shell: flies an arc to where its target is (or last was) and hurts every
// ground enemy around the point where it lands. Flyers are never hit by shells.
class Projectile : public Bullet {
  public:
    // Peak height of the arc above the straight line.
    float arcHeight = 1;
    float areaDamageRange = 1;
    // Turned to face the flight; the shell itself when empty.
    platform::Ref<platform::GameObject> rotateObj;

    void Init(Enemy* target, float damage, float bulletSpeed, platform::Vector2 position,
              bool critical) override;
    float totalTime() const { return _totalTime; }

  protected:
    void Step() override;
    void Arrived();

    platform::Vector3 _startPos;
    platform::Vector3 _nextPos;
    platform::Vector3 _targetPos;
    float _passedTime = 0;
    float _totalTime = 1;
};

}  // namespace morvale
