#pragma once

#include <cstdint>

namespace morvale {

enum class EnemyMovement : int32_t { Ground = 0, Air = 1 };

}  // namespace morvale
