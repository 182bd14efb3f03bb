#pragma once

#include <cstdint>

namespace morvale {

// Which enemies a tower can shoot: All (ground and air), Ground or Air.
enum class TowerAttackType : int32_t { All = -1, Ground = 0, Air = 1 };

}  // namespace morvale
