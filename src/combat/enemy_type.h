#pragma once

#include <cstdint>

namespace morvale {

enum class EnemyType : int32_t { Meatball = 1, Punk = 2, JetMan = 3, Pyroman = 4, Truck = 5 };

}  // namespace morvale
