/*
 * Flies a shell along an arc and strikes the ground enemies around its landing point. Init fixes
 * the start and the flight time, Step moves the shell while the end of the arc follows a live
 * target, and Arrived deals the damage once. When the target is gone, the last known position
 * stays the end.
 */
#include "combat/projectile.h"

#include <cmath>

#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "core/sound_seam.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace morvale {

void Projectile::Init(Enemy* target, float damage, float bulletSpeed, platform::Vector2 position,
                      bool critical) {
    _startPos = {position.x, position.y, 0.0f};
    if (!rotateObj) {
        rotateObj = gameObject();
    }
    Bullet::Init(target, damage, bulletSpeed, position, critical);
    _targetPos = target != nullptr ? target->gameObject()->position() : _startPos;
    _targetPos.z = 0;
    _passedTime = 0;
    // Measured once from the first distance: a target that moves later shifts the end of the arc,
    // not its duration.
    _totalTime = ArcFlightTime(_startPos, _targetPos);
}

void Projectile::Step() {
    if (_arrived) {
        return;
    }
    if (platform::GameObject* target = LiveTarget()) {
        _targetPos = target->position();
        _targetPos.z = 0;
    }
    const platform::Vector3 current = gameObject()->position();
    _nextPos = ArcPoint(_startPos, _targetPos, arcHeight, _passedTime, _totalTime, current.z);
    FaceTravel(rotateObj.Get(), current, _nextPos);
    gameObject()->SetPosition(_nextPos);
    // Advanced after the move, so the first step places the shell at time 0 of the arc.
    _passedTime += platform::Time::deltaTime();
    const platform::Vector3 flat{_nextPos.x, _nextPos.y, 0.0f};
    if (platform::Vector3::Distance(flat, _targetPos) < 0.02f) {
        Arrived();
    }
}

void Projectile::Arrived() {
    if (_arrived) {
        return;
    }
    // Set before the strikes, so that Step and a repeated call do nothing from here on.
    _arrived = true;
    const platform::Vector3 landing = gameObject()->position();
    SoundSeam::PlaySoundClip("bomb-impact");
    for (Enemy* hit :
         EnemyManager::Instance->GetEnemiesInRange(landing, areaDamageRange, EnemyMovement::Ground)) {
        // Instances already back in the pool lie at their last position; they are not there.
        if (hit->gameObject()->activeInHierarchy()) {
            Strike(*hit);
        }
    }
    Impact();
}

}  // namespace morvale
