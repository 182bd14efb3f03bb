#include "platform/behaviour_tree/behavior_tree.h"

#include "platform/behaviour_tree/tree_runner.h"

namespace morvale::platform {

BehaviorTree::BehaviorTree() = default;

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::SetLayout(std::shared_ptr<const TreeLayout> layout) {
    if (_ticking) {
        _pendingLayout = std::move(layout);
        _hasPendingLayout = true;
        return;
    }
    LeaveRunning();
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
    if (_ticking || _runner == nullptr) {
        return;
    }
    const bool finished = _status == TaskStatus::Success || _status == TaskStatus::Failure;
    if (finished && !restartWhenComplete && !_runner->isRunning()) {
        return;
    }
    _ticking = true;
    _status = _runner->Tick();
    _ticking = false;
    ApplyDeferred();
}

void BehaviorTree::ApplyDeferred() {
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
    if (_ticking) {
        _restartRequested = true;
        return;
    }
    LeaveRunning();
    _status = TaskStatus::Inactive;
}

void BehaviorTree::LeaveRunning() {
    if (_runner != nullptr && _runner->isRunning()) {
        _runner->Abort();
    }
}

std::string BehaviorTree::currentTaskName() const {
    return _runner != nullptr ? _runner->CurrentTaskName() : "";
}

void BehaviorTree::Update() {
    if (!_paused) {
        Tick();
    }
}

void BehaviorTree::OnEnable() {}

void BehaviorTree::OnDisable() {
    if (pauseWhenDisabled) {
        return;
    }
    if (_ticking) {
        _leaveRequested = true;
        return;
    }
    LeaveRunning();
    _status = TaskStatus::Inactive;
}

void BehaviorTree::OnDestroy() {
    if (_ticking) {
        _leaveRequested = true;
        return;
    }
    LeaveRunning();
}

}  // namespace morvale::platform
