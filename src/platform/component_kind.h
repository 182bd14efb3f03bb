#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/component.h"

namespace morvale::platform {

// Whether a component is a T, answered once per kind of component: searches over every
// component of a tree or of the scene ask it many times a frame, and a cast that fails walks
// the whole class tree. The answers sit in a small table by kind; two kinds that share a slot
// only cost a cast again. A true answer still needs the cast for the pointer itself.
template <class T>
bool IsComponentKind(const Component& component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        // Every component is one.
        (void)component;
        return true;
    } else {
        struct Slot {
            const std::type_info* kind = nullptr;
            bool is = false;
        };
        thread_local std::array<Slot, 256> slots;
        const std::type_info* kind = &typeid(component);
        Slot& slot = slots[(reinterpret_cast<uintptr_t>(kind) >> 4) % slots.size()];
        if (slot.kind != kind) {
            slot = {kind, dynamic_cast<const T*>(&component) != nullptr};
        }
        return slot.is;
    }
}

}  // namespace morvale::platform
