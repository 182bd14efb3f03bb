/*
 * Defines what the engine's tasks do per tick and which parameters a layout may give them.
 * Describe binds layout names to fields and adds checks, OnUpdate reads or writes those fields,
 * and RegisterBuiltInTasks makes the classes known by name.
 */
#include "platform/behaviour_tree/built_in_tasks.h"

#include "platform/animator.h"
#include "platform/time.h"

namespace morvale::platform {

void WaitTask::Describe(TaskParams<WaitTask>& p) {
    p.Shared("seconds", &WaitTask::seconds);
    // Only a literal can be judged here; a shared variable may change while the tree runs. A
    // literal of -1 gets the message, 0 passes.
    p.Check([](const WaitTask& task) {
        return task.seconds.isShared() || task.seconds.Get() >= 0.0f ? "" : "seconds must not be negative";
    });
}

// Each start counts from zero, so a repeated wait lasts its full time again.
void WaitTask::OnStart() {
    _elapsed = 0.0f;
}

TaskStatus WaitTask::OnUpdate() {
    // The current frame counts before the comparison: with seconds 1 and frames of 0.4, the sums
    // 0.4 and 0.8 keep it Running and 1.2 gives Success.
    _elapsed += Time::deltaTime();
    return _elapsed >= seconds.Get() ? TaskStatus::Success : TaskStatus::Running;
}

void SetBoolTask::Describe(TaskParams<SetBoolTask>& p) {
    p.Shared("variable", &SetBoolTask::variable, TaskParams<SetBoolTask>::Need::Required);
    p.Value("value", &SetBoolTask::value);
}

TaskStatus SetBoolTask::OnUpdate() {
    variable.Set(value);
    return TaskStatus::Success;
}

void CompareBoolTask::Describe(TaskParams<CompareBoolTask>& p) {
    p.Shared("variable", &CompareBoolTask::variable, TaskParams<CompareBoolTask>::Need::Required);
    p.Value("value", &CompareBoolTask::value);
}

TaskStatus CompareBoolTask::OnUpdate() {
    return variable.Get() == value ? TaskStatus::Success : TaskStatus::Failure;
}

void SetAnimatorBoolTask::Describe(TaskParams<SetAnimatorBoolTask>& p) {
    p.Shared("animator", &SetAnimatorBoolTask::animator);
    p.Value("parameter", &SetAnimatorBoolTask::parameter, TaskParams<SetAnimatorBoolTask>::Need::Required);
    p.Value("value", &SetAnimatorBoolTask::value);
    p.Check([](const SetAnimatorBoolTask& task) {
        return task.parameter.empty() ? "parameter must name an animator parameter" : "";
    });
}

TaskStatus SetAnimatorBoolTask::OnUpdate() {
    // Looked up on each update, because the animator may have been destroyed since the last one.
    Animator* target = animator.Target();
    if (target == nullptr) {
        return TaskStatus::Failure;
    }
    target->SetBool(parameter, value);
    return TaskStatus::Success;
}

void RegisterBuiltInTasks(TaskRegistry& registry) {
    registry.Register<WaitTask>("Wait");
    registry.Register<IdleTask>("Idle");
    registry.Register<SetBoolTask>("SetBool");
    registry.Register<CompareBoolTask>("CompareBool");
    registry.Register<SetAnimatorBoolTask>("SetAnimatorBool");
}

}  // namespace morvale::platform
