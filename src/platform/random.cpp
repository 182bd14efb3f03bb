#include "platform/random.h"

namespace morvale::platform {
namespace {

struct State {
    uint32_t x = 123456789u, y = 362436069u, z = 521288629u, w = 88675123u;
};

State& GlobalState() {
    static State state;
    return state;
}

}  // namespace

void Random::InitState(int32_t seed) {
    // Spread the seed over the four words with the Mersenne-Twister initialiser step.
    State& s = GlobalState();
    uint32_t v = static_cast<uint32_t>(seed);
    s.x = v;
    s.y = v = 1812433253u * v + 1u;
    s.z = v = 1812433253u * v + 1u;
    s.w = 1812433253u * v + 1u;
    if ((s.x | s.y | s.z | s.w) == 0) {
        s.w = 1u;
    }
}

uint32_t Random::Next() {
    State& s = GlobalState();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float Random::value() {
    // 23 bits of the draw over 2^23 - 1, so that both 0 and 1 can come out.
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace morvale::platform
