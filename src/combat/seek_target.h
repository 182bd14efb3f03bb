#pragma once

#include "combat/direction.h"
#include "combat/enemy.h"
#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class PathAgent;
}

// Walks the figure by path-finding to its target (or to `targetPosition`), facing the way it
// walks; on arrival it faces the target and, on the walk to the end point, tests whether the
// enemy got below the defence.
class SeekTarget : public platform::Task {
  public:
    static void Describe(platform::TaskParams<SeekTarget>& p);

    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

    platform::SharedTransform target;
    platform::SharedTransform self;
    platform::SharedComponent<Enemy> enemy;
    bool ignoreTargetFollowPosition = false;
    platform::SharedVector3 targetPosition;
    platform::SharedAnimator animator;
    platform::SharedFloat distanceToTarget{0.1f};
    platform::SharedFloat speed{1.0f};
    bool checkForGameOver = false;
    bool turnToTarget = true;

    Direction direction() const { return _direction; }

  private:
    platform::Vector3 Target();
    // Within `keep` of the end; also gives the distance left along the path when it had to
    // measure it.
    bool HasArrived(float keep, float& remaining) const;
    void RotateDirection(platform::Vector3 point);
    void CheckForFlip(Direction newDirection);
    void CheckGameOver();

    platform::PathAgent* _agent = nullptr;
    // Read once per walk: a shared variable's component is looked up by type on every read.
    platform::Ref<platform::Animator> _animator;
    platform::Ref<Enemy> _enemy;
    platform::GameObject* _transform = nullptr;
    bool _walk = false;
    platform::Vector3 _localScale;
    platform::Vector3 _flippedLocalScale;
    platform::Vector3 _randomisedPosition;
    Direction _direction = Direction::None;
};

}  // namespace morvale
