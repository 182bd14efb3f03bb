/*
 * Gives animator parameters as compile-time pairs of name and id, so code can use the id where
 * speed matters and the name where it has to be readable. Both parts of a pair come from the same
 * literal text, and the list at the end gathers the pairs for checks over the whole set. Nothing
 * here has state or needs setting up at run time.
 */
#pragma once

#include "platform/animator.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace morvale {

// The animator parameters the game sets, each with the name the animator declares and the id
// made from it by the animator's own hash, so an id and its name reach the same parameter. Ids
// are fixed at compile time and never depend on which object asked first.
class AnimationHash {
  public:
    // The name is a view that does not own its text; the parameters below point at string
    // literals, which live as long as the program.
    struct Parameter {
        std::string_view name;
        int32_t id;
    };

    // Also works for a name known only at run time. Such a name takes no part in the check for
    // distinct ids.
    static constexpr int32_t StringToHash(std::string_view name) {
        return platform::Animator::StringToHash(name);
    }

    // These initializers call the animator's hash directly because a class's own constexpr
    // function cannot be used in a constant expression until the class is complete.
    static constexpr Parameter Active{"Active", platform::Animator::StringToHash("Active")};
    static constexpr Parameter Close{"Close", platform::Animator::StringToHash("Close")};
    static constexpr Parameter Hide{"Hide", platform::Animator::StringToHash("Hide")};
    static constexpr Parameter Reset{"Reset", platform::Animator::StringToHash("Reset")};
    static constexpr Parameter Plus{"Plus", platform::Animator::StringToHash("Plus")};
    static constexpr Parameter Minus{"Minus", platform::Animator::StringToHash("Minus")};
    static constexpr Parameter Ability{"Ability", platform::Animator::StringToHash("Ability")};
    static constexpr Parameter Specialised{"Specialised", platform::Animator::StringToHash("Specialised")};
    static constexpr Parameter Shooting{"Shooting", platform::Animator::StringToHash("Shooting")};
    static constexpr Parameter Explode{"Explode", platform::Animator::StringToHash("Explode")};
    static constexpr Parameter Explosion{"Explosion", platform::Animator::StringToHash("Explosion")};
    static constexpr Parameter Destroyed{"Destroyed", platform::Animator::StringToHash("Destroyed")};
    static constexpr Parameter Visible{"Visible", platform::Animator::StringToHash("Visible")};
    static constexpr Parameter Walk{"Walk", platform::Animator::StringToHash("Walk")};
    static constexpr Parameter Flip{"Flip", platform::Animator::StringToHash("Flip")};
    static constexpr Parameter Building{"Building", platform::Animator::StringToHash("Building")};
    static constexpr Parameter Hit{"Hit", platform::Animator::StringToHash("Hit")};
    static constexpr Parameter Death{"Death", platform::Animator::StringToHash("Death")};
    static constexpr Parameter Panic{"Panic", platform::Animator::StringToHash("Panic")};
    static constexpr Parameter Enter{"Enter", platform::Animator::StringToHash("Enter")};
    static constexpr Parameter Wheel{"Wheel", platform::Animator::StringToHash("Wheel")};
    static constexpr Parameter Dump{"Dump", platform::Animator::StringToHash("Dump")};
    static constexpr Parameter Attack{"Attack", platform::Animator::StringToHash("Attack")};
    static constexpr Parameter Loot{"Loot", platform::Animator::StringToHash("Loot")};
    static constexpr Parameter Special{"Special", platform::Animator::StringToHash("Special")};

    // A new parameter has to be added here too, with the size raised, because the check for
    // distinct names and ids walks only this list. Too many entries for the size fail to compile,
    // while too few leave an element with an empty name and id 0. The list must follow the
    // parameters, whose values it copies.
    static constexpr std::array<Parameter, 25> all{
        Active,  Close,     Hide,      Reset,   Plus,   Minus, Ability,  Specialised, Shooting,
        Explode, Explosion, Destroyed, Visible, Walk,   Flip,  Building, Hit,         Death,
        Panic,   Enter,     Wheel,     Dump,    Attack, Loot,  Special};
};

}  // namespace morvale
