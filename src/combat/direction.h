/*
 * A horizontal facing, where a zero-initialised value means no direction.
 */
#pragma once

#include <cstdint>

namespace morvale {

enum class Direction : int32_t { None = 0, Left = 1, Right = 2 };

}  // namespace morvale
