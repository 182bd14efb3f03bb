#pragma once

#include <cstdint>
#include <string_view>

namespace morvale {

enum class BuildingType : int32_t { None = 0, Tower = 1, Hut = 2, Wall = 3 };

// "Tower", "Hut", "Wall" or "None": the name the scene dump and the analytics events use.
std::string_view ToString(BuildingType type);

}  // namespace morvale
