/*
 * Checks two static stores that bridge the moment something happens and the frame that shows it: a
 * bounded queue of flights, and a shake whose clock begins at the first offset read. Their state
 * outlives a test, so each test sets it up before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/reward_flights.h"
#include "core/screen_shake.h"

namespace morvale {
namespace {

TEST(RewardFlights, KeepsTheLatestFlightsAndHandsThemOverOldestFirst) {
    RewardFlights::Clear();
    // Three more than fit, so flights 0, 1 and 2 are dropped and the oldest one left is 3.
    const size_t pushed = RewardFlights::kCapacity + 3;
    for (size_t i = 0; i < pushed; ++i) {
        // The position carries the push number and its parity the kind, which lets the drain check
        // that both fields stayed together.
        RewardFlights::Push({static_cast<float>(i), 0, 0},
                            i % 2 == 0 ? RewardFlights::Kind::Bolts : RewardFlights::Kind::Drops);
    }
    EXPECT_EQ(RewardFlights::waiting(), RewardFlights::kCapacity);
    std::vector<float> from;
    RewardFlights::Drain([&](const RewardFlights::Flight& flight) {
        from.push_back(flight.from.x);
        EXPECT_EQ(flight.kind, static_cast<size_t>(flight.from.x) % 2 == 0 ? RewardFlights::Kind::Bolts
                                                                           : RewardFlights::Kind::Drops);
    });
    ASSERT_EQ(from.size(), RewardFlights::kCapacity);
    EXPECT_EQ(from.front(), 3.0f);
    EXPECT_EQ(from.back(), static_cast<float>(pushed - 1));
    EXPECT_EQ(RewardFlights::waiting(), 0u);
}

TEST(ScreenShake, StartsWithTheNextFrameDiesAwayAndStaysStillWhenTurnedOff) {
    ScreenShake::SetEnabled(true);
    ScreenShake::Start(0.5f, 0.1f);
    // Asked for long before it is drawn: it starts with that frame all the same.
    const float start = 100.0f;
    float strongest = 0;
    for (int i = 0; i < 6; ++i) {
        const platform::Vector3 offset = ScreenShake::Offset(start + 0.02f * static_cast<float>(i));
        strongest = std::max({strongest, std::abs(offset.x), std::abs(offset.y)});
        EXPECT_LE(std::abs(offset.x), 0.1f);
    }
    EXPECT_GT(strongest, 0.03f);
    const platform::Vector3 late = ScreenShake::Offset(start + 0.45f);
    EXPECT_LT(std::abs(late.x) + std::abs(late.y), 0.01f);
    EXPECT_EQ(ScreenShake::Offset(start + 0.5f).x, 0.0f);
    EXPECT_EQ(ScreenShake::Offset(start + 0.51f).y, 0.0f);

    ScreenShake::Start(0.5f, 0.1f);
    // Covers both orders, a shake asked for before the switch-off and one asked for after it.
    ScreenShake::SetEnabled(false);
    ScreenShake::Start(0.5f, 0.1f);
    for (float t : {0.0f, 0.05f, 0.1f}) {
        EXPECT_EQ(ScreenShake::Offset(200.0f + t).x, 0.0f);
    }
    // The setting is static, so it is restored for whatever runs next.
    ScreenShake::SetEnabled(true);
}

}  // namespace
}  // namespace morvale
