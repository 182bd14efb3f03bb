#pragma once

#include <string>

#include "platform/behaviour_tree/task_status.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale::platform {

class BehaviorTree;
class GameObject;
class TreeVariables;

// A leaf of a behaviour tree: a step of behaviour the game supplies, registered by name in a
// TaskRegistry and placed in trees by their layouts.
//
// Each time the tree enters the task, OnStart runs once, then OnUpdate every tick until it
// returns Success or Failure; OnEnd follows. When the tree leaves a running task early (a
// conditional abort, a restart, the tree switched off or destroyed), OnAbort runs and then OnEnd,
// so OnEnd is the one place to undo what OnStart began (a looping sound, a stopped agent).
class Task {
  public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    virtual void OnAbort() {}
    virtual void OnEnd() {}

    // The object whose tree runs this task (its own transform).
    GameObject* gameObject() const;
    BehaviorTree& tree() const { return *_tree; }
    TreeVariables& variables() const;
    // The node's name in the layout (its type when the layout gives none).
    const std::string& name() const { return _name; }

    // A timed routine owned by the tree's component: it keeps running after the task ends and
    // stops when the tree is switched off or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);

  private:
    friend class TreeRunner;
    BehaviorTree* _tree = nullptr;
    std::string _name;
};

// A task that only tests something: it has a tick and no start or end of its own. Composites
// with conditional aborts watch their conditional children and re-test them every tick.
class Conditional : public Task {
  public:
    void OnStart() final {}
    void OnAbort() final {}
    void OnEnd() final {}
};

}  // namespace morvale::platform
