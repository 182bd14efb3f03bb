#pragma once

#include <cstdint>

namespace morvale {

// Passive kinds head for the end point, Attack kinds for the closest working building; the
// Center kinds never take the first straight walk down. Random is replaced at spawn.
enum class EnemyBehavior : int32_t {
    Random = 0,
    Passive = 1,
    Attack = 2,
    CenterPassive = 3,
    CenterAttack = 4
};

}  // namespace morvale
