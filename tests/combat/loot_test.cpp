/*
 * Follows loot bags from the drop, through a worker's claim, to their return to the pool, and
 * checks their expiry when a later wave starts. The tests drive the shared LootManager instance
 * from the CombatTest fixture. Its list holds the bags lying out, and a collected bag leaves it.
 */
#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "combat/loot_bag.h"
#include "combat/loot_manager.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "workers/worker.h"

namespace morvale::combat_testing {
namespace {

using LootTest = CombatTest;

TEST_F(LootTest, BagsFollowTheLootChancesAndRoundTheirBoltsHalfToEven) {
    LootManager& loot = *LootManager::Instance;
    EXPECT_EQ(loot.DropBag({0, 0, 0}, 150, 0, 0, 0.1f, 0.1f), nullptr);
    LootBag* bolts = loot.DropBag({0, 0, 0}, 150, 1, 0, 0.1f, 0.1f);
    ASSERT_NE(bolts, nullptr);
    EXPECT_FLOAT_EQ(bolts->Bolts(), 15);
    EXPECT_EQ(bolts->Drops(), 0);
    // With both chances at 1 the drop wins and the bag holds no bolts.
    LootBag* drop = loot.DropBag({1, 0, 0}, 150, 1, 1, 0.1f, 0.1f);
    EXPECT_EQ(drop->Bolts(), 0);
    EXPECT_EQ(drop->Drops(), 1);
    // 125 * 0.1 is 12.5 and goes down to 12, while 135 * 0.1 is 13.5 and goes up to 14; it takes
    // both to tell half-to-even from rounding halves one way.
    EXPECT_FLOAT_EQ(loot.DropBag({0, 0, 0}, 125, 1, 0, 0.1f, 0.1f)->Bolts(), 12);
    EXPECT_FLOAT_EQ(loot.DropBag({0, 0, 0}, 135, 1, 0, 0.1f, 0.1f)->Bolts(), 14);
    EXPECT_EQ(loot.lootBags().size(), 4u);
}

TEST_F(LootTest, TheClosestFreeBagWinsAndTheEarlierOnATie) {
    LootManager& loot = *LootManager::Instance;
    LootBag* left = loot.DropBag({-1, 0, 0}, 100, 1, 0, 0.5f, 0.5f);
    LootBag* right = loot.DropBag({1, 0, 0}, 100, 1, 0, 0.5f, 0.5f);
    EXPECT_EQ(loot.FindClosestBag({0, 0, 0}), left);
    EXPECT_EQ(loot.FindClosestBag({0.5f, 0, 0}), right);

    // A shown worker holding the bag reserves it; once hidden (in a building) it lets go.
    platform::GameObject* object = platform::GameObject::Create("Worker");
    Worker* worker = object->AddComponent<Worker>();
    worker->lootBag = left->gameObject();
    left->SetWorker(worker);
    EXPECT_TRUE(left->IsAssigned());
    EXPECT_EQ(loot.FindClosestBag({0, 0, 0}), right);
    // No frame runs and nobody releases the bag: IsAssigned itself must follow whether the worker
    // is shown.
    object->SetActive(false);
    EXPECT_FALSE(left->IsAssigned());
    EXPECT_EQ(loot.FindClosestBag({0, 0, 0}), left);

    // Collected, it leaves the list and the pool has it back.
    left->FinishedLooting();
    EXPECT_EQ(loot.lootBags().size(), 1u);
    EXPECT_FALSE(left->gameObject()->activeSelf());
    // Removing a bag that is already gone must leave the other bag's entry alone.
    loot.RemoveBag(left);
    EXPECT_EQ(loot.lootBags().size(), 1u);
}

TEST_F(LootTest, BagsVanishWhenTheWaveComesThatTheDataSets) {
    struct Case {
        int32_t lifetime;
        int32_t waveAtStart;
        bool stays;
    };
    // Dropped during wave index 4.
    for (const Case& c : {Case{2, 5, true}, Case{2, 6, false}, Case{0, 40, true}}) {
        // A lifetime of 2 from wave 4 runs out at wave 6, so a start at 5 keeps the bag; a
        // lifetime of 0 means no expiry, even at 40.
        game().settings.bagDissapearWave = c.lifetime;
        save().wave = 4;
        LootBag* bag = LootManager::Instance->DropBag({0, 0, 0}, 100, 1, 0, 0.5f, 0.5f);
        save().wave = c.waveAtStart;
        EventBroker::ExecuteEvent("Wave.Start");
        engine.StepFrames(30);
        EXPECT_EQ(bag->gameObject()->activeSelf(), c.stays) << c.lifetime << " " << c.waveAtStart;
        bag->Hide();
    }
}

}  // namespace
}  // namespace morvale::combat_testing
