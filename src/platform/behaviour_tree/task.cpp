/*
 * Gives a task its object, variables and routines by forwarding each request to the tree in _tree,
 * and turns a TaskStatus into text.
 */
#include "platform/behaviour_tree/task.h"

#include "platform/behaviour_tree/behavior_tree.h"

namespace morvale::platform {

const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive:
            return "Inactive";
        case TaskStatus::Running:
            return "Running";
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
    }
    return "?";
}

GameObject* Task::gameObject() const {
    return _tree != nullptr ? _tree->gameObject() : nullptr;
}

TreeVariables& Task::variables() const {
    // _tree starts out null and only gameObject() tests for it, so a task's constructor can't use
    // this.
    return _tree->variables();
}

RoutineHandle Task::StartCoroutine(Routine routine) {
    return _tree->StartCoroutine(std::move(routine));
}

void Task::StopCoroutine(const RoutineHandle& handle) {
    _tree->StopCoroutine(handle);
}

}  // namespace morvale::platform
