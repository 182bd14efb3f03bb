#pragma once

#include <cstdint>

#include "combat/enemy_type.h"

namespace morvale {

enum class EnemyMovement : int32_t { Ground = 0, Air = 1 };

// How a kind gets about: the jet man flies over everything, the others walk the paths.
constexpr EnemyMovement MovementOf(EnemyType type) {
    return type == EnemyType::JetMan ? EnemyMovement::Air : EnemyMovement::Ground;
}

}  // namespace morvale
