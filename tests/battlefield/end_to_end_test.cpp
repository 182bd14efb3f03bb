#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "core/event_broker.h"
#include "platform/game_object.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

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
