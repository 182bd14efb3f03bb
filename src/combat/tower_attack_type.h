#pragma once

#include <cstdint>

#include "data/tower_types.h"

namespace morvale {

// Which enemies a tower can shoot: All (ground and air), Ground or Air.
enum class TowerAttackType : int32_t { All = -1, Ground = 0, Air = 1 };

// Which enemies a tower of this type shoots at: the bomber's shells cannot hit flyers.
constexpr TowerAttackType AttackTypeOf(TowerTypes type) {
    return type == TowerTypes::Bomber ? TowerAttackType::Ground : TowerAttackType::All;
}

}  // namespace morvale
