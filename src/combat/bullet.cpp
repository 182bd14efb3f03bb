/*
 * Moves a tower's bullet from shot to impact and supplies the arc helpers that BulletProjectile
 * also flies by. Init arms the pooled bullet with its target, damage and speed and shows it. Each
 * Update then runs Step, which first checks that the target still lives the same life, moves
 * towards it and, on arrival, strikes once and ends in an explosion or by hiding. A bullet that
 * loses its target hides without doing harm.
 */
#include "combat/bullet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/enemy.h"
#include "combat/plays_animation.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "platform/animation_event.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace morvale {
namespace {

float Distance2D(platform::Vector3 a, platform::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

platform::Vector3 ArcPoint(platform::Vector3 start, platform::Vector3 target, float arcHeight,
                           float passedTime, float totalTime, float z) {
    // A total time of zero or less counts as a finished flight, which also avoids dividing by
    // zero.
    const float t = std::clamp(totalTime > 0 ? passedTime / totalTime : 1.0f, 0.0f, 1.0f);
    const float d = target.x - start.x;
    // The arc is a function of x and divides by d squared, so a nearly vertical flight takes the
    // straight line instead.
    if (std::abs(d) < 1e-5f) {
        return {start.x + d * t, start.y + (target.y - start.y) * t, z};
    }
    const float x = start.x + d * t;
    const float base = start.y + std::clamp((x - start.x) / d, 0.0f, 1.0f) * (target.y - start.y);
    // A parabola that is zero at both ends and arcHeight in the middle. From x 0 to x 4 with
    // height 1, the point x 2 gives 1 * 2 * -2 / -4 = 1.
    const float arc = arcHeight * (x - start.x) * (x - target.x) / (-0.25f * d * d);
    return {x, base + arc, z};
}

void FaceTravel(platform::GameObject* object, platform::Vector3 from, platform::Vector3 to) {
    if (object != nullptr) {
        const float angle = std::atan2(to.y - from.y, to.x - from.x);
        object->SetRotationZ(angle * 180.0f / std::numbers::pi_v<float>);
    }
}

float ArcFlightTime(platform::Vector3 start, platform::Vector3 target) {
    // One second plus a fifth of a second per unit: a distance of 5 takes 2 seconds.
    return Distance2D(start, target) * 0.2f + 1.0f;
}

void Bullet::Awake() {
    _animator = gameObject()->GetComponent<platform::Animator>();
}

void Bullet::Init(Enemy* target, float damage, float bulletSpeed, platform::Vector2 position, bool critical) {
    enemy = target;
    _target = target != nullptr ? target->gameObject() : nullptr;
    // The life number tells this enemy from the same pooled object set up again later; LiveTarget
    // compares the two.
    _targetLife = target != nullptr ? target->life() : 0;
    _damage = damage;
    speed = bulletSpeed;
    _critical = critical;
    gameObject()->SetPosition({position.x, position.y, 0.0f});
    _arrived = false;
    gameObject()->SetActive(true);
}

void Bullet::Update() {
    Step();
}

platform::GameObject* Bullet::LiveTarget() {
    const Enemy* shot = enemy.Get();
    if (shot == nullptr || shot->life() != _targetLife || !shot->gameObject()->activeInHierarchy()) {
        // Both references go together, so the bullet cannot pick the enemy up again if it is
        // reused.
        enemy.Reset();
        _target.Reset();
    }
    return _target.Get();
}

void Bullet::Step() {
    platform::GameObject* target = LiveTarget();
    if (target == nullptr) {
        Hide();
        return;
    }
    if (_arrived) {
        return;
    }
    const platform::Vector3 from = gameObject()->position();
    const platform::Vector3 to = target->position();
    const float distance = Distance2D(from, to);
    const float step = speed * platform::Time::deltaTime();
    platform::Vector3 next = to;
    // Moves only part of the way while the target is farther than one step; otherwise next stays
    // on the target, so a fast bullet cannot overshoot. A speed of 5 over 0.02 seconds is a step
    // of 0.1.
    if (distance > step && distance > 0) {
        next = from + (platform::Vector3{to.x - from.x, to.y - from.y, 0.0f} * (step / distance));
    }
    next.z = from.z;
    gameObject()->SetPosition(next);
    if (Distance2D(next, to) < 0.1f) {
        _arrived = true;
        if (Enemy* hit = enemy.Get()) {
            Strike(*hit);
            SoundSeam::PlaySoundClip("bullet-impact");
        }
        Impact();
    }
}

void Bullet::Strike(Enemy& target) {
    const float before = target.Health();
    target.Hit(_damage, _critical);
    // Health may fall below zero, so both sides are clamped: 30 health hit for 50 reports 30, and
    // a hit on a dead enemy reports nothing.
    const float dealt = std::max(0.0f, before) - std::max(0.0f, target.Health());
    if (dealt > 0) {
        EventBroker::ExecuteEvent(events::kTowerDamage, shooterSlot, dealt);
    }
}

void Bullet::Impact() {
    if (explodeAnimation && PlaysAnimation(_animator.Get())) {
        _animator->SetTrigger("Explode");
    } else {
        Hide();
    }
}

void Bullet::Hide() {
    gameObject()->SetActive(false);
}

void Bullet::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "Hide") {
        Hide();
    }
}

}  // namespace morvale
