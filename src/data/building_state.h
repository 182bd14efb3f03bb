/*
 * The states of a building, as the level snapshot records them.
 */
#pragma once

#include <cstdint>

namespace morvale {

enum class BuildingState : int32_t { Building = 0, Active = 1, Deserted = 2, Destroyed = 3 };

}  // namespace morvale
