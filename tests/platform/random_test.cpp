/*
 * Checks that reseeding the generator with the same number repeats its draws, that integer draws
 * stay below their upper bound while float draws may reach it, and that an empty integer range
 * returns its bound.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace morvale::platform {
namespace {

TEST(Random, SameSeedGivesSameSequenceAndRangesHoldTheirBounds) {
    Random::InitState(42);
    float first = Random::value();
    int32_t second = Random::Range(0, 10);
    Random::InitState(42);
    EXPECT_EQ(first, Random::value());
    EXPECT_EQ(second, Random::Range(0, 10));

    for (int i = 0; i < 10000; ++i) {
        float f = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        int32_t n = Random::Range(5, 8);
        EXPECT_GE(n, 5);
        EXPECT_LT(n, 8);
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
}  // namespace morvale::platform
