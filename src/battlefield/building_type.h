/*
 * Gives each kind of building a fixed integer code.
 */
#pragma once

#include <cstdint>

namespace morvale {

enum class BuildingType : int32_t { None = 0, Tower = 1, Hut = 2, Wall = 3 };

}  // namespace morvale
