/*
 * Hurts one enemy and reads the bar above it, with a frame after the spawn and after the hit so
 * that the display can follow the health.
 */
#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "game/battlefield_looks.h"
#include "platform/game_object.h"
#include "platform/world_bar.h"

namespace morvale::combat_testing {
namespace {

class EnemyHealthBarTest : public CombatTest {};

TEST_F(EnemyHealthBarTest, AHurtEnemyShowsWhatHealthItHasLeftOverItsHead) {
    Enemy* enemy = SpawnAt(0, {0, 3, 0});  // 100 health
    ASSERT_NE(enemy, nullptr);
    engine.StepFrames(1);
    ASSERT_TRUE(enemy->hpContainer);
    EXPECT_FALSE(enemy->hpContainer->activeInHierarchy()) << "a whole enemy shows no bar";
    EXPECT_GT(enemy->hpContainer->position().y, enemy->gameObject()->position().y);

    // The hit takes 75 of 100 health, so 25 / 100 gives a fill of 0.25, low enough for the danger
    // colour.
    enemy->Hit(75, false);
    engine.StepFrames(1);
    ASSERT_TRUE(enemy->hpContainer->activeInHierarchy());
    auto* bar = enemy->hpContainer->GetComponent<platform::WorldBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(bar->fillColor, BuildingBars::kDangerColor);
}

}  // namespace
}  // namespace morvale::combat_testing
