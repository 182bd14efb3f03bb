#include "combat/seek_target.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "combat/enemy.h"
#include "combat/wave_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/random.h"

namespace morvale {
namespace {

// Whether the figure walking from `from` towards `point` faces left: the x part of the unit
// direction is below zero (none when the two nearly meet). The square root is only taken where
// the sign could depend on it.
bool FacesLeft(platform::Vector3 from, platform::Vector3 point) {
    const float dx = point.x - from.x;
    const float dy = point.y - from.y;
    if (!(dx < 0.0f)) {
        return false;
    }
    if (dx <= -0.00001f && std::isfinite(dy)) {
        // The length is at least |dx|, so neither "nearly there" nor a quotient that vanishes.
        return true;
    }
    const float length = std::hypot(dx, dy);
    const float nx = length < 0.00001f ? 0.0f : dx / length;
    return nx < 0;
}

bool SameBits(platform::Vector3 a, platform::Vector3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

void SeekTarget::Describe(platform::TaskParams<SeekTarget>& p) {
    p.Shared("target", &SeekTarget::target);
    p.Shared("self", &SeekTarget::self);
    p.Shared("enemy", &SeekTarget::enemy);
    p.Value("ignoreTargetFollowPosition", &SeekTarget::ignoreTargetFollowPosition);
    p.Shared("targetPosition", &SeekTarget::targetPosition);
    p.Shared("animator", &SeekTarget::animator);
    p.Shared("distanceToTarget", &SeekTarget::distanceToTarget);
    p.Shared("speed", &SeekTarget::speed);
    p.Value("checkForGameOver", &SeekTarget::checkForGameOver);
    p.Value("turnToTarget", &SeekTarget::turnToTarget);
}

platform::Vector3 SeekTarget::Target() {
    if (_randomisedPosition == platform::Vector3{}) {
        _randomisedPosition = {platform::Random::Range(-0.1f, 0.1f), platform::Random::Range(-0.1f, 0.1f),
                               platform::Random::Range(-0.1f, 0.1f)};
    }
    platform::GameObject* goal = target.Target();
    if (goal == nullptr || ignoreTargetFollowPosition) {
        return targetPosition.Get() + _randomisedPosition;
    }
    return goal->position() + _randomisedPosition;
}

void SeekTarget::OnStart() {
    _agent = gameObject()->GetComponent<platform::PathAgent>();
    _animator = animator.Get();
    _enemy = enemy.Get();
    platform::GameObject* figure = self.Target();
    _transform = figure != nullptr ? figure : gameObject();
    const platform::Vector3 scale = _transform->localScale();
    _localScale = {std::abs(scale.x), scale.y, scale.z};
    _flippedLocalScale = {-std::abs(scale.x), scale.y, scale.z};
    if (_agent != nullptr) {
        _agent->maxSpeed = speed.Get();
        platform::Vector3 destination = Target();
        destination.z = 0;
        _agent->SetDestination(destination);
        _agent->Go();
    }
}

bool SeekTarget::HasArrived(float keep, float& remaining) const {
    remaining = std::numeric_limits<float>::infinity();
    if (_agent == nullptr) {
        return true;
    }
    if (_agent->pathPending() || (_agent->hasPath() && !_agent->reachedEndOfPath())) {
        // Only compared with the distance to keep, so the path is added up no further than that.
        remaining = _agent->remainingDistanceUpTo(keep);
        return remaining < keep;
    }
    return true;
}

platform::TaskStatus SeekTarget::OnUpdate() {
    // Not arrived means the distance left was measured on the way.
    float remaining = 0.0f;
    // Read once: nothing on the way changes it.
    const float keep = distanceToTarget.Get();
    if (HasArrived(keep, remaining)) {
        if (!_walk) {
            return platform::TaskStatus::Success;
        }
        if (platform::Animator* figureAnimator = _animator.Get()) {
            figureAnimator->SetBool("Walk", false);
        }
        _walk = false;
        if (turnToTarget) {
            RotateDirection(Target());
        }
        if (checkForGameOver) {
            CheckGameOver();
        }
        return platform::TaskStatus::Success;
    }
    if (std::isinf(remaining)) {
        return platform::TaskStatus::Running;
    }
    if (remaining > keep) {
        if (!_walk) {
            if (platform::Animator* figureAnimator = _animator.Get()) {
                figureAnimator->SetBool("Walk", true);
            }
            _walk = true;
        }
        RotateDirection(_agent->steeringTarget());
    }
    return platform::TaskStatus::Running;
}

void SeekTarget::RotateDirection(platform::Vector3 point) {
    const bool left = FacesLeft(_transform->position(), point);
    // The same scale every frame of a walk: setting it again would only make the figure and
    // everything on it work out their world positions anew.
    const platform::Vector3 scale = left ? _localScale : _flippedLocalScale;
    if (!SameBits(_transform->localScale(), scale)) {
        _transform->SetLocalScale(scale);
    }
    CheckForFlip(left ? Direction::Left : Direction::Right);
}

void SeekTarget::CheckForFlip(Direction newDirection) {
    if (newDirection == _direction) {
        return;
    }
    if (platform::Animator* figureAnimator = _animator.Get()) {
        figureAnimator->SetTrigger("Flip");
    }
    _direction = newDirection;
    if (Enemy* e = _enemy.Get()) {
        e->RotateParticles(newDirection);
    }
}

void SeekTarget::CheckGameOver() {
    if (_transform->position().y < WaveManager::Instance->LowestY()) {
        WaveManager::Instance->GameOver();
    }
}

}  // namespace morvale
