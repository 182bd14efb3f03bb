#include <gtest/gtest.h>

#include "bot/bot_fixture.h"

namespace morvale::bot_testing {
namespace {

// The built-in game data against the bot, with the advertisements on as the program has them:
// a sensible beginner gets through ten waves on every seed without getting stuck on one, and a
// player who only presses the wave button loses before the third.
TEST(Balance, TheNormalBotFinishesWaveTenOnEverySeedAndThePassiveOneLosesEarly) {
    for (int32_t seed = 1; seed <= 5; ++seed) {
        const RunResult normal = PlayHeadless(seed, PlayerBot::Mode::Normal, 3600, 10);
        EXPECT_GE(normal.save.wave, 10) << "seed " << seed;
        EXPECT_LE(normal.mostLossesInARow, 5) << "seed " << seed;
        // The tenth wave ends with the boss bomber, whose nuke takes one spot for good.
        if (normal.save.wave >= 10) {
            EXPECT_EQ(normal.save.destroyedSpots.size(), 1u) << "seed " << seed;
        }
        EXPECT_GE(normal.report["kills"].get<int>(), 50) << "seed " << seed;

        const RunResult passive = PlayHeadless(seed, PlayerBot::Mode::Passive, 300);
        EXPECT_GE(passive.report["game_overs"].get<int>(), 1) << "seed " << seed;
        EXPECT_LT(passive.report["waves_completed"].get<int>(), 3) << "seed " << seed;
    }
}

// Play-time and calendar fields follow the clock; everything else must follow the seed.
SaveData WithoutClock(SaveData save) {
    save.timeTotal = 0;
    // A new player's id is random by design.
    save.userId.reset();
    save.workerReward = {};
    save.libraryReward = {};
    save.lastDailyRewardClaimed = {};
    return save;
}

TEST(Determinism, TwoRunsWithTheSameSeedGiveTheSameReportAndSave) {
    RunResult first = PlayHeadless(3, PlayerBot::Mode::Normal, 900);
    RunResult second = PlayHeadless(3, PlayerBot::Mode::Normal, 900);
    ASSERT_GE(first.report["waves_completed"].get<int>(), 3);
    first.report.erase("wall_seconds");
    second.report.erase("wall_seconds");
    EXPECT_EQ(first.report, second.report);
    EXPECT_FALSE(first.save.buildingSaveData.empty());
    EXPECT_TRUE(WithoutClock(first.save) == WithoutClock(second.save));
}

}  // namespace
}  // namespace morvale::bot_testing
