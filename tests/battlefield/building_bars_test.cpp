/*
 * Checks that what the player sees of a building follows its state: progress and health bars,
 * craters, wall cracks and the flash of a hit. The tests change a building or spot through its own
 * methods, step the engine so the looks can catch up, and then read the sprites, colours and bars
 * of the scene objects. Damage is dealt after wave.Start(), since hits outside a wave do not
 * count.
 */
#include <gtest/gtest.h>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "data/visual_ids.h"
#include "game/battlefield_looks.h"
#include "game/building_hit_look.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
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
    // Gives null when the object is gone, is hidden by itself or by a parent, or carries no bar,
    // so one null check covers every way a bar can be out of sight.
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
    // The bar is compared with the slider's own value and then with zero, so the test does not
    // depend on how SetProgressSlider maps the 0.25 it is given.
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
    // The hits are shares of full health: 0.5 and then 0.3 leave about 0.2, low enough for the
    // danger colour expected below. The bar found after the first hit is read again, so it has to
    // be the same object that is updated.
    tower->Hit(tower->Health() * 0.3f);
    engine.StepFrames(2);
    EXPECT_FLOAT_EQ(health->fillAmount, tower->CurrentHealth() / tower->Health()) << "every hit shows";
    EXPECT_EQ(health->fillColor, BuildingBars::kDangerColor);
    EXPECT_NE(BuildingBars::HealthColor(0.2f), BuildingBars::HealthColor(1.0f));
}

// One row of three spots, loaded by each test (after it set up the save).
class LooksTest : public BattlefieldTest {
  protected:
    void SetUp() override { game().segments = {Row({0, 1, 2}, 0)}; }
    static BuildingSpot* Spot(int slot) { return BuildingManager::Instance->SpotBySlot(slot); }
    static std::string SpriteOf(const platform::GameObject& object) {
        const auto* renderer = object.GetComponent<platform::SpriteRenderer>();
        return renderer != nullptr ? renderer->sprite : "";
    }
    // The craters drawn in the row of `spot`, with where they stand.
    static std::vector<platform::GameObject*> Craters(const BuildingSpot& spot) {
        std::vector<platform::GameObject*> craters;
        for (platform::GameObject* child : spot.gameObject()->parent()->children()) {
            if (child->GetComponent<BuildingSpot>() == nullptr && child->activeInHierarchy() &&
                SpriteOf(*child) == visual_ids::kSpotDestroyed) {
                craters.push_back(child);
            }
        }
        return craters;
    }
};

TEST_F(LooksTest, ASpotTheNukeDestroysOrThatTheSaveRemembersAsDestroyedShowsItsCrater) {
    // The save has to be filled before Load(), because the crater of a remembered spot is made
    // while the scene comes up.
    save().destroyedSpots = {2};
    Load();
    engine.StepFrames(1);
    BuildingSpot* remembered = Spot(2);
    ASSERT_NE(remembered, nullptr);
    EXPECT_EQ(Craters(*remembered).size(), 1u);
    EXPECT_EQ(SpriteOf(*Spot(0)->gameObject()), visual_ids::kSpotFree);

    BuildingSpot* hit = Spot(0);
    hit->Destroy();
    engine.StepFrames(2);
    const auto craters = Craters(*hit);
    // Both craters lie in the same row, so the search from spot 0 also finds the one remembered
    // for spot 2: 1 + 1 = 2. The second frame stepped above would bring a third if craters were
    // made anew on each update.
    ASSERT_EQ(craters.size(), 2u) << "one crater for each destroyed spot, made once";
    bool atTheSpot = false;
    for (const platform::GameObject* crater : craters) {
        // The order of the children is not relied on: one crater standing exactly where the spot
        // stands is enough.
        atTheSpot = atTheSpot || crater->position() == hit->gameObject()->position();
    }
    EXPECT_TRUE(atTheSpot);
    EXPECT_TRUE(Spot(1)->gameObject()->activeInHierarchy());
}

TEST_F(LooksTest, AWallCracksWhenBadlyHurtAndLiesInStonesOnceDestroyed) {
    Load();
    engine.StepFrames(1);
    Wall* wall = BuildingManager::Instance->BuildWall(Spot(0), true);
    ASSERT_NE(wall, nullptr);
    engine.StepFrames(1);
    const WallObject* piece = wall->ActivePiece();
    ASSERT_NE(piece, nullptr);
    const auto* look = piece->wallObject->GetComponent<WallLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(SpriteOf(*piece->wallObject), visual_ids::kWallSingle);
    EXPECT_FALSE(look->cracks->activeSelf());

    wave.Start();
    // The two hits walk the wall across the crack limit: 0.3 of full health leaves about 0.7 and
    // no cracks, and a further 0.4 leaves about 0.3, where they show.
    wall->Hit(wall->Health() * 0.3f);
    engine.StepFrames(1);
    EXPECT_FALSE(look->cracks->activeSelf()) << "a scratch is no crack";
    wall->Hit(wall->Health() * 0.4f);
    engine.StepFrames(1);
    EXPECT_TRUE(look->cracks->activeInHierarchy());
    EXPECT_EQ(SpriteOf(*look->cracks), visual_ids::kWallCracks);
    // Cracks are an object of their own laid over the piece, so the piece keeps its sprite while
    // they show.
    EXPECT_EQ(SpriteOf(*piece->wallObject), visual_ids::kWallSingle);

    wall->SetMaxHealth();
    engine.StepFrames(1);
    EXPECT_FALSE(look->cracks->activeSelf()) << "a mended wall shows no cracks";
    // After mending, a single hit of 0.7 reaches the same 0.3 as the two hits before, which shows
    // that the cracks follow the health left and can come back after being hidden.
    wall->Hit(wall->Health() * 0.7f);
    engine.StepFrames(1);
    EXPECT_TRUE(look->cracks->activeInHierarchy()) << "and cracks again";

    wall->Hit(wall->Health());
    engine.StepFrames(1);
    // The active piece is asked for again, so the check holds even if the fall changes which piece
    // is shown, while `look` still belongs to the piece that had the cracks.
    EXPECT_EQ(SpriteOf(*wall->ActivePiece()->wallObject), visual_ids::kWallDestroyed);
    EXPECT_FALSE(look->cracks->activeSelf());
}

// A hit flashes the building's figure for a moment; a building that falls with no pool of
// effects about (no combat in this scene) goes quietly.
TEST_F(LooksTest, AHitFlashesTheBuildingAndItsFallNeedsNoEffects) {
    Load();
    engine.StepFrames(1);
    Tower* tower = BuildingManager::Instance->BuildTower(Spot(0));
    ASSERT_NE(tower, nullptr);
    tower->SetState(BuildingState::Active);
    engine.StepFrames(2);
    platform::GameObject* look = nullptr;
    // The figure is a child known by its name alone, so renaming it in the scene makes the
    // assertion below fail.
    for (platform::GameObject* child : tower->gameObject()->children()) {
        if (child->name == "Look") {
            look = child;
        }
    }
    ASSERT_NE(look, nullptr);
    const auto tint = [look] { return look->GetComponent<platform::SpriteRenderer>()->color; };
    EXPECT_EQ(tint(), (platform::ui::Color{0xFF, 0xFF, 0xFF, 255}));
    wave.Start();
    tower->Hit(10);
    engine.StepFrames(1);
    EXPECT_EQ(tint(), BuildingHitLook::kFlashTint);
    // The extra 0.05 seconds are three frames at 60 a second, enough to be past the end of the
    // flash despite rounding to whole frames.
    StepSeconds(BuildingHitLook::kFlashTime + 0.05f);
    EXPECT_EQ(tint(), (platform::ui::Color{0xFF, 0xFF, 0xFF, 255}));
    // Health given back (the end of a wave) is no hit.
    tower->UpdateHealth();
    engine.StepFrames(1);
    EXPECT_EQ(tint(), (platform::ui::Color{0xFF, 0xFF, 0xFF, 255}));
    // Twice the full health brings the tower down whatever it had left. No expectation follows:
    // the 30 frames of the half second just have to run through.
    tower->Hit(tower->Health() * 2);
    StepSeconds(0.5f);
}

}  // namespace
}  // namespace morvale::battlefield_testing
