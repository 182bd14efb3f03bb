#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour_tree/shared_variable.h"

namespace morvale::platform {

// The shared variables of one running tree, by name: what its tasks read and write to talk to
// each other, and what the game sets from outside (the worker the tree belongs to, its
// animator). The set of names and kinds comes from the layout and is fixed once the tree is
// built; values change freely.
class TreeVariables {
  public:
    struct Variable {
        std::string name;
        VariableType type;
        SharedValue value;
    };

    TreeVariables() = default;
    TreeVariables(const TreeVariables&) = delete;
    TreeVariables& operator=(const TreeVariables&) = delete;

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const Variable* Find(std::string_view name) const;

    // The value, or the kind's empty value (false, 0, "", the zero vector, none) when there is
    // no variable of that name and kind.
    template <class T>
    T Get(std::string_view name) const {
        const Variable* variable = Find(name);
        if (variable == nullptr || !Accepts<T>(variable->type)) {
            return T{};
        }
        return SharedTraits<T>::Read(variable->value);
    }

    // False (and nothing changes) when there is no variable of that name, or it holds another
    // kind, or the component given is not of the variable's class.
    template <class T>
    bool Set(std::string_view name, const T& value) {
        Variable* variable = FindMutable(name);
        if (variable == nullptr || !Accepts<T>(variable->type)) {
            return false;
        }
        variable->value = SharedTraits<T>::Write(value);
        return true;
    }
    bool Set(std::string_view name, const char* value) { return Set(name, std::string(value)); }

    const std::vector<Variable>& all() const { return _variables; }

    // Used by the tree builder: the set is made once, then slots stay where they are.
    void Reset(std::vector<Variable> variables) { _variables = std::move(variables); }
    SharedValue* Slot(std::string_view name);
    SharedValue* Slot(size_t index) { return index < _variables.size() ? &_variables[index].value : nullptr; }

  private:
    template <class T>
    static bool Accepts(const VariableType& type) {
        using Traits = SharedTraits<T>;
        if (Traits::kind != type.kind) {
            return false;
        }
        // A component ref fits a variable of its own class; a variable of a base class takes
        // any component derived from it, which a typed read checks again.
        return Traits::kind != VariableKind::Component || Traits::component() == type.component ||
               Traits::component() == typeid(Component);
    }
    Variable* FindMutable(std::string_view name);

    std::vector<Variable> _variables;
};

}  // namespace morvale::platform
