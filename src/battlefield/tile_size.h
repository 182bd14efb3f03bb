#pragma once

#include <cstdint>

namespace morvale {

// The width in tiles of an obstacle or decoration object.
enum class TileSize : int32_t { One = 1, Two = 2, Three = 3, Four = 4, Five = 5, Six = 6, Seven = 7 };

}  // namespace morvale
