#pragma once

#include <cstdint>

namespace morvale {

// One tile of a segment row. The document gives it by number or by name.
enum class TileType : int32_t {
    Empty = 0,
    Spot = 1,
    Obstacle = 2,
};

}  // namespace morvale
