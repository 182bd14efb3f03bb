#pragma once

#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/vector.h"
#include "workers/worker.h"

namespace morvale {

// The shared variables every worker task reads: the worker the tree belongs to, where it is
// going (`target`, or `targetPosition` when there is no target), its animator, and whether it
// has arrived. They bind to the tree's variables of the same names.
struct WorkerTaskVariables {
    platform::SharedComponent<Worker> worker;
    platform::SharedTransform target;
    platform::SharedVector3 targetPosition;
    platform::SharedAnimator animator;
    platform::SharedBool isAtTarget;

    Worker* Self() const { return worker.Get().Get(); }
    void SetAnimatorBool(const char* parameter, bool value) const;
    bool AnimatorBool(const char* parameter) const;
};

// An action of a worker's tree.
class WorkerAction : public platform::Task, public WorkerTaskVariables {
  public:
    template <class T>
    static void DescribeShared(platform::TaskParams<T>& p) {
        p.template Shared<platform::Ref<Worker>>("worker", &T::worker);
        p.template Shared<platform::Ref<platform::GameObject>>("target", &T::target);
        p.template Shared<platform::Vector3>("targetPosition", &T::targetPosition);
        p.template Shared<platform::Ref<platform::Animator>>("animator", &T::animator);
        p.template Shared<bool>("isAtTarget", &T::isAtTarget);
    }
};

// A test of a worker's tree.
class WorkerConditional : public platform::Conditional, public WorkerTaskVariables {
  public:
    template <class T>
    static void DescribeShared(platform::TaskParams<T>& p) {
        WorkerAction::DescribeShared(p);
    }
};

// Registers the worker kind ("worker") and every worker task by its name.
void RegisterWorkerTasks(platform::TaskRegistry& registry);

}  // namespace morvale
