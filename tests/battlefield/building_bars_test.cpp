#include <gtest/gtest.h>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "game/battlefield_looks.h"
#include "platform/game_object.h"
#include "platform/world_bar.h"

namespace morvale::battlefield_testing {
namespace {

class BuildingBarsTest : public BattlefieldTest {
  protected:
    void SetUp() override {
        game().segments = {Row({0, 1, 2}, 0)};
        Load();
        engine.StepFrames(1);
    }
    static platform::WorldBar* Shown(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeInHierarchy() ? object->GetComponent<platform::WorldBar>() : nullptr;
    }
};

TEST_F(BuildingBarsTest, AScaffoldShowsItsProgressAndAStandingBuildingItsHealthOnlyWhileHurt) {
    Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
    ASSERT_NE(tower, nullptr);
    tower->SetProgressSlider(0.25f);
    engine.StepFrames(1);
    platform::WorldBar* progress = Shown(tower->progressSlider.gameObject);
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->fillAmount, tower->progressSlider.value);
    EXPECT_GT(progress->fillAmount, 0.0f);
    EXPECT_EQ(Shown(tower->hpBar.gameObject), nullptr) << "no health bar on a scaffold";

    tower->SetState(BuildingState::Active);
    engine.StepFrames(1);
    EXPECT_EQ(Shown(tower->progressSlider.gameObject), nullptr);
    EXPECT_EQ(Shown(tower->hpBar.gameObject), nullptr) << "a whole building shows no bar";

    wave.Start();
    tower->Hit(tower->Health() * 0.5f);
    engine.StepFrames(1);
    platform::WorldBar* health = Shown(tower->hpBar.gameObject);
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->fillAmount, tower->CurrentHealth() / tower->Health());
    EXPECT_EQ(health->fillColor, BuildingBars::HealthColor(health->fillAmount));
    EXPECT_NE(BuildingBars::HealthColor(0.2f), BuildingBars::HealthColor(1.0f));
}

}  // namespace
}  // namespace morvale::battlefield_testing
