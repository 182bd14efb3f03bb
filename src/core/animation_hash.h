#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace morvale {

namespace animation_hash_detail {

// 32-bit FNV-1a: cheap, stable across runs and platforms, and usable at compile time.
constexpr int32_t Fnv1a(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return std::bit_cast<int32_t>(hash);
}

}  // namespace animation_hash_detail

// The animator parameters the game sets, each with the name the animator declares and the id
// made from it. Ids are fixed at compile time, so they cost nothing at run time and never depend
// on which object asked first. An animator that keys its parameters by id must make them with
// StringToHash.
class AnimationHash {
  public:
    struct Parameter {
        std::string_view name;
        int32_t id;
    };

    static constexpr int32_t StringToHash(std::string_view name) {
        return animation_hash_detail::Fnv1a(name);
    }

    static constexpr Parameter Active{"Active", animation_hash_detail::Fnv1a("Active")};
    static constexpr Parameter Close{"Close", animation_hash_detail::Fnv1a("Close")};
    static constexpr Parameter Hide{"Hide", animation_hash_detail::Fnv1a("Hide")};
    static constexpr Parameter Reset{"Reset", animation_hash_detail::Fnv1a("Reset")};
    static constexpr Parameter Plus{"Plus", animation_hash_detail::Fnv1a("Plus")};
    static constexpr Parameter Minus{"Minus", animation_hash_detail::Fnv1a("Minus")};
    static constexpr Parameter Ability{"Ability", animation_hash_detail::Fnv1a("Ability")};
    static constexpr Parameter Specialised{"Specialised", animation_hash_detail::Fnv1a("Specialised")};
    static constexpr Parameter Shooting{"Shooting", animation_hash_detail::Fnv1a("Shooting")};
    static constexpr Parameter Explode{"Explode", animation_hash_detail::Fnv1a("Explode")};
    static constexpr Parameter Explosion{"Explosion", animation_hash_detail::Fnv1a("Explosion")};
    static constexpr Parameter Destroyed{"Destroyed", animation_hash_detail::Fnv1a("Destroyed")};
    static constexpr Parameter Visible{"Visible", animation_hash_detail::Fnv1a("Visible")};
    static constexpr Parameter Walk{"Walk", animation_hash_detail::Fnv1a("Walk")};
    static constexpr Parameter Flip{"Flip", animation_hash_detail::Fnv1a("Flip")};
    static constexpr Parameter Building{"Building", animation_hash_detail::Fnv1a("Building")};
    static constexpr Parameter Hit{"Hit", animation_hash_detail::Fnv1a("Hit")};
    static constexpr Parameter Death{"Death", animation_hash_detail::Fnv1a("Death")};
    static constexpr Parameter Panic{"Panic", animation_hash_detail::Fnv1a("Panic")};
    static constexpr Parameter Enter{"Enter", animation_hash_detail::Fnv1a("Enter")};
    static constexpr Parameter Wheel{"Wheel", animation_hash_detail::Fnv1a("Wheel")};
    static constexpr Parameter Dump{"Dump", animation_hash_detail::Fnv1a("Dump")};
    static constexpr Parameter Attack{"Attack", animation_hash_detail::Fnv1a("Attack")};
    static constexpr Parameter Loot{"Loot", animation_hash_detail::Fnv1a("Loot")};
    static constexpr Parameter Special{"Special", animation_hash_detail::Fnv1a("Special")};

    static constexpr std::array<Parameter, 25> all{
        Active,  Close,     Hide,      Reset,   Plus,   Minus, Ability,  Specialised, Shooting,
        Explode, Explosion, Destroyed, Visible, Walk,   Flip,  Building, Hit,         Death,
        Panic,   Enter,     Wheel,     Dump,    Attack, Loot,  Special};
};

}  // namespace morvale
