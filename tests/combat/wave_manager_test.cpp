/*
 * Checks the course of a wave: PrepareWave reads the saved counter, StartWave sends the groups out
 * after their pauses, and the last death leads to the end, which pays out and prepares the next
 * wave. Bomber waves and game over are the two other ways it can go. The tests set the counter
 * before PrepareWave and attach an EventCounter to see what is announced. Many step just short of
 * a moment and then just past it, at 60 frames a second, to pin the time from both sides.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/wave_manager.h"
#include "data/quest_manager.h"
#include "platform/game_object.h"

namespace morvale::combat_testing {
namespace {

class WaveManagerTest : public CombatTest {
  protected:
    // Collects the enemies that are shown and have not died, skipping empty references and hidden
    // instances. The result is a separate list, so a caller can kill while looping over it.
    std::vector<Enemy*> Alive() const {
        std::vector<Enemy*> alive;
        for (const auto& ref : EnemyManager::Instance->enemies()) {
            if (ref && ref->gameObject()->activeSelf() && !ref->Died()) {
                alive.push_back(ref.Get());
            }
        }
        return alive;
    }
    void KillAll() {
        for (Enemy* enemy : Alive()) {
            // More than the 300 health of the toughest kind, so one hit is enough.
            enemy->Hit(10000, false);
        }
    }
    WaveManager& waves() { return *WaveManager::Instance; }
};

TEST_F(WaveManagerTest, PreparesTheWaveOfTheCounterAndRepeatsTheLastBeyondTheList) {
    struct Case {
        int32_t wave;
        int32_t enemies;
        float reward;
    };
    // waves: [[0, 2]], [[1, 3, 2, 0.5, 4]], [[1, 4], [3, 2]]; health 100, 40, 60, 10, 300
    for (const Case& c : {Case{0, 2, 100}, Case{1, 3, 40}, Case{2, 6, 50}, Case{7, 6, 50}}) {
        save().wave = c.wave;
        waves().PrepareWave();
        EXPECT_EQ(waves().EnemiesToKill(), c.enemies) << c.wave;
        EXPECT_EQ(waves().EnemiesInWave(), c.enemies) << c.wave;
        EXPECT_FLOAT_EQ(waves().RewardNextWave(), c.reward) << c.wave;
    }
}

TEST_F(WaveManagerTest, SpawnsItsGroupsOneAfterAnotherWithTheirPauses) {
    save().wave = 2;  // [1, 4] then, 2 s later, [3, 2]
    waves().PrepareWave();
    EventCounter events({"Wave.Start"});
    waves().StartWave();
    EXPECT_TRUE(waves().IsWaveActive());
    EXPECT_EQ(events.Count("Wave.Start"), 1);
    // 115 frames are just under the two seconds before the first group, and ten more are just
    // over.
    engine.StepFrames(115);
    EXPECT_TRUE(Alive().empty());
    engine.StepFrames(10);  // 2 s after the start
    ASSERT_EQ(Alive().size(), 4u);
    for (Enemy* enemy : Alive()) {
        EXPECT_EQ(enemy->enemyType, EnemyType::Punk);
    }
    // 250 frames in all, just past the four seconds at which the second group is due.
    engine.StepFrames(125);
    EXPECT_EQ(Alive().size(), 6u);
}

TEST_F(WaveManagerTest, AGroupWithAColumnAndABehaviourSpawnsThere) {
    save().wave = 1;  // [1, 3, 2, 0.5, 4]: around x = 0, attacking
    waves().PrepareWave();
    waves().StartWave();
    // Just after the spawn at two seconds, before the enemies have walked far from their column.
    engine.StepFrames(125);
    ASSERT_EQ(Alive().size(), 3u);
    for (Enemy* enemy : Alive()) {
        EXPECT_NEAR(enemy->gameObject()->position().x, 0.0f, 0.2f);
        EXPECT_EQ(enemy->behavior, EnemyBehavior::Attack);
    }
}

TEST_F(WaveManagerTest, TheLastDeathEndsTheWaveTwoSecondsLater) {
    save().wave = 2;
    save().wallsRemaining = 1;
    game().settings.additionalWallsForWaves = {1, 2, 3};
    const float drops = save().drops;
    waves().PrepareWave();
    // Counting starts after PrepareWave, so a Wave.Ready seen below comes from the end of this
    // wave.
    EventCounter events({"Wave.Progress", "Wave.End", "Wave.Ready"});
    waves().StartWave();
    // Past four seconds, when both groups are out; otherwise the kills below would not finish the
    // wave.
    engine.StepFrames(260);
    waves().WallDestroyedInWave();
    waves().WallDestroyedInWave();
    std::vector<Enemy*> alive = Alive();
    ASSERT_EQ(alive.size(), 6u);
    alive[0]->Hit(1000, false);
    ASSERT_EQ(events.progress.size(), 1u);
    // Progress is the share still to kill, so it falls from 5/6 to 0.
    EXPECT_FLOAT_EQ(events.progress[0], 5.0f / 6.0f);
    KillAll();
    EXPECT_FLOAT_EQ(events.progress.back(), 0.0f);
    EXPECT_TRUE(waves().IsWaveActive());
    engine.StepFrames(115);
    EXPECT_EQ(events.Count("Wave.End"), 0);
    engine.StepFrames(10);
    EXPECT_EQ(events.Count("Wave.End"), 1);
    EXPECT_FALSE(waves().IsWaveActive());
    EXPECT_EQ(save().wave, 3);
    // Two walls came back and the third wave's entry granted three.
    EXPECT_EQ(save().wallsRemaining, 1 + 2 + 3);
    EXPECT_EQ(waves().WallsGained, 3);
    EXPECT_FLOAT_EQ(save().drops, drops + 1);
    EXPECT_EQ(events.Count("Wave.Ready"), 1);
    EXPECT_EQ(waves().EnemiesToKill(), 6);  // the next wave, past the list, repeats the last
    EXPECT_FLOAT_EQ(QuestManager::Instance->GetQuestProgress("waves_finished"), 1);
}

TEST_F(WaveManagerTest, ABomberWaveWithNothingToNukeStillEnds) {
    // Wave 0 has entry 0 and no bomber, wave 1 has entry 1 and one. Waves 2 and 5, past the list,
    // answer as its last entry does.
    game().waveDestroySpots = {0, 1};
    struct Case {
        int32_t wave;
        bool bomber;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{5, true}}) {
        EXPECT_EQ(WaveManager::SpawnBossBomber(c.wave), c.bomber) << c.wave;
    }
    save().wave = 1;
    waves().PrepareWave();
    EventCounter events({"Nuke.Failed", "Wave.End"});
    waves().StartWave();
    engine.StepFrames(130);
    KillAll();
    engine.StepFrames(125);
    // The failed strike must not hold the wave up: it ends and the counter goes from 1 to 2.
    EXPECT_EQ(events.Count("Nuke.Failed"), 1);
    EXPECT_EQ(events.Count("Wave.End"), 1);
    EXPECT_EQ(save().wave, 2);
}

TEST_F(WaveManagerTest, AnEnemyThatWalksBelowTheDefenceEndsTheGame) {
    save().wave = 0;  // two meatballs, walking to the end point below the lowest line
    waves().PrepareWave();
    EventCounter events({"Game.Over"});
    waves().StartWave();
    ASSERT_FLOAT_EQ(waves().LowestY(), -5.5f);
    // Allows up to two minutes of game time and stops the test if no enemy has got through by
    // then.
    ASSERT_TRUE(engine.StepUntil([&] { return waves().IsGameOver(); }, 120 * 60));
    EXPECT_EQ(events.Count("Game.Over"), 1);
    for (Enemy* enemy : Alive()) {
        EXPECT_GT(enemy->gameObject()->position().y, -7.0f);
    }
}

TEST_F(WaveManagerTest, GameOverComesOnceAndStopsTheSpawning) {
    save().wave = 2;
    waves().PrepareWave();
    EventCounter events({"Game.Over"});
    waves().StartWave();
    // The first group of four is out, and the second is still almost two seconds away.
    engine.StepFrames(125);
    waves().GameOver();
    waves().GameOver();
    EXPECT_EQ(events.Count("Game.Over"), 1);
    // 325 frames in all, well past the four seconds at which the second group would have come.
    engine.StepFrames(200);
    EXPECT_EQ(Alive().size(), 4u);
    KillAll();
    // Longer than the two seconds from last death to wave end, yet the counter stays at 2: after
    // game over no wave is completed.
    engine.StepFrames(200);
    EXPECT_EQ(save().wave, 2);
}

}  // namespace
}  // namespace morvale::combat_testing
