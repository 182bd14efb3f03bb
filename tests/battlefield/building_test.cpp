/*
 * Exercises the life of towers, huts and walls against the real scene: building them from the
 * menu, staffing them, damaging them, losing them and asking the manager about them. Tests call
 * the manager, workers and buildings directly and set a worker's `building` by hand where walking
 * there would take time. Some effects are checked straight after the call and others after
 * stepping past the second a fallen building takes to go. Workers, save and event broker are
 * shared by all buildings of a test, so the order of steps within one matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "combat/nuke_bomb.h"
#include "core/event_broker.h"
#include "data/special_ability_save_data.h"
#include "data/upgrade_data.h"
#include "platform/game_object.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

// Two rows of seven spots each, both open.
class Buildings : public BattlefieldTest {
  protected:
    // Slots are numbered along the rows: 0 to 6 in the first and 7 to 13 in the second, so slot 8
    // lies directly above slot 1. The tests on neighbours and on the lowest row rely on this.
    void SetUp() override {
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0), Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        Load();
        engine.StepFrames(1);
    }
    BuildingManager& manager() { return *BuildingManager::Instance; }
    BuildingSpot* Spot(int slot) { return manager().SpotBySlot(slot); }
    Wall* WallAt(int slot) { return manager().BuildWall(Spot(slot), true); }
    // All four sides must match, so an unexpected join fails as surely as a missing one. A wall
    // without an active piece matches nothing.
    static bool Joins(const Wall& wall, bool left, bool top, bool right, bool bottom) {
        const WallObject* piece = wall.ActivePiece();
        return piece != nullptr && piece->connectionLeft == left && piece->connectionTop == top &&
               piece->connectionRight == right && piece->connectionBottom == bottom;
    }
};

TEST_F(Buildings, TheMenuOffersWhatFreeWorkersAndTheWallStockAllow) {
    save().wallsRemaining = 3;
    Spot(0)->OnTap();
    BuildSelection& menu = *Spot(0)->Menu();
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_TRUE(menu.buttonTower.interactable);
    EXPECT_FALSE(menu.objTooltip->activeSelf());
    EXPECT_EQ(menu.textWallQuantity, "x3");
    // Only one menu is open at a time.
    Spot(1)->OnTap();
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_TRUE(Spot(1)->IsShowingBuildingSelection());

    Spot(1)->Menu()->PressWall();
    EXPECT_EQ(save().wallsRemaining, 2);
    EXPECT_EQ(Spot(1)->status, BuildingSpot::kOccupied);
    EXPECT_FALSE(Spot(1)->IsShowingBuildingSelection());

    // Every worker busy: tower and hut are greyed out with the hint, until one is free again.
    for (int slot = 2; slot < 5; ++slot) {
        // BuildTower claims a free worker at once, without a frame in between, so three sites use
        // up the three workers.
        manager().BuildTower(Spot(slot));
    }
    EXPECT_EQ(WorkerManager::Instance->GetFreeWorkers(), 0);
    Spot(6)->OnTap();
    BuildSelection& busy = *Spot(6)->Menu();
    EXPECT_FALSE(busy.buttonTower.interactable);
    EXPECT_FALSE(busy.buttonHut.interactable);
    EXPECT_TRUE(busy.towerDisabled->activeSelf());
    EXPECT_TRUE(busy.objTooltip->activeSelf());
    // Pressing a greyed button must do nothing: the count stays at the three towers built in the
    // loop.
    busy.PressTower();
    EXPECT_EQ(manager().towers().size(), 3u);
    // The worker is freed by hand, so the event is raised by hand too. The open menu has to
    // refresh itself on it, without being closed and tapped again.
    WorkerManager::Instance->workers[0]->building.Reset();
    EventBroker::ExecuteEvent("Workers.Change");
    EXPECT_TRUE(busy.buttonTower.interactable);
    EXPECT_FALSE(busy.objTooltip->activeSelf());

    // During a wave no menu opens and the open ones close.
    wave.Start();
    EXPECT_FALSE(busy.IsOpen());
    Spot(6)->OnTap();
    EXPECT_FALSE(Spot(6)->IsShowingBuildingSelection());
    EXPECT_FALSE(Spot(6)->markerVisible());
}

TEST_F(Buildings, DamageOnlyCountsInAWaveAndZeroHealthFreesTheSpotASecondLater) {
    Hut* hut = manager().BuildHut(Spot(0));
    engine.StepFrames(1);
    // A hit worth the full health is ignored before the wave starts. The next two hits therefore
    // begin from full health: the first leaves 1 and the second takes exactly that.
    hut->Hit(hut->Health());
    EXPECT_FALSE(hut->died());
    wave.Start();
    hut->Hit(hut->Health() - 1);
    EXPECT_FALSE(hut->died());
    hut->Hit(1);
    EXPECT_EQ(hut->State(), BuildingState::Destroyed);
    // The building counts as destroyed at once, but its spot stays taken until the ruin is
    // removed. The 1.05 seconds below come to 63 frames, just past that second.
    EXPECT_EQ(Spot(0)->status, BuildingSpot::kOccupied);
    StepSeconds(1.05f);
    EXPECT_TRUE(manager().huts().empty());
    EXPECT_TRUE(manager().buildings().empty());
    EXPECT_EQ(Spot(0)->status, BuildingSpot::kFree);
}

TEST_F(Buildings, ATowerIsDesertedWhenItsLastWorkerLeavesAndTheLastWorkingOneEndsTheGame) {
    Tower* tower = manager().BuildTower(Spot(0));
    engine.StepFrames(1);
    Worker* worker = WorkerManager::Instance->workers[0].Get();
    ASSERT_EQ(worker->building.Get(), tower);
    // Entering by hand skips the walk and the building work; a worker inside is enough to make the
    // tower active here.
    worker->EnterBuilding();
    EXPECT_EQ(tower->State(), BuildingState::Active);
    EXPECT_EQ(tower->textWorkers(), "1");
    tower->RemoveWorker(false, true);
    EXPECT_EQ(tower->State(), BuildingState::Deserted);
    // A deserted tower has a full health of 1, so almost any hit would bring it down until its
    // health is restored.
    EXPECT_FLOAT_EQ(tower->Health(), 1);
    EXPECT_TRUE(worker->gameObject()->activeSelf());
    EXPECT_FALSE(worker->building);

    // Restoring the health keeps the fraction: a deserted tower at 1 of 1 comes back full.
    tower->UpdateHealth();
    EXPECT_FLOAT_EQ(tower->CurrentHealth(), tower->Health());
    EXPECT_GT(tower->Health(), 1);

    // EnterBuilding goes into whatever `building` names, so the link cut by RemoveWorker has to be
    // set again first.
    worker->building = tower;
    worker->EnterBuilding();
    // A second worker is still on its way when enemies bring the tower down: both are sent off.
    Worker* walking = WorkerManager::Instance->workers[1].Get();
    walking->building = tower;
    wave.Start();
    tower->Hit(tower->Health());
    // No frame is stepped between the hit and these checks: the worker inside and the one on its
    // way must both be let go within the hit itself.
    EXPECT_TRUE(tower->workersInside().empty());
    EXPECT_FALSE(walking->building);
    EXPECT_FALSE(worker->building);
    StepSeconds(1.05f);
    // The end of the game is checked after the ruin's second has passed. It must be reported once,
    // and the surviving worker is then out in the open and panicking.
    EXPECT_EQ(wave.gameOvers, 1);
    EXPECT_TRUE(worker->gameObject()->activeSelf());
    EXPECT_TRUE(worker->panic());
}

struct BuiltCounter {
    int built = 0;
    void OnBuilt() { ++built; }
};

// One way to lose a building site. `destroy` also gets the wave because enemy damage needs one
// running, while deleting and nuking work without it.
struct LostSiteCase {
    const char* name;
    BuildingType type;
    std::function<void(Building&, HandWave&)> destroy;
};

// A tower or hut lost half built, however it goes: its builder is free again at once, and the
// ruin takes no more work and no worker, and never counts as built.
TEST_F(Buildings, AHalfBuiltSiteLostLetsItsBuilderGoAndTakesNoWorkOrWorker) {
    const std::vector<LostSiteCase> cases = {
        {"tower, enemies", BuildingType::Tower,
         [](Building& b, HandWave& w) {
             w.Start();
             // The damage is far beyond any health a site could have, so a single hit ends it.
             b.Hit(1e9f);
         }},
        {"tower, deleted", BuildingType::Tower, [](Building& b, HandWave&) { b.ConfirmDelete(); }},
        {"tower, nuked", BuildingType::Tower,
         [](Building& b, HandWave&) { b.BuildingDestroyed(true, true, false, false); }},
        {"hut, enemies", BuildingType::Hut,
         [](Building& b, HandWave& w) {
             w.Start();
             b.Hit(1e9f);
         }},
        {"hut, nuked", BuildingType::Hut,
         [](Building& b, HandWave&) { b.BuildingDestroyed(true, true, false, false); }},
    };
    BuiltCounter counter;
    EventBroker::RegisterEvent("Building.Built", &counter, &BuiltCounter::OnBuilt);
    int slot = 0;
    for (const LostSiteCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The cast gives both branches a common type: a Tower pointer and a Hut pointer do not
        // convert to each other, but both convert to Building.
        Building* site = test.type == BuildingType::Tower
                             ? static_cast<Building*>(manager().BuildTower(Spot(slot)))
                             : manager().BuildHut(Spot(slot));
        ++slot;
        engine.StepFrames(1);
        Worker* builder = nullptr;
        // The builder is looked up through its link rather than by position in the list, since
        // which worker takes a site depends on who is free after the earlier cases.
        for (const auto& worker : WorkerManager::Instance->workers) {
            if (worker->building.Get() == site) {
                builder = worker.Get();
            }
        }
        ASSERT_NE(builder, nullptr);
        // Half the build time leaves the site unfinished, so a count of built sites above zero can
        // come only from work accepted after the loss.
        site->AddBuildTime(site->buildTime * 0.5f);
        test.destroy(*site, wave);
        EXPECT_FALSE(builder->building) << "the builder is released at once";
        EXPECT_EQ(site->GetWorkerCount(), 0);

        // A builder who still thinks it works there neither goes in nor finishes it.
        const bool shown = builder->gameObject()->activeSelf();
        // The stale link is put back on purpose. EnterBuilding has to refuse the ruin and clear
        // the link, or the worker would stay tied to a building about to vanish.
        builder->building = site;
        builder->EnterBuilding();
        EXPECT_EQ(builder->gameObject()->activeSelf(), shown);
        EXPECT_TRUE(site->workersInside().empty());
        EXPECT_FALSE(builder->building);
        // Twice the full build time would finish the site if it still took work. The counter is
        // shared by all cases, so zero here also covers the ones before.
        site->AddBuildTime(site->buildTime * 2.0f);
        EXPECT_EQ(site->State(), BuildingState::Destroyed);
        EXPECT_EQ(counter.built, 0);

        StepSeconds(1.05f);
        EXPECT_TRUE(manager().buildings().empty());
        EXPECT_FALSE(builder->building);
        EXPECT_TRUE(builder->IsHidingInHut() || builder->gameObject()->activeSelf())
            << "not lost inside a ruin";
        // The flag is cleared directly instead of calling End(), so the wave-end events and the
        // raised wave number do not reach the next case.
        wave.active = false;
    }
    // The broker was given the address of a local object, so the registration is taken back before
    // that object goes out of scope.
    EventBroker::UnregisterEvent("Building.Built", &counter, &BuiltCounter::OnBuilt);
}

struct DyingCase {
    const char* name;
    BuildingType type;
    bool deleted;  // by the player; otherwise brought down by enemies
};

// The nuke falls on a building that is already going: its spot is a crater for good all the
// same, recorded once, and the tower's special abilities go with it.
TEST_F(Buildings, ANukeOnADyingBuildingLeavesItsSpotDestroyedForGood) {
    const std::vector<DyingCase> cases = {
        {"tower brought down", BuildingType::Tower, false},
        {"tower deleted", BuildingType::Tower, true},
        {"hut brought down", BuildingType::Hut, false},
        {"wall brought down", BuildingType::Wall, false},
    };
    int slot = 0;
    for (const DyingCase& test : cases) {
        SCOPED_TRACE(test.name);
        BuildingSpot* spot = Spot(slot++);
        Building* building = nullptr;
        switch (test.type) {
            case BuildingType::Tower:
                building = manager().BuildTower(spot);
                break;
            case BuildingType::Hut:
                building = manager().BuildHut(spot);
                break;
            default:
                building = WallAt(spot->buildingSlot);
                break;
        }
        // Every case gets an ability tied to its own slot through the third value. It is looked
        // for again below in the tower cases, where it must be gone.
        save().specialAbilitySaveData.push_back(
            std::make_shared<SpecialAbilitySaveData>(SpecialAbilitySaveData{"a", 1, spot->buildingSlot}));
        engine.StepFrames(1);
        if (test.deleted) {
            building->ConfirmDelete();
        } else {
            wave.Start();
            building->Hit(1e9f);
        }
        ASSERT_TRUE(building->died());
        // Half a second lies inside the second a dying building needs to go, so the nuke meets a
        // building that has died but is still there.
        StepSeconds(0.5f);
        platform::GameObject::Create("Nuke")->AddComponent<NukeBomb>()->Setup(spot);
        // Together with the half second before, this passes the building's own removal, which
        // would otherwise free the spot. The crater has to win over that.
        StepSeconds(1.05f);
        EXPECT_TRUE(manager().buildings().empty());
        EXPECT_EQ(spot->status, BuildingSpot::kDestroyed);
        EXPECT_FALSE(spot->gameObject()->activeSelf());
        EXPECT_FALSE(spot->CanBuild());
        // Exactly one entry is wanted: none would lose the crater on the next load, and two would
        // mean that the removal and the nuke both recorded it.
        EXPECT_EQ(std::count(save().destroyedSpots.begin(), save().destroyedSpots.end(), spot->buildingSlot),
                  1);
        if (test.type == BuildingType::Tower) {
            EXPECT_TRUE(std::none_of(save().specialAbilitySaveData.begin(),
                                     save().specialAbilitySaveData.end(),
                                     [spot](const auto& a) { return a->building == spot->buildingSlot; }));
        }
        // Nothing frees a crater again.
        spot->UpdateStatus(BuildingSpot::kFree, true);
        EXPECT_EQ(spot->status, BuildingSpot::kDestroyed);
        EXPECT_FALSE(spot->gameObject()->activeSelf());
        wave.active = false;
    }
}

TEST_F(Buildings, AtWaveEndATowerSendsAllButOneWorkerOutAndHeals) {
    Tower* tower = manager().BuildTower(Spot(0));
    engine.StepFrames(1);
    for (const auto& worker : WorkerManager::Instance->workers) {
        // All three workers are put into the same tower, including the one that BuildTower had
        // already assigned to it.
        worker->building = tower;
        worker->EnterBuilding();
    }
    ASSERT_EQ(tower->workersInside().size(), 3u);
    wave.Start();
    tower->Hit(10);
    wave.End();
    EXPECT_EQ(tower->workersInside().size(), 1u);
    // Workers sent out at the end of the wave still belong to the tower: one is inside, but all
    // three keep counting as its workers.
    EXPECT_EQ(tower->GetWorkerCount(), 3);
    EXPECT_FLOAT_EQ(tower->CurrentHealth(), tower->Health());
    EXPECT_EQ(tower->State(), BuildingState::Active);
}

TEST_F(Buildings, WallsJoinTheirNeighboursAcrossRowsAndLetGoWhenOneFalls) {
    Wall* left = WallAt(0);
    engine.StepFrames(1);
    // A lone wall shows the piece without joins (it sits where the fallback is).
    EXPECT_TRUE(Joins(*left, false, false, false, false));
    // The middle wall is built after both of its neighbours and the upper one last, so walls
    // already standing must take up new joins as well as the one being built.
    Wall* right = WallAt(2);
    Wall* middle = WallAt(1);
    Wall* above = WallAt(8);
    engine.StepFrames(1);
    EXPECT_TRUE(Joins(*left, false, false, true, false));
    // Slot 1 has slot 0 to its left, slot 2 to its right and slot 8 above it, but no row below,
    // hence three joins and an open bottom.
    EXPECT_TRUE(Joins(*middle, true, true, true, false));
    EXPECT_TRUE(Joins(*right, true, false, false, false));
    EXPECT_TRUE(Joins(*above, false, false, false, true));

    wave.Start();
    middle->Hit(middle->Health());
    EXPECT_EQ(wave.wallsDestroyed, 1);
    // The joins are checked without stepping a frame, so neighbours must let go during the hit.
    // Each of the three was joined to the middle wall alone and ends up with none.
    EXPECT_TRUE(Joins(*left, false, false, false, false));
    EXPECT_TRUE(Joins(*right, false, false, false, false));
    EXPECT_TRUE(Joins(*above, false, false, false, false));
    // The fallen wall keeps an active piece to show its remains, but the collider of that piece is
    // switched off.
    EXPECT_FALSE(middle->ActivePiece()->collider->activeSelf());
    wave.End();

    // The player deletes a wall: it goes back to the stock.
    save().wallsRemaining = 0;
    right->ConfirmDelete();
    EXPECT_EQ(save().wallsRemaining, 1);
}

TEST_F(Buildings, TheQueriesFindTheNewestSiteTheOldestOfEqualHutsAndTheNukesTarget) {
    Tower* older = manager().BuildTower(Spot(0));
    // Builders are released after each tower, so both sites stand without one when the manager is
    // asked which to build, and the later site is the answer.
    for (const auto& worker : WorkerManager::Instance->workers) {
        worker->building.Reset();
    }
    Tower* newer = manager().BuildTower(Spot(1));
    for (const auto& worker : WorkerManager::Instance->workers) {
        worker->building.Reset();
    }
    EXPECT_EQ(manager().FindBuildingToBuild(), newer);
    (void)older;

    Hut* first = manager().BuildHut(Spot(2));
    Hut* second = manager().BuildHut(Spot(4));
    first->SetState(BuildingState::Active);
    second->SetState(BuildingState::Active);
    // Slot 3 lies midway between the huts on slots 2 and 4, so their distances are equal and the
    // hut built first must win. The towers on slots 0 and 1 are further off.
    const platform::Vector3 between = Spot(3)->gameObject()->position();
    EXPECT_EQ(manager().FindClosestHut(between), first);
    EXPECT_EQ(manager().FindClosestFreeHut(between), first);
    EXPECT_EQ(manager().FindClosestBuilding(between, false), first);
    EXPECT_EQ(manager().FindClosestWall(between), nullptr);

    // Four of fourteen open spots are taken.
    EXPECT_FLOAT_EQ(manager().GetFreeBuildingSpotsPercent(), 4.0f / 14.0f);
    // The lowest row still has free spots: the nuke picks one of them, never a built one.
    for (int i = 0; i < 20; ++i) {
        BuildingSpot* target = manager().FindLowestBuildingSpotToNuke();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->segmentId, 0);
        EXPECT_EQ(manager().BuildingOn(target), nullptr);
    }
}

}  // namespace
}  // namespace morvale::battlefield_testing

namespace morvale::battlefield_testing {
namespace {

TEST_F(Buildings, EachHutShowsItsOwnCapacityLevel) {
    Hut* first = manager().BuildHut(Spot(0));
    Hut* second = manager().BuildHut(Spot(1));
    engine.StepFrames(1);
    ASSERT_NE(first->capacity(), nullptr);
    const std::string before = first->textCapacity();
    EXPECT_FALSE(before.empty());
    // The level is raised on a copy, yet the first hut's text is expected to change, so the copy
    // must still lead to that hut's own stored level. If huts shared one level, the second hut's
    // text would change too.
    UpgradeData own = *first->capacity();
    own.UpgradeLevel();
    EXPECT_NE(first->textCapacity(), before);
    EXPECT_EQ(second->textCapacity(), before);
}

}  // namespace
}  // namespace morvale::battlefield_testing
