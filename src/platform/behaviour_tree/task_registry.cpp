/*
 * Keeps task types in a map and variable kinds in a list, both found by name, with null for a name
 * that is not there. Describing a task looks up the kind of each parameter at that moment, and one
 * not yet registered is stored under the name "?".
 */
#include "platform/behaviour_tree/task_registry.h"

#include "platform/animator.h"
#include "platform/behaviour_tree/built_in_tasks.h"

namespace morvale::platform {

const TaskParam* TaskType::FindParam(std::string_view param) const {
    for (const TaskParam& candidate : params) {
        if (candidate.name == param) {
            return &candidate;
        }
    }
    return nullptr;
}

TaskRegistry::TaskRegistry() {
    AddKind({"bool", VariableKind::Bool, typeid(void)});
    AddKind({"int", VariableKind::Int, typeid(void)});
    AddKind({"float", VariableKind::Float, typeid(void)});
    AddKind({"string", VariableKind::String, typeid(void)});
    AddKind({"vector", VariableKind::Vector, typeid(void)});
    AddKind({"object", VariableKind::Object, typeid(void)});
    RegisterComponentKind<Animator>("animator");
    // Comes last, so that the kinds above can be found while tasks are described.
    RegisterBuiltInTasks(*this);
}

const TaskType* TaskRegistry::FindTask(std::string_view name) const {
    auto found = _tasks.find(name);
    return found != _tasks.end() ? found->second.get() : nullptr;
}

std::shared_ptr<const TaskType> TaskRegistry::ShareTask(std::string_view name) const {
    auto found = _tasks.find(name);
    // Shared ownership keeps pointers into the type's params valid after Add replaces the entry.
    return found != _tasks.end() ? found->second : nullptr;
}

const VariableType* TaskRegistry::FindKind(std::string_view name) const {
    for (const VariableType& type : _kinds) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

const VariableType* TaskRegistry::FindKind(VariableKind kind, std::type_index component) const {
    for (const VariableType& type : _kinds) {
        // Component kinds share one VariableKind; the type index tells them apart.
        if (type.kind == kind && type.component == component) {
            return &type;
        }
    }
    return nullptr;
}

std::vector<std::string> TaskRegistry::TaskNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : _tasks) {
        names.push_back(name);
    }
    return names;
}

void TaskRegistry::Add(TaskType type) {
    // Copied first, because type is moved from in the next statement.
    std::string name = type.name;
    _tasks[name] = std::make_shared<const TaskType>(std::move(type));
}

void TaskRegistry::AddKind(VariableType type) {
    for (VariableType& existing : _kinds) {
        if (existing.name == type.name) {
            existing = std::move(type);
            return;
        }
    }
    // Growing the list can invalidate pointers that FindKind returned.
    _kinds.push_back(std::move(type));
}

}  // namespace morvale::platform
