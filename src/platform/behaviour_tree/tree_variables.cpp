/*
 * Finds variables by scanning the list in stored order, so the first match wins; an unknown name
 * gives nullptr.
 */
#include "platform/behaviour_tree/tree_variables.h"

namespace morvale::platform {

const TreeVariables::Variable* TreeVariables::Find(std::string_view name) const {
    for (const Variable& variable : _variables) {
        if (variable.name == name) {
            return &variable;
        }
    }
    return nullptr;
}

TreeVariables::Variable* TreeVariables::FindMutable(std::string_view name) {
    // Const can be cast off because this method is non-const itself.
    return const_cast<Variable*>(Find(name));
}

SharedValue* TreeVariables::Slot(std::string_view name) {
    Variable* variable = FindMutable(name);
    return variable != nullptr ? &variable->value : nullptr;
}

}  // namespace morvale::platform
