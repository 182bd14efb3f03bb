#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "core/event_broker.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "workers/loot_seam.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

// Bags on the ground, kept as the loot manager would keep them.
class GroundLoot : public LootSeam {
  public:
    struct Bag {
        platform::Ref<platform::GameObject> object;
        float bolts = 0;
        float drops = 0;
        platform::Ref<Worker> worker;
        bool collected = false;
    };

    GroundLoot() { LootSeam::Install(this); }
    ~GroundLoot() override { LootSeam::Uninstall(this); }

    void Drop(platform::Vector3 at, float bolts, float drops) {
        platform::GameObject* object = platform::GameObject::Create("LootBag");
        object->SetPosition(at);
        bags.push_back({object, bolts, drops, {}, false});
    }
    Bag* Find(const platform::GameObject& object) {
        for (Bag& bag : bags) {
            if (bag.object.Get() == &object) {
                return &bag;
            }
        }
        return nullptr;
    }

    platform::GameObject* FindClosestLootBag(platform::Vector3) override {
        for (Bag& bag : bags) {
            if (!bag.collected && !bag.worker) {
                return bag.object.Get();
            }
        }
        return nullptr;
    }
    void SetWorker(platform::GameObject& bag, Worker& worker) override { Find(bag)->worker = &worker; }
    void RemoveWorker(platform::GameObject& bag) override { Find(bag)->worker.Reset(); }
    float Bolts(const platform::GameObject& bag) const override {
        return const_cast<GroundLoot*>(this)->Find(bag)->bolts;
    }
    float Drops(const platform::GameObject& bag) const override {
        return const_cast<GroundLoot*>(this)->Find(bag)->drops;
    }
    void FinishedLooting(platform::GameObject& bag) override {
        Find(bag)->collected = true;
        bag.SetActive(false);
    }
    void Hide(platform::GameObject& bag) override { bag.SetActive(false); }
    void SetupCoinIndicator(platform::Vector3, float bolts) override { coins.push_back(bolts); }

    std::vector<Bag> bags;
    std::vector<float> coins;
};

struct BuiltCounter {
    int built = 0;
    void OnBuilt() { ++built; }
};

class EndToEnd : public BattlefieldTest {
  protected:
    void SetUp() override {
        Load();
        EventBroker::RegisterEvent("Building.Built", &counter, &BuiltCounter::OnBuilt);
        engine.StepFrames(2);
    }

    BuildingSpot& Spot(int slot) { return *BuildingManager::Instance->SpotBySlot(slot); }
    const std::vector<platform::Ref<Worker>>& Workers() { return WorkerManager::Instance->workers; }
    // A tap on the spot's marker and then on a choice of its menu.
    BuildSelection& OpenMenu(int slot) {
        Spot(slot).OnTap();
        BuildSelection* menu = Spot(slot).Menu();
        EXPECT_NE(menu, nullptr);
        EXPECT_TRUE(menu->IsOpen());
        return *menu;
    }
    int Hiding() {
        return static_cast<int>(std::count_if(Workers().begin(), Workers().end(),
                                              [](const auto& w) { return w->IsHidingInHut(); }));
    }

    BuiltCounter counter;
    static constexpr int kMinute = 60 * 60;
};

TEST_F(EndToEnd, WorkersBuildManHideAndComeOutByTheirTrees) {
    ASSERT_EQ(Workers().size(), 3u);

    // A tower from the build menu: the first free worker walks there and builds it.
    OpenMenu(0).PressTower();
    ASSERT_EQ(BuildingManager::Instance->towers().size(), 1u);
    Tower* tower = BuildingManager::Instance->towers()[0].Get();
    EXPECT_EQ(tower->State(), BuildingState::Building);
    EXPECT_EQ(Workers()[0]->building.Get(), tower);
    ASSERT_TRUE(engine.StepUntil([&] { return tower->State() == BuildingState::Active; }, kMinute));
    EXPECT_EQ(counter.built, 1);
    // Its builder keeps it and goes inside to man it.
    ASSERT_TRUE(engine.StepUntil([&] { return tower->workersInside().size() == 1; }, kMinute));
    EXPECT_FALSE(Workers()[0]->gameObject()->activeSelf());

    // A hut: its builder makes it home.
    OpenMenu(1).PressHut();
    Hut* hut = BuildingManager::Instance->huts()[0].Get();
    ASSERT_TRUE(engine.StepUntil([&] { return hut->State() == BuildingState::Active; }, kMinute));
    EXPECT_EQ(counter.built, 2);
    EXPECT_EQ(Workers()[1]->homeHut.Get(), hut);
    EXPECT_FALSE(Workers()[1]->building);

    // A wave: both workers outside walk to the hut and hide in it; the one in the tower stays.
    wave.Start();
    ASSERT_TRUE(engine.StepUntil([&] { return Hiding() == 2; }, kMinute));
    EXPECT_EQ(Workers()[2]->homeHut.Get(), hut);
    // Its door shuts once everyone is home (it looks every tenth of a second).
    engine.StepFrames(8);
    EXPECT_FALSE(hut->active());
    EXPECT_EQ(tower->workersInside().size(), 1u);

    // The wave ends: within a tenth of a second the hut lets them out.
    wave.End();
    engine.StepFrames(8);
    EXPECT_EQ(Hiding(), 0);
    EXPECT_TRUE(Workers()[1]->gameObject()->activeSelf());
    EXPECT_TRUE(Workers()[2]->gameObject()->activeSelf());
}

TEST_F(EndToEnd, WorkersSentOutOfATowerAtWaveEndGoBackInWhenThereIsNoLoot) {
    OpenMenu(2).PressTower();
    Tower* tower = BuildingManager::Instance->towers()[0].Get();
    ASSERT_TRUE(engine.StepUntil([&] { return tower->workersInside().size() == 1; }, kMinute));
    for (const auto& worker : Workers()) {
        if (!worker->building) {
            WorkerManager::Instance->AssignWorker(tower);
        }
    }
    ASSERT_TRUE(engine.StepUntil([&] { return tower->workersInside().size() == 3; }, kMinute));
    wave.Start();
    wave.End();
    EXPECT_EQ(tower->workersInside().size(), 1u);
    EXPECT_EQ(tower->GetWorkerCount(), 3);
    // They keep the tower as theirs; with no bag on the ground they man it again.
    ASSERT_TRUE(engine.StepUntil([&] { return tower->workersInside().size() == 3; }, 60));
}

TEST_F(EndToEnd, AWorkerCollectsABagAndWheelsTheLoadToAHut) {
    GroundLoot loot;
    OpenMenu(1).PressHut();
    Hut* hut = BuildingManager::Instance->huts()[0].Get();
    ASSERT_TRUE(engine.StepUntil([&] { return hut->State() == BuildingState::Active; }, kMinute));
    const float bolts = save().bolts;
    const float drops = save().drops;
    loot.Drop({1.2f, -5.0f, 0}, 40, 1);
    ASSERT_TRUE(engine.StepUntil([&] { return loot.bags[0].worker.Get() != nullptr; }, 120));
    Worker* collector = loot.bags[0].worker.Get();
    // Collecting takes five seconds once there, then the load goes to the hut's drop point.
    ASSERT_TRUE(engine.StepUntil([&] { return loot.bags[0].collected; }, kMinute));
    EXPECT_FLOAT_EQ(collector->lootBolts(), 40);
    EXPECT_TRUE(collector->animator->GetBool("Special"));
    EXPECT_FALSE(collector->lootBag);
    ASSERT_TRUE(engine.StepUntil([&] { return !collector->HasLoot(); }, kMinute));
    EXPECT_FLOAT_EQ(save().bolts, bolts + 40);
    EXPECT_FLOAT_EQ(save().drops, drops + 1);
    EXPECT_EQ(loot.coins, std::vector<float>{40});
    const platform::Vector3 drop = hut->pointDrop->position();
    EXPECT_LT(std::hypot(collector->gameObject()->position().x - drop.x,
                         collector->gameObject()->position().y - drop.y),
              0.3f);
}

TEST_F(EndToEnd, AHutDestroyedByEnemiesDrivesItsWorkersOutInPanic) {
    OpenMenu(1).PressHut();
    Hut* hut = BuildingManager::Instance->huts()[0].Get();
    ASSERT_TRUE(engine.StepUntil([&] { return hut->State() == BuildingState::Active; }, kMinute));
    wave.Start();
    ASSERT_TRUE(engine.StepUntil([&] { return Hiding() == 3; }, kMinute));

    hut->Hit(hut->Health());
    EXPECT_EQ(hut->State(), BuildingState::Destroyed);
    for (const auto& worker : Workers()) {
        EXPECT_TRUE(worker->gameObject()->activeSelf());
        EXPECT_FALSE(worker->IsHidingInHut());
        EXPECT_TRUE(worker->panic());
        EXPECT_FALSE(worker->homeHut);
        EXPECT_FALSE(worker->building);
    }
    // A second later the hut is gone and its spot is free again.
    StepSeconds(1.1f);
    EXPECT_TRUE(BuildingManager::Instance->huts().empty());
    EXPECT_TRUE(Spot(1).CanBuild());
    // Panic lasts four seconds.
    StepSeconds(3.0f);
    EXPECT_FALSE(Workers()[0]->panic());
}

}  // namespace
}  // namespace morvale::battlefield_testing
