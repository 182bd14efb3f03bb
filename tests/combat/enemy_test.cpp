/*
 * Follows an enemy from its spawn through announced and landed damage to its death, payout, loot
 * and return to the pool. Most tests place a motionless enemy and call its damage methods
 * directly, so no bullets or towers are involved. The expected numbers come from the fixture's
 * enemy table and a bolt reward of 50 percent of maximum health. Save, quest and loot state is
 * read through the managers, which start afresh for each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/loot_bag.h"
#include "combat/loot_manager.h"
#include "combat/wave_manager.h"
#include "data/quest_manager.h"
#include "platform/game_object.h"

namespace morvale::combat_testing {
namespace {

struct StatsCase {
    int32_t enemyId;
    int32_t wave;
    float health;
    float reward;  // at "upgrade_enemy_bolts" 50
};

class EnemyStatsTest : public CombatTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(EnemyStatsTest, HealthGrowsWithTheWaveAndTheRewardFollowsIt) {
    const StatsCase& c = GetParam();
    // The wave is set before the spawn because the expected health already includes the growth up
    // to it.
    save().wave = c.wave;
    Enemy* enemy = SpawnAt(c.enemyId, {0, 3, 0});
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->Health(), c.health);
    EXPECT_FLOAT_EQ(enemy->MaxHealth(), c.health);
    EXPECT_FLOAT_EQ(enemy->Reward(), c.reward);
    EXPECT_EQ(enemy->_damageOnWay, 0);
    EXPECT_FALSE(enemy->Died());
}

// Health is the base plus rate times wave, and the reward is half of it: 100 + 3 * 20 = 160 pays
// 80, and 300 + 2 * 50 = 400 pays 200. The enemy with rate 0 stays at 60 on wave 7.
INSTANTIATE_TEST_SUITE_P(Waves, EnemyStatsTest,
                         ::testing::Values(StatsCase{0, 0, 100, 50}, StatsCase{0, 3, 160, 80},
                                           StatsCase{1, 10, 90, 45}, StatsCase{2, 7, 60, 30},
                                           StatsCase{4, 2, 400, 200}),
                         [](const ::testing::TestParamInfo<StatsCase>& info) {
                             // Test names must be unique and free of punctuation, so no two cases
                             // may share both enemy and wave.
                             return "Enemy" + std::to_string(info.param.enemyId) + "AtWave" +
                                    std::to_string(info.param.wave);
                         });

using EnemyTest = CombatTest;

TEST_F(EnemyTest, SpawningPlacesByColumnAndNeverKeepsTheRandomBehaviour) {
    std::set<EnemyBehavior> seen;
    for (int i = 0; i < 40; ++i) {
        Enemy* enemy = EnemyManager::Instance->SpawnEnemy(0, 1.0f, 0, 5.0f);
        // Column 1 lies at x 2.3 and column 0 at -2.3. Each axis is scattered by up to 0.15, and
        // the extra 1e-5 allows for float rounding.
        EXPECT_NEAR(enemy->gameObject()->position().x, 2.3f, 0.15f + 1e-5f);
        EXPECT_NEAR(enemy->gameObject()->position().y, 5.0f, 0.15f + 1e-5f);
        EXPECT_NE(enemy->behavior, EnemyBehavior::Random);
        seen.insert(enemy->behavior);
    }
    // Forty draws have to show all four concrete behaviours; the fixture's fixed seed makes the
    // outcome repeatable.
    EXPECT_EQ(seen.size(), 4u);
    // Behaviour 0 asks for a random choice, while any other number, here 2, is expected to be
    // kept.
    Enemy* left = EnemyManager::Instance->SpawnEnemy(0, 0.0f, 2, 5.0f);
    EXPECT_NEAR(left->gameObject()->position().x, -2.3f, 0.15f + 1e-5f);
    EXPECT_EQ(left->behavior, EnemyBehavior::Attack);
}

TEST_F(EnemyTest, DeathPaysOnceCountsOnceAndAdvancesTheQuests) {
    EventCounter events({"Enemy.Died"});
    Enemy* enemy = SpawnAt(3, {0, 3, 0});  // 10 health, reward 5
    const float bolts = save().bolts;
    const float exp = save().exp;
    // The announced 10 equals the whole health, so the enemy already counts as lost although
    // nothing has landed yet.
    enemy->AddDamageOnWay(10);
    EXPECT_FALSE(enemy->IsAliveAfterDamage());
    // The hit exceeds the 10 health by 5. Experience grows by the full 15, while the bolts follow
    // the maximum health: half of 10 is 5.
    enemy->Hit(15, false);
    EXPECT_TRUE(enemy->Died());
    EXPECT_EQ(enemy->_damageOnWay, 0);
    EXPECT_FLOAT_EQ(save().bolts, bolts + 5);
    EXPECT_FLOAT_EQ(save().exp, exp + 15);
    EXPECT_EQ(events.Count("Enemy.Died"), 1);
    EXPECT_FLOAT_EQ(QuestManager::Instance->GetQuestProgress("enemies_killed"), 1);
    // A kill advances the general quest and the one for its own kind.
    EXPECT_FLOAT_EQ(QuestManager::Instance->GetQuestProgress("enemy_killed_pyroman"), 1);

    // A bullet landing during the death animation adds experience and nothing else.
    enemy->Hit(10, false);
    EXPECT_FLOAT_EQ(save().bolts, bolts + 5);
    EXPECT_FLOAT_EQ(save().exp, exp + 25);
    EXPECT_EQ(events.Count("Enemy.Died"), 1);
    EXPECT_FLOAT_EQ(QuestManager::Instance->GetQuestProgress("enemies_killed"), 1);

    // The death animation ends in Hide: the instance goes back to the pool.
    engine.StepFrames(40);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
}

TEST_F(EnemyTest, PendingDamageShrinksAsBulletsLandAndNeverGoesBelowZero) {
    Enemy* enemy = SpawnAt(0, {0, 3, 0});  // 100 health
    // Announced damage of 60 + 30 = 90 leaves the enemy 10 health to spare; another 10 reaches 100
    // and it counts as lost.
    enemy->AddDamageOnWay(60);
    enemy->AddDamageOnWay(30);
    EXPECT_TRUE(enemy->IsAliveAfterDamage());
    enemy->AddDamageOnWay(10);
    EXPECT_FALSE(enemy->IsAliveAfterDamage());
    enemy->Hit(12, false);
    // A landed hit lowers health and announced damage alike, so the forecast does not change: 88
    // against 88.
    EXPECT_FLOAT_EQ(enemy->_damageOnWay, 88);
    EXPECT_FLOAT_EQ(enemy->Health(), 88);
    EXPECT_FALSE(enemy->IsAliveAfterDamage());
    // A critical shot lands more than was announced for it.
    enemy->Hit(80, false);
    EXPECT_FLOAT_EQ(enemy->_damageOnWay, 8);
    // The first hit takes the pending 8 to 3, and the second would take it to -2 but stops at 0.
    // Health passes zero on that same hit.
    enemy->Hit(5, false);
    enemy->Hit(5, false);
    EXPECT_EQ(enemy->_damageOnWay, 0);
    EXPECT_TRUE(enemy->Died());
}

TEST_F(EnemyTest, AKillDropsABagByTheKindsLootRules) {
    Enemy* punk = SpawnAt(1, {1, 2, 0});  // loot chance 1, bolts 0.1 of 40 health
    punk->Hit(100, false);
    ASSERT_EQ(LootManager::Instance->lootBags().size(), 1u);
    // The bag holds 0.1 of the 40 maximum health, not of the 100 damage dealt.
    EXPECT_FLOAT_EQ(LootManager::Instance->lootBags().front()->Bolts(), 4);
    Enemy* meatball = SpawnAt(0, {1, 2, 0});  // loot chance 0
    meatball->Hit(200, false);
    // The first bag still lies there, so a count of 1 means the second kill added none.
    EXPECT_EQ(LootManager::Instance->lootBags().size(), 1u);
}

TEST_F(EnemyTest, RangeQueriesSeeEveryInstanceAndFilterByMovement) {
    Enemy* ground = SpawnAt(0, {0.9f, 0, 0});
    Enemy* air = SpawnAt(2, {0, 0.5f, 0});
    Enemy* far = SpawnAt(0, {3, 0, 0});
    // Without a movement filter both kinds count: distances 0.9 and 0.5 are within the radius of
    // 1, and 3 is not.
    EXPECT_EQ(EnemyManager::Instance->GetEnemiesInRange({0, 0, 0}, 1).size(), 2u);
    const auto grounded = EnemyManager::Instance->GetEnemiesInRange({0, 0, 0}, 1, EnemyMovement::Ground);
    ASSERT_EQ(grounded.size(), 1u);
    EXPECT_EQ(grounded.front(), ground);
    (void)air;
    (void)far;
}

}  // namespace
}  // namespace morvale::combat_testing
