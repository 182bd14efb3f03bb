#pragma once

#include <cstdint>

namespace morvale {

enum class TowerTypes : int32_t { Normal = 0, Sniper = 1, Gunner = 2, Bomber = 3 };

}  // namespace morvale
