/*
 * Numbers the kinds of particle effect with fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace morvale {

enum class ParticlesType : int32_t { Walk = 0, Attack = 1, Death = 2, Shoot = 3, Jet = 4 };

}  // namespace morvale
