#include "combat/seek_target.h"

#include <cmath>
#include <limits>

#include "combat/enemy.h"
#include "combat/wave_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/random.h"

namespace morvale {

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

bool SeekTarget::HasArrived(float& remaining) const {
    remaining = std::numeric_limits<float>::infinity();
    if (_agent == nullptr) {
        return true;
    }
    if (_agent->pathPending() || (_agent->hasPath() && !_agent->reachedEndOfPath())) {
        remaining = _agent->remainingDistance();
        return remaining < distanceToTarget.Get();
    }
    return true;
}

platform::TaskStatus SeekTarget::OnUpdate() {
    platform::Animator* figureAnimator = _animator.Get();
    // Not arrived means the distance left was measured on the way.
    float remaining = 0.0f;
    if (HasArrived(remaining)) {
        if (!_walk) {
            return platform::TaskStatus::Success;
        }
        if (figureAnimator != nullptr) {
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
    if (remaining > distanceToTarget.Get()) {
        if (!_walk) {
            if (figureAnimator != nullptr) {
                figureAnimator->SetBool("Walk", true);
            }
            _walk = true;
        }
        RotateDirection(_agent->steeringTarget());
    }
    return platform::TaskStatus::Running;
}

void SeekTarget::RotateDirection(platform::Vector3 point) {
    const platform::Vector3 from = _transform->position();
    const float dx = point.x - from.x;
    const float dy = point.y - from.y;
    const float length = std::hypot(dx, dy);
    const float nx = length < 0.00001f ? 0.0f : dx / length;
    if (nx < 0) {
        _transform->SetLocalScale(_localScale);
        CheckForFlip(Direction::Left);
    } else {
        _transform->SetLocalScale(_flippedLocalScale);
        CheckForFlip(Direction::Right);
    }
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
