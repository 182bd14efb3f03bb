/*
 * Launches the boss bomber over a small row of building spots and follows it through its events,
 * its chosen column and the state of the spots. The fixture adds three free spots to the combat
 * setup, and rocks placed before a launch decide which columns are open. One test leaves two
 * columns open and expects one lasting hit; the other expects each launch to fail at once and
 * nothing to explode later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "combat/boss_bomber.h"
#include "combat/combat_fixture.h"
#include "combat/enemy_manager.h"
#include "combat/object_pool_manager.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"

namespace morvale::combat_testing {
namespace {

class BossBomberTest : public CombatTest {
  protected:
    BossBomberTest() {
        platform::GameObject::Create("BuildingManager")->AddComponent<BuildingManager>();
        // Slots 0, 1 and 2 stand at x -1, 0 and 1. Slot 0 lies at y -3.5 and the others at -3,
        // which makes it the single lowest spot and the target without a tie.
        for (int slot = 0; slot < 3; ++slot) {
            platform::GameObject* object = platform::GameObject::Create("Spot");
            object->SetPosition({static_cast<float>(slot) - 1.0f, -3.0f + (slot == 0 ? -0.5f : 0.0f), 0});
            auto* spot = object->AddComponent<BuildingSpot>();
            spot->Setup(0, slot, slot, BuildingSpot::kFree, true, false, false);
            BuildingManager::Instance->AddBuildingSpot(spot);
            spots.push_back(spot);
        }
        engine.StepFrames(1);
    }

    // Something solid under a column, where the bomber looks before it comes down.
    void Block(float x) {
        // The box reaches 0.15 to each side, while the columns used here are at least 0.72 apart,
        // so a rock does not extend into the next column.
        platform::GameObject* object = platform::GameObject::Create("Rock");
        object->SetPosition({x, -3.0f, 0});
        auto* box = object->AddComponent<platform::Collider2D>();
        box->SetSize({0.3f, 0.6f});
        box->SetLayer(platform::PhysicsLayer::Obstacle);
    }

    std::vector<BuildingSpot*> spots;
};

TEST_F(BossBomberTest, ComesOverAFreeColumnAndNukesTheLowestSpotForGood) {
    // These four rocks leave only -0.38 and 1.1 open, and the check below accepts either, so it
    // does not depend on the random draw.
    for (float x : {-1.88f, -1.1f, 0.38f, 1.88f}) {
        Block(x);
    }
    EventCounter events({"Nuke.Exploded", "Nuke.Failed"});
    engine.StepFrames(1);
    EnemyManager::Instance->LaunchRocket();
    ASSERT_EQ(events.Count("Nuke.Failed"), 0);
    bool placed = false;
    for (const auto& object : ObjectPoolManager::Instance->pooledObjects()) {
        if (object->name == "BossBomber" && object->activeSelf()) {
            const float x = object->position().x;
            EXPECT_TRUE(std::abs(x + 0.38f) < 1e-4f || std::abs(x - 1.1f) < 1e-4f) << x;
            EXPECT_EQ(object->GetComponent<BossBomber>()->targetSpot(), spots[0]);
            placed = true;
        }
    }
    ASSERT_TRUE(placed);
    // Six seconds at 60 frames each give the bomber time to come down and explode.
    engine.StepFrames(6 * 60);
    EXPECT_EQ(events.Count("Nuke.Exploded"), 1);
    EXPECT_EQ(events.Count("Nuke.Failed"), 0);
    EXPECT_EQ(spots[0]->status, BuildingSpot::kDestroyed);
    // The save keeps the slot number, which is what makes the loss last beyond this map.
    EXPECT_EQ(save().destroyedSpots, std::vector<int32_t>{0});
    EXPECT_EQ(spots[1]->status, BuildingSpot::kFree);
}

TEST_F(BossBomberTest, EveryColumnBlockedOrNothingToNukeFailsSoTheWaveCanEnd) {
    for (float x : BossBomber::kColumns) {
        Block(x);
    }
    EventCounter events({"Nuke.Exploded", "Nuke.Failed"});
    engine.StepFrames(1);
    EnemyManager::Instance->LaunchRocket();
    EXPECT_EQ(events.Count("Nuke.Failed"), 1);
    for (BuildingSpot* spot : spots) {
        spot->Destroy();
    }
    EnemyManager::Instance->LaunchRocket();
    // The counter adds up over both launches, so 2 means exactly one failure for each.
    EXPECT_EQ(events.Count("Nuke.Failed"), 2);
    // The same wait as for a successful attack shows that a failed launch leaves no late explosion
    // behind.
    engine.StepFrames(6 * 60);
    EXPECT_EQ(events.Count("Nuke.Exploded"), 0);
}

}  // namespace
}  // namespace morvale::combat_testing
