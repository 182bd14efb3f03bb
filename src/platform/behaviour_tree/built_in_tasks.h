#pragma once

#include <string>

#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"

namespace morvale::platform {

// The engine's own tasks, in every registry.

// "Wait": Running until `seconds` of game time have passed since it started, then Success.
class WaitTask : public Task {
  public:
    static void Describe(TaskParams<WaitTask>& p);
    void OnStart() override;
    TaskStatus OnUpdate() override;

    SharedFloat seconds{1.0f};

  private:
    float _elapsed = 0.0f;
};

// "Idle": Running for ever (a branch that waits for an abort to leave it).
class IdleTask : public Task {
  public:
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

// "SetBool": sets a shared bool (`variable`) to `value`; Success.
class SetBoolTask : public Task {
  public:
    static void Describe(TaskParams<SetBoolTask>& p);
    TaskStatus OnUpdate() override;

    SharedBool variable;
    bool value = true;
};

// "CompareBool" (conditional): Success when the shared bool `variable` equals `value`.
class CompareBoolTask : public Conditional {
  public:
    static void Describe(TaskParams<CompareBoolTask>& p);
    TaskStatus OnUpdate() override;

    SharedBool variable;
    bool value = true;
};

// "SetAnimatorBool": sets the bool `parameter` of the shared `animator` to `value`; Success,
// or Failure with no animator.
class SetAnimatorBoolTask : public Task {
  public:
    static void Describe(TaskParams<SetAnimatorBoolTask>& p);
    TaskStatus OnUpdate() override;

    SharedAnimator animator;
    std::string parameter;
    bool value = true;
};

void RegisterBuiltInTasks(TaskRegistry& registry);

}  // namespace morvale::platform
