#pragma once

#include <cstdint>

namespace morvale {

enum class EnemyType : int32_t { Meatball = 1, Punk = 2, JetMan = 3, Pyroman = 4, Truck = 5 };

// The kind of an enemy id: the game data's enemy list and the enemy templates hold the kinds in
// this order, the meatball first.
constexpr EnemyType EnemyTypeOfId(int32_t enemyId) {
    return static_cast<EnemyType>(enemyId + 1);
}

}  // namespace morvale
