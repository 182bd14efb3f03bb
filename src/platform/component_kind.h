#pragma once

#include <typeinfo>
#include <unordered_map>

#include "platform/component.h"

namespace morvale::platform {

// Whether a component is a T, answered once per kind of component: searches over every
// component of a tree or of the scene ask it many times a frame, and a cast that fails walks
// the whole class tree. A true answer still needs the cast for the pointer itself.
template <class T>
bool IsComponentKind(const Component& component) {
    thread_local std::unordered_map<const std::type_info*, bool> kinds;
    const std::type_info* kind = &typeid(component);
    auto found = kinds.find(kind);
    if (found == kinds.end()) {
        found = kinds.emplace(kind, dynamic_cast<const T*>(&component) != nullptr).first;
    }
    return found->second;
}

}  // namespace morvale::platform
