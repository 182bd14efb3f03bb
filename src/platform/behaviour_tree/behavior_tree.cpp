/*
 * Drives a TreeRunner from Update and keeps the root's last status. While the runner ticks or
 * aborts, _busy is set, and a new layout, restart or switch-off asked for by a task is only
 * recorded. ApplyDeferred carries the request out once the runner has returned, so the runner is
 * not replaced or aborted in the middle of its own call.
 */
#include "platform/behaviour_tree/behavior_tree.h"

#include "platform/behaviour_tree/tree_runner.h"

namespace morvale::platform {

BehaviorTree::BehaviorTree() = default;

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::SetLayout(std::shared_ptr<const TreeLayout> layout) {
    if (_busy) {
        _pendingLayout = std::move(layout);
        _hasPendingLayout = true;
        return;
    }
    LeaveRunning();
    // The runner was built on the old layout and variables, so it goes before either is replaced.
    _runner.reset();
    _layout = std::move(layout);
    _status = TaskStatus::Inactive;
    if (_layout == nullptr) {
        _variables.Reset({});
        return;
    }
    std::vector<TreeVariables::Variable> variables;
    for (const TreeVariables::Variable& variable : _layout->variables) {
        variables.push_back(variable);
    }
    _variables.Reset(std::move(variables));
    _runner = std::make_unique<TreeRunner>(*this, *_layout, _variables);
}

void BehaviorTree::Tick() {
    if (_busy || _runner == nullptr) {
        return;
    }
    // With restartWhenComplete off, a tree that ended in Success or Failure is not ticked again
    // until _status goes back to Inactive.
    const bool finished = _status == TaskStatus::Success || _status == TaskStatus::Failure;
    if (finished && !restartWhenComplete && !_runner->isRunning()) {
        return;
    }
    _busy = true;
    _status = _runner->Tick();
    _busy = false;
    if (_hasPendingLayout || _leaveRequested || _restartRequested) {
        ApplyDeferred();
    }
}

void BehaviorTree::ApplyDeferred() {
    // A new layout outranks the other requests, since SetLayout leaves the running tasks and
    // resets the status anyway. The flags are cleared first because SetLayout and LeaveRunning can
    // come back here through LeaveRunning.
    if (_hasPendingLayout) {
        _hasPendingLayout = false;
        _leaveRequested = false;
        _restartRequested = false;
        SetLayout(std::move(_pendingLayout));
        return;
    }
    if (_leaveRequested || _restartRequested) {
        _leaveRequested = false;
        _restartRequested = false;
        LeaveRunning();
        _status = TaskStatus::Inactive;
    }
}

void BehaviorTree::Restart() {
    if (_busy) {
        _restartRequested = true;
        return;
    }
    LeaveRunning();
    _status = TaskStatus::Inactive;
}

void BehaviorTree::LeaveRunning() {
    if (_busy || _runner == nullptr || !_runner->isRunning()) {
        return;
    }
    // What the ending tasks ask of the tree (a restart, a new layout) waits until they are done.
    _busy = true;
    _runner->Abort();
    _busy = false;
    ApplyDeferred();
}

std::string BehaviorTree::currentTaskName() const {
    return _runner != nullptr ? _runner->CurrentTaskName() : "";
}

std::vector<Task*> BehaviorTree::Tasks() const {
    std::vector<Task*> tasks;
    if (_runner != nullptr) {
        _runner->CollectTasks(tasks);
    }
    return tasks;
}

void BehaviorTree::Update() {
    if (!_paused) {
        Tick();
    }
}

void BehaviorTree::OnEnable() {}

void BehaviorTree::OnDisable() {
    // The runner is left untouched, so its running tasks keep their place.
    if (pauseWhenDisabled) {
        return;
    }
    if (_busy) {
        _leaveRequested = true;
        return;
    }
    LeaveRunning();
    _status = TaskStatus::Inactive;
}

void BehaviorTree::OnDestroy() {
    if (_busy) {
        _leaveRequested = true;
        return;
    }
    LeaveRunning();
}

}  // namespace morvale::platform
