#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task.h"

namespace morvale::platform {

// One parameter of a task type, as a layout may set it.
struct TaskParam {
    std::string name;
    VariableType type;
    // A Shared<...> field: a layout binds it to a tree variable ({"var": "name"}) or gives a
    // literal. Left out, it binds to the variable of its own name when the layout has one.
    bool shared = false;
    // The layout must bind it to a variable (a shared field) or give it (a plain field).
    bool required = false;
    // Binds a Shared field to a variable slot.
    std::function<void(Task&, SharedValue*)> bind;
    // Sets the field (a plain field, or a Shared field's own value) from a literal.
    std::function<void(Task&, const SharedValue&)> assign;
};

// A task type: how to make one, whether it is a conditional, and what its parameters are.
struct TaskType {
    std::string name;
    bool conditional = false;
    std::function<std::unique_ptr<Task>()> make;
    std::vector<TaskParam> params;
    // Says what is wrong with a task whose literal parameters have been set ("" when fine).
    std::function<std::string(const Task&)> check;

    const TaskParam* FindParam(std::string_view param) const;
};

// Filled by a task class's `static void Describe(TaskParams<T>& params)`:
//
//     static void Describe(TaskParams<SeekTarget>& p) {
//         p.Shared("target", &SeekTarget::target);
//         p.Shared("distanceToTarget", &SeekTarget::distanceToTarget);
//         p.Value("checkForGameOver", &SeekTarget::checkForGameOver);
//     }
template <class T>
class TaskParams {
  public:
    enum class Need { Optional, Required };

    explicit TaskParams(TaskType& type,
                        std::function<const VariableType*(VariableKind, std::type_index)> kinds)
        : _type(type), _kinds(std::move(kinds)) {}

    template <class V>
    void Shared(std::string name, platform::Shared<V> T::*field, Need need = Need::Optional) {
        TaskParam param = MakeParam<V>(std::move(name), need);
        param.shared = true;
        param.bind = [field](Task& task, SharedValue* slot) { (static_cast<T&>(task).*field).Bind(slot); };
        param.assign = [field](Task& task, const SharedValue& value) {
            (static_cast<T&>(task).*field).Set(SharedTraits<V>::Read(value));
        };
        _type.params.push_back(std::move(param));
    }

    template <class V>
    void Value(std::string name, V T::*field, Need need = Need::Optional) {
        TaskParam param = MakeParam<V>(std::move(name), need);
        param.assign = [field](Task& task, const SharedValue& value) {
            static_cast<T&>(task).*field = SharedTraits<V>::Read(value);
        };
        _type.params.push_back(std::move(param));
    }

    // A test of the literal parameters, run when a layout is loaded: returns what is wrong,
    // or "" when the values are fine.
    void Check(std::function<std::string(const T&)> check) {
        _type.check = [check = std::move(check)](const Task& task) {
            return check(static_cast<const T&>(task));
        };
    }

  private:
    template <class V>
    TaskParam MakeParam(std::string name, Need need) {
        using Traits = SharedTraits<V>;
        TaskParam param;
        param.name = std::move(name);
        param.required = need == Need::Required;
        const VariableType* type = _kinds(Traits::kind, Traits::component());
        param.type = type != nullptr ? *type : VariableType{"?", Traits::kind, Traits::component()};
        return param;
    }

    TaskType& _type;
    std::function<const VariableType*(VariableKind, std::type_index)> _kinds;
};

// Task types and variable kinds by name. It starts with the plain kinds ("bool", "int",
// "float", "string", "vector", "object", "animator") and the engine's own tasks (see
// built_in_tasks.h); the game registers its tasks and its component kinds ("worker", "enemy").
// Composites are not tasks: the layout reader knows them.
class TaskRegistry {
  public:
    TaskRegistry();

    template <class T>
    requires std::derived_from<T, Task> && std::default_initializable<T>
    void Register(std::string name) {
        TaskType type;
        type.name = name;
        type.conditional = std::derived_from<T, Conditional>;
        type.make = [] { return std::make_unique<T>(); };
        if constexpr (requires(TaskParams<T> & p) { T::Describe(p); }) {
            TaskParams<T> params(type, [this](VariableKind kind, std::type_index component) {
                return FindKind(kind, component);
            });
            T::Describe(params);
        }
        Add(std::move(type));
    }

    // A kind of variable that holds a component of class C (weakly: none once destroyed).
    template <class C>
    requires std::derived_from<C, Component>
    void RegisterComponentKind(std::string name) {
        AddKind(VariableType{std::move(name), VariableKind::Component, typeid(C)});
    }

    const TaskType* FindTask(std::string_view name) const;
    std::shared_ptr<const TaskType> ShareTask(std::string_view name) const;
    const VariableType* FindKind(std::string_view name) const;
    const VariableType* FindKind(VariableKind kind, std::type_index component) const;
    std::vector<std::string> TaskNames() const;

    void Add(TaskType type);
    void AddKind(VariableType type);

  private:
    std::map<std::string, std::shared_ptr<const TaskType>, std::less<>> _tasks;
    std::vector<VariableType> _kinds;
};

}  // namespace morvale::platform
