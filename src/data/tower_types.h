#pragma once

#include <cstdint>
#include <string_view>

namespace morvale {

enum class TowerTypes : int32_t { Normal = 0, Sniper = 1, Gunner = 2, Bomber = 3 };

// "Normal", "Sniper", "Gunner" or "Bomber".
std::string_view ToString(TowerTypes type);
// The special-ability category of a specialisation in the game data: "sniper", "gunner",
// "bomber", or "normal" for a tower without one.
std::string_view SpecialisationCategory(TowerTypes type);

}  // namespace morvale
