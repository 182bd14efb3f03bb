#pragma once

#include <cstdint>
#include <string_view>

#include "battlefield/tower_attack_type.h"

namespace morvale {

enum class TowerTypes : int32_t { Normal = 0, Sniper = 1, Gunner = 2, Bomber = 3 };

// Which enemies a tower of this type shoots at: the bomber's shells cannot hit flyers.
TowerAttackType AttackTypeOf(TowerTypes type);
// "Normal", "Sniper", "Gunner" or "Bomber".
std::string_view ToString(TowerTypes type);
// The special-ability category of a specialisation in the game data: "sniper", "gunner",
// "bomber", or "normal" for a tower without one.
std::string_view SpecialisationCategory(TowerTypes type);

}  // namespace morvale
