/*
 * Carries an enemy's shot along an arc to a fixed point. Setup takes the target's position once
 * and derives the flight time from the distance; Update then follows ArcPoint until the end point
 * is reached. Arrived hurts the building if it still exists, and the sound and explosion follow
 * either way.
 */
#include "combat/bullet_projectile.h"

#include <cmath>

#include "battlefield/building.h"
#include "combat/bullet.h"
#include "combat/plays_animation.h"
#include "core/sound_seam.h"
#include "platform/animation_event.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace morvale {

void BulletProjectile::Setup(platform::GameObject* target, Building* building, platform::Vector3 startPos,
                             float damage, EnemyType enemyType) {
    // Without a target the flight ends where it starts, so the first Update already arrives.
    _targetPos = target != nullptr ? target->position() : startPos;
    _targetPos.z = 0;
    _building = building;
    _damage = damage;
    _enemyType = enemyType;
    _startPos = {startPos.x, startPos.y, 0.0f};
    _passedTime = 0;
    _totalTime = ArcFlightTime(_startPos, _targetPos);
    _arrived = false;
    if (!rotateObj) {
        rotateObj = gameObject();
    }
    gameObject()->SetPosition(_startPos);
    gameObject()->SetActive(true);
}

void BulletProjectile::Update() {
    if (_arrived) {
        return;
    }
    const platform::Vector3 current = gameObject()->position();
    _nextPos = ArcPoint(_startPos, _targetPos, arcHeight, _passedTime, _totalTime, current.z);
    FaceTravel(rotateObj.Get(), current, _nextPos);
    gameObject()->SetPosition(_nextPos);
    // Time is added after the move, so the first Update places the projectile at its start.
    _passedTime += platform::Time::deltaTime();
    // Once the total time has passed ArcPoint returns the target itself, so this test is sure to
    // be met.
    if (platform::Vector3::Distance({_nextPos.x, _nextPos.y, 0.0f}, _targetPos) < 0.02f) {
        Arrived();
    }
}

void BulletProjectile::Arrived() {
    if (_arrived) {
        return;
    }
    // Set before the blow, so the building is hit only once per launch.
    _arrived = true;
    if (Building* building = _building.Get()) {
        building->Hit(_damage);
    }
    SoundSeam::PlaySoundClip(_enemyType == EnemyType::Truck ? "truck-hit" : "jetman-hit");
    if (PlaysAnimation(animator.Get())) {
        animator->SetTrigger("Explosion");
    } else {
        Hide();
    }
}

void BulletProjectile::Hide() {
    gameObject()->SetActive(false);
}

void BulletProjectile::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "Hide") {
        Hide();
    }
}

}  // namespace morvale
