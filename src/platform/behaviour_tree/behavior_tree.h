#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour_tree/task_status.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/behaviour_tree/tree_variables.h"
#include "platform/component.h"

namespace morvale::platform {

class TreeRunner;

// Runs one behaviour tree on its object (one per worker, one per enemy): builds the layout's
// tasks and shared variables, and ticks the tree once per Update.
//
//     auto* tree = object->AddComponent<BehaviorTree>();
//     tree->SetLayout(library.Find("worker"));
//     tree->variables().Set("worker", Ref<Worker>(worker));
//
// When the root ends, the tree starts again on the next tick (unless restartWhenComplete is
// off). Switching the component or its object off leaves the running tasks (OnAbort, OnEnd)
// and the tree starts from its root when switched on again; with pauseWhenDisabled it picks up
// where it was instead.
class BehaviorTree : public Component {
  public:
    BehaviorTree();
    ~BehaviorTree() override;

    // Builds fresh tasks and variables (starting values from the layout); the tree first
    // ticks on the next Update. A running tree is left first (OnAbort, OnEnd).
    void SetLayout(std::shared_ptr<const TreeLayout> layout);
    const TreeLayout* layout() const { return _layout.get(); }

    TreeVariables& variables() { return _variables; }
    const TreeVariables& variables() const { return _variables; }

    // One tick now (Update calls it while the tree runs and is not paused).
    void Tick();
    // Leaves whatever runs (OnAbort, OnEnd) and starts from the root on the next tick. Called
    // from inside a task, it takes effect once the current tick is over.
    void Restart();
    // A paused tree keeps its place and is not ticked.
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // The root's answer at the last tick; Inactive before the first.
    TaskStatus status() const { return _status; }
    // The name of the task running now, deepest first ("" when none runs).
    std::string currentTaskName() const;

    // The first task of class T in the tree, in layout order (for tests and tools); nullptr if none.
    template <class T>
    T* FindTask() const {
        for (Task* task : Tasks()) {
            if (T* match = dynamic_cast<T*>(task)) {
                return match;
            }
        }
        return nullptr;
    }
    // Every task of the tree, in layout order.
    std::vector<Task*> Tasks() const;

    bool restartWhenComplete = true;
    bool pauseWhenDisabled = false;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class TreeRunner;

    void LeaveRunning();
    void ApplyDeferred();
    // What ran during this tick switched the tree off, restarted or paused it.
    bool StopRequested() const {
        return _leaveRequested || _restartRequested || _paused || !isActiveAndEnabled();
    }

    std::shared_ptr<const TreeLayout> _layout;
    TreeVariables _variables;
    std::unique_ptr<TreeRunner> _runner;
    TaskStatus _status = TaskStatus::Inactive;
    bool _paused = false;
    // Inside a tick or leaving the running tasks: changes to the tree wait until it is over.
    bool _busy = false;
    bool _restartRequested = false;
    bool _leaveRequested = false;
    bool _hasPendingLayout = false;
    std::shared_ptr<const TreeLayout> _pendingLayout;
};

}  // namespace morvale::platform
