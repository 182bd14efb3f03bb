#pragma once

#include <cstdint>

namespace morvale::platform {

// The one seedable global generator of the game (xorshift128). Decorations reseed it,
// so its sequence is only as deterministic as the order of those reseeds.
class Random {
  public:
    static void InitState(int32_t seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    static int32_t Range(int32_t min, int32_t max);

  private:
    static uint32_t Next();
};

}  // namespace morvale::platform
