/*
 * Checks how a battlefield comes back from save data and how it is written there. The restore
 * tests fill save() and then call Load(), which builds the level from it; the snapshot tests load,
 * build by hand and call SaveLevel(), and one of them loads again from the result. Results are
 * read from the manager singletons and from the same save(), which a restore also rewrites.
 * Building records name a spot's slot, while worker records name a home by its index among the
 * huts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "data/data_manager.h"
#include "data/save_file.h"
#include "platform/game_object.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

// "slot:type:towerType:workers" for every building, in the manager's order.
std::vector<std::string> Level() {
    // The state is left out of the string, so a test that cares about it has to look at it
    // separately. The enums appear as numbers: a gunner tower on slot 0 with six workers reads
    // 0:1:2:6.
    std::vector<std::string> level;
    for (const BuildingSaveData& b : BuildingManager::Instance->Buildings()) {
        level.push_back(std::to_string(b.buildingSlot) + ":" +
                        std::to_string(static_cast<int>(b.buildingType)) + ":" +
                        std::to_string(static_cast<int>(b.towerType)) + ":" + std::to_string(b.workers));
    }
    return level;
}

BuildingSaveData Record(int32_t slot, BuildingType type, BuildingState state = BuildingState::Active,
                        TowerTypes towerType = TowerTypes::Normal, int32_t workers = 0) {
    // The struct takes state before type, the reverse of the parameters; the parameter order lets
    // callers leave out state, tower type and workers.
    return {slot, state, type, towerType, workers};
}

// Replaces the building records in the save, so it has to run before Load(). Each record is copied
// into an object of its own, so a restore that rewrites the save cannot alter the caller's list.
void SetBuildings(SaveData& save, const std::vector<BuildingSaveData>& records) {
    save.buildingSaveData.clear();
    for (const BuildingSaveData& record : records) {
        save.buildingSaveData.push_back(std::make_shared<BuildingSaveData>(record));
    }
}

using Restore = BattlefieldTest;

// A save written by Mono's BinaryFormatter: a manned sniper tower, a hut, a deserted bomber tower,
// a wall, a tower saved while it was being destroyed, and two idle workers (one of them at home).
TEST_F(Restore, TheMonoSaveComesBackOnItsSpotsWithTheWorkersInside) {
    SaveFile::ReadResult read = SaveFile::Read(MORVALE_SOURCE_DIR "/tests/data/fixtures/mono_basic.dat");
    ASSERT_EQ(read.status, SaveFile::Status::Loaded);
    save() = std::move(read.data);
    Load();
    engine.StepFrames(2);

    // slot:type:towerType:workers; the tower saved destroyed was on its way out and stays away.
    EXPECT_EQ(Level(), (std::vector<std::string>{"0:1:1:2", "1:2:0:0", "5:1:3:0", "7:3:0:0"}));
    BuildingManager& manager = *BuildingManager::Instance;
    const auto& buildings = manager.buildings();
    ASSERT_EQ(buildings.size(), 4u);
    EXPECT_EQ(buildings[0]->State(), BuildingState::Active);
    EXPECT_EQ(buildings[0]->workersInside().size(), 2u);
    EXPECT_EQ(buildings[2]->State(), BuildingState::Deserted);
    EXPECT_EQ(buildings[3]->State(), BuildingState::Active);
    for (const auto& building : buildings) {
        EXPECT_EQ(building->buildingSpot(), manager.SpotBySlot(building->Slot()));
        EXPECT_EQ(building->buildingSpot()->status, BuildingSpot::kOccupied);
        EXPECT_EQ(building->gameObject()->position(), building->buildingSpot()->gameObject()->position());
    }
    EXPECT_EQ(manager.SpotBySlot(9)->status, BuildingSpot::kFree);

    // Two inside the tower, the two saved idle ones, and fresh ones up to the "workers" upgrade
    // at level 5: eight.
    const auto& workers = WorkerManager::Instance->workers;
    ASSERT_EQ(workers.size(), 8u);
    // The tower's workers come first in the list, so index 0 is one of them and indexes 2 and 3
    // are the two saved idle ones. A worker inside has its object switched off.
    EXPECT_FALSE(workers[0]->gameObject()->activeSelf());
    EXPECT_EQ(workers[0]->building.Get(), buildings[0].Get());
    EXPECT_EQ(workers[2]->homeHut.Get(), manager.huts()[0].Get());
    EXPECT_FALSE(workers[3]->homeHut);
    EXPECT_NEAR(workers[3]->gameObject()->position().x, 0.333f, 0.05f);
    EXPECT_EQ(save().buildingSaveData.size(), 4u);
}

// One damaged save and what must be left of it. The expected strings are in the manager's order,
// and expectedWorkers counts everyone, those inside towers as well as fresh ones.
struct DamagedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    std::string name;
    std::vector<BuildingSaveData> records;
    std::vector<int32_t> destroyedSpots;
    std::vector<std::string> expected;
    size_t expectedWorkers;
};

// GoogleTest finds this by its argument type, so it must stay in the type's namespace; without it
// a failing case would be shown as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreDamaged : public BattlefieldTest, public ::testing::WithParamInterface<DamagedCase> {};

// Every case also holds a good hut on slot 2, which must come back whatever the bad record does.
TEST_P(RestoreDamaged, KeepsTheGoodRecordsAndDropsOrClampsTheBadOnes) {
    const DamagedCase& c = GetParam();
    std::vector<BuildingSaveData> records = c.records;
    // The hut goes last, so a case with its own record for slot 2 gets there first.
    records.push_back(Record(2, BuildingType::Hut));
    SetBuildings(save(), records);
    save().destroyedSpots = c.destroyedSpots;
    Load();
    engine.StepFrames(30);

    EXPECT_EQ(Level(), c.expected);
    EXPECT_EQ(WorkerManager::Instance->workers.size(), c.expectedWorkers);
    // The next save writes what came back, not what the damaged file said.
    std::vector<BuildingSaveData> written;
    for (const auto& record : save().buildingSaveData) {
        written.push_back(*record);
    }
    // Compares whole records by value, state included. The save holds shared pointers, whose own
    // comparison would only tell whether they point at the same object.
    EXPECT_EQ(written, BuildingManager::Instance->Buildings());
}

// An unknown type or state drops the whole record, while an unknown tower type falls back to
// Normal and keeps the tower with its worker.
const BuildingType kUnknownType = static_cast<BuildingType>(7);
const BuildingState kUnknownState = static_cast<BuildingState>(9);
const TowerTypes kUnknownTowerType = static_cast<TowerTypes>(42);

// For a slot listed twice the first record wins, so in SlotListedTwice the tower on slot 2
// displaces the added hut. A tower holds at most six workers, so 1000 becomes 6. The whole game is
// capped at 25: five towers asking for 6 each get 6, 6, 6, 6 and 1, in record order. A negative
// count, or a count in a wall, becomes 0. Where fewer than three workers come back, fresh ones
// fill up to three, as with the single worker of UnknownTowerType.
INSTANTIATE_TEST_SUITE_P(
    Table, RestoreDamaged,
    ::testing::Values(
        DamagedCase{"UnknownType", {Record(0, kUnknownType)}, {}, {"2:2:0:0"}, 3},
        DamagedCase{"NoType", {Record(0, BuildingType::None)}, {}, {"2:2:0:0"}, 3},
        DamagedCase{"UnknownState", {Record(0, BuildingType::Tower, kUnknownState)}, {}, {"2:2:0:0"}, 3},
        DamagedCase{"SavedWhileDestroyed",
                    {Record(0, BuildingType::Tower, BuildingState::Destroyed)},
                    {},
                    {"2:2:0:0"},
                    3},
        DamagedCase{"SlotNoSpotHas", {Record(999, BuildingType::Tower)}, {}, {"2:2:0:0"}, 3},
        DamagedCase{"NegativeSlot", {Record(-1, BuildingType::Wall)}, {}, {"2:2:0:0"}, 3},
        DamagedCase{
            "SlotListedTwice",
            {Record(0, BuildingType::Tower), Record(0, BuildingType::Wall), Record(2, BuildingType::Tower)},
            {},
            {"0:1:0:0", "2:1:0:0"},
            3},
        DamagedCase{"DestroyedSpot", {Record(0, BuildingType::Tower)}, {0}, {"2:2:0:0"}, 3},
        DamagedCase{"MoreWorkersThanATowerHolds",
                    {Record(0, BuildingType::Tower, BuildingState::Active, TowerTypes::Gunner, 1000)},
                    {},
                    {"0:1:2:6", "2:2:0:0"},
                    6},
        DamagedCase{"MoreWorkersThanTheGameEverHas",
                    {Record(0, BuildingType::Tower, BuildingState::Active, TowerTypes::Normal, 6),
                     Record(1, BuildingType::Tower, BuildingState::Active, TowerTypes::Normal, 6),
                     Record(3, BuildingType::Tower, BuildingState::Active, TowerTypes::Normal, 6),
                     Record(4, BuildingType::Tower, BuildingState::Active, TowerTypes::Normal, 6),
                     Record(5, BuildingType::Tower, BuildingState::Active, TowerTypes::Normal, 6)},
                    {},
                    {"0:1:0:6", "1:1:0:6", "3:1:0:6", "4:1:0:6", "5:1:0:1", "2:2:0:0"},
                    25},
        DamagedCase{"NegativeWorkers",
                    {Record(0, BuildingType::Tower, BuildingState::Deserted, TowerTypes::Normal, -5)},
                    {},
                    {"0:1:0:0", "2:2:0:0"},
                    3},
        DamagedCase{"WorkersInAWall",
                    {Record(0, BuildingType::Wall, BuildingState::Active, TowerTypes::Normal, 3)},
                    {},
                    {"0:3:0:0", "2:2:0:0"},
                    3},
        DamagedCase{"UnknownTowerType",
                    {Record(0, BuildingType::Tower, BuildingState::Active, kUnknownTowerType, 1)},
                    {},
                    {"0:1:0:1", "2:2:0:0"},
                    3}),
    [](const auto& info) { return info.param.name; });

TEST_F(Restore, WorkerRecordsWithoutAHomeOrAPlaceAreCleaned) {
    SetBuildings(save(), {Record(2, BuildingType::Hut)});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each record is hut index, x, y. Index 0 is the only hut, while 5 and -9 point at none, which
    // costs the worker its home but not its place in the list. The last two have a position that
    // is not a number or lies far outside the range checked below.
    for (const WorkerSaveData& worker :
         {WorkerSaveData{0, 1, -7}, WorkerSaveData{5, 0, -7}, WorkerSaveData{-9, 2, -7},
          WorkerSaveData{0, nan, 1}, WorkerSaveData{0, 1e30f, -1e30f}}) {
        save().workerSaveData.push_back(std::make_shared<WorkerSaveData>(worker));
    }
    Load();
    engine.StepFrames(30);
    const auto& workers = WorkerManager::Instance->workers;
    ASSERT_EQ(workers.size(), 4u);
    const Hut* hut = BuildingManager::Instance->huts()[0].Get();
    EXPECT_EQ(workers[0]->homeHut.Get(), hut);
    EXPECT_FALSE(workers[1]->homeHut);
    EXPECT_FALSE(workers[2]->homeHut);
    ASSERT_EQ(save().workerSaveData.size(), 4u);
    EXPECT_EQ(save().workerSaveData[1]->hut, -1);
    EXPECT_EQ(save().workerSaveData[2]->hut, -1);
    // This also rules out NaN, as an ordered comparison with NaN is false.
    EXPECT_LE(std::fabs(save().workerSaveData[3]->position_x), 1000.0f);
}

}  // namespace
}  // namespace morvale::battlefield_testing

namespace morvale::battlefield_testing {
namespace {

// The level snapshot the data manager takes at wave start and end: every building with the
// workers it counts, and the idle workers with their home hut's index.
TEST_F(Restore, TheLevelSnapshotHoldsTheBuildingsAndTheIdleWorkers) {
    Load();
    BuildingManager& manager = *BuildingManager::Instance;
    Tower* tower = manager.BuildTower(manager.SpotBySlot(0));
    Hut* hut = manager.BuildHut(manager.SpotBySlot(2));
    tower->SetSpecialization(TowerTypes::Gunner, false);
    engine.StepFrames(1);
    const auto& workers = WorkerManager::Instance->workers;
    // Building the tower and the hut took the first two free workers, so these calls act on the
    // workers given to those buildings: worker 0 goes into the tower and worker 1 makes the hut
    // its home. Worker 2 stays idle and homeless.
    workers[0]->EnterBuilding();
    workers[1]->MakeHomeHut();
    ASSERT_EQ(DataManager::Instance->levelSource(), &manager);
    DataManager::Instance->SaveLevel();

    ASSERT_EQ(save().buildingSaveData.size(), 2u);
    EXPECT_EQ(*save().buildingSaveData[0],
              (BuildingSaveData{0, BuildingState::Active, BuildingType::Tower, TowerTypes::Gunner, 1}));
    EXPECT_EQ(*save().buildingSaveData[1],
              (BuildingSaveData{2, BuildingState::Building, BuildingType::Hut, TowerTypes::Normal, 0}));
    // The worker inside the tower is counted by it, not written on its own.
    ASSERT_EQ(save().workerSaveData.size(), 2u);
    // Entry 0 is worker 1. Its home is written as 0, the hut's index in huts(), though the hut
    // stands on slot 2.
    EXPECT_EQ(save().workerSaveData[0]->hut, 0);
    EXPECT_EQ(save().workerSaveData[1]->hut, -1);
    EXPECT_EQ(hut, manager.huts()[0].Get());
}

}  // namespace
}  // namespace morvale::battlefield_testing

namespace morvale::battlefield_testing {
namespace {

// The wave ends with the residents still hiding in their huts: the snapshot counts them like the
// ones outside, and a restart brings every one back with its home and where it stood.
TEST_F(Restore, TheSnapshotKeepsTheWorkersHidingInTheirHutsForTheRestart) {
    Load();
    BuildingManager& manager = *BuildingManager::Instance;
    Tower* tower = manager.BuildTower(manager.SpotBySlot(0));
    Hut* hut = manager.BuildHut(manager.SpotBySlot(2));
    engine.StepFrames(1);
    hut->AddBuildTime(hut->buildTime);
    const auto& workers = WorkerManager::Instance->workers;
    ASSERT_EQ(workers.size(), 3u);
    workers[0]->EnterBuilding();
    workers[1]->MakeHomeHut();
    workers[2]->homeHut = hut;
    struct Resident {
        const char* name;
        Worker* worker;
        bool hiding;
    };
    // The order must match the saved idle workers, since the loop after SaveLevel() pairs both
    // lists by index. Worker 0 is inside the tower and has no entry.
    const std::vector<Resident> residents = {{"outside", workers[1].Get(), false},
                                             {"hiding", workers[2].Get(), true}};
    for (const Resident& resident : residents) {
        // The one outside stands at x 1.5 and the hiding one at 2.5, so swapped entries would
        // show. The position is set before hiding, as the save has to keep where the worker stood.
        resident.worker->gameObject()->SetPosition({1.5f + (resident.hiding ? 1 : 0), 2.5f, 0});
        if (resident.hiding) {
            resident.worker->HideInHut();
        }
    }
    DataManager::Instance->SaveLevel();

    ASSERT_EQ(save().workerSaveData.size(), residents.size());
    for (size_t i = 0; i < residents.size(); ++i) {
        SCOPED_TRACE(residents[i].name);
        EXPECT_EQ(save().workerSaveData[i]->hut, 0);
        EXPECT_FLOAT_EQ(save().workerSaveData[i]->position_x, 1.5f + (residents[i].hiding ? 1 : 0));
        EXPECT_FLOAT_EQ(save().workerSaveData[i]->position_y, 2.5f);
    }
    EXPECT_EQ(save().buildingSaveData[0]->workers, 1) << "the tower counts its worker";
    (void)tower;

    // The restart after a game over rebuilds the level from the snapshot.
    Load();
    engine.StepFrames(2);
    const auto& again = WorkerManager::Instance->workers;
    // One worker in the tower and two residents make three. A lost resident could go unnoticed
    // here, as fresh workers fill up to three; the count of homes below would show it.
    ASSERT_EQ(again.size(), 3u);
    ASSERT_EQ(BuildingManager::Instance->huts().size(), 1u);
    const Hut* home = BuildingManager::Instance->huts()[0].Get();
    EXPECT_EQ(
        std::count_if(again.begin(), again.end(), [home](const auto& w) { return w->homeHut.Get() == home; }),
        2);
}

}  // namespace
}  // namespace morvale::battlefield_testing
