/*
 * Holds the level's spots and buildings: puts buildings up from templates, brings them back from
 * the save, takes them out again and answers searches among them. Creation goes through
 * CreateBuilding, which enters a building both in the common list and in the list of its kind; the
 * Remove methods take it out of both, and the two must stay in step. LoadLevel matches saved
 * records to spots by slot, so the spots have to be added before its event arrives. The lists hold
 * references that can turn empty, which is why loops test an entry before using it.
 */
#include "battlefield/building_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battlefield/building.h"
#include "battlefield/building_spot.h"
#include "battlefield/building_worker.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/tutorial_seam.h"
#include "battlefield/wall.h"
#include "battlefield/wave_seam.h"
#include "battlefield/workforce_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale {

namespace {

// Depth is left out: points that differ by 3 in x and 4 in y are 5 apart, whatever their z.
float PlaneDistance(platform::Vector3 a, platform::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The first entry with the strictly smallest distance: among equals the oldest wins.
template <class Kind, class Accept>
Kind* Closest(const std::vector<platform::Ref<Kind>>& list, platform::Vector3 position, Accept accept) {
    Kind* best = nullptr;
    // A finite distance beats this start value, so with finite positions null means that no entry
    // was accepted.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : list) {
        if (!entry || !accept(*entry)) {
            continue;
        }
        const float distance = PlaneDistance(entry->gameObject()->position(), position);
        if (distance < bestDistance) {
            best = entry.Get();
            bestDistance = distance;
        }
    }
    return best;
}

bool IsActive(const Building& building) {
    return building.State() == BuildingState::Active;
}

// The most workers a tower can ever hold: the top level of the "tower_max_workers" upgrade.
int32_t MaxTowerWorkers() {
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("tower_max_workers");
    if (upgrade == nullptr) {
        return BuildingManager::kMaxRestoredWorkers;
    }
    // Rounds to the nearest whole number before clamping: an upgrade maximum of 2.6 gives 3, and
    // one of 0 still gives 1.
    return std::clamp(static_cast<int32_t>(std::lround(upgrade->max)), 1,
                      BuildingManager::kMaxRestoredWorkers);
}

// A building saved while it was being destroyed was on its way out: it does not come back.
bool RestorableState(BuildingState state) {
    return state == BuildingState::Building || state == BuildingState::Active ||
           state == BuildingState::Deserted;
}

bool ValidTowerType(TowerTypes type) {
    // Relies on Normal being the lowest and Bomber the highest value of the enum. A type added
    // after Bomber would come back from a save as a plain tower until this range is widened.
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(TowerTypes::Normal) &&
           value <= static_cast<int32_t>(TowerTypes::Bomber);
}

// Sweeps out empty references along with the building. That matters because
// FindLowestBuildingSpotToNuke takes its tower and hut counts from the list sizes, where an empty
// entry would count as a building.
template <class Kind>
void Forget(std::vector<platform::Ref<Kind>>& list, const Kind* building) {
    std::erase_if(list,
                  [building](const platform::Ref<Kind>& entry) { return !entry || entry.Get() == building; });
}

}  // namespace

platform::Ref<BuildingManager> BuildingManager::Instance;

void BuildingManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void BuildingManager::OnEnable() {
    EventBroker::RegisterEvent(events::kSegmentInited, this, &BuildingManager::LoadLevel);
    if (DataManager::Instance) {
        DataManager::Instance->RegisterLevelSource(this);
    }
}

void BuildingManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kSegmentInited, this, &BuildingManager::LoadLevel);
    // Tested again rather than assumed, because the data manager may be gone by the time this
    // component is disabled.
    if (DataManager::Instance) {
        DataManager::Instance->UnregisterLevelSource(this);
    }
}

void BuildingManager::AddBuildingSpot(BuildingSpot* spot) {
    // Spots keep the order in which they were added, and duplicates are not looked for; if two
    // share a slot, SpotBySlot finds the earlier one.
    _buildingSpots.emplace_back(spot);
}

template <class Kind>
Kind* BuildingManager::CreateBuilding(const std::string& templateName, BuildingSpot* spot,
                                      std::vector<platform::Ref<Kind>>& kindList) {
    // Whether the spot is free is not asked here; that is up to the caller, as RestoreBuilding
    // does by checking the status first.
    if (spot == nullptr) {
        return nullptr;
    }
    platform::GameObject* object =
        platform::Instantiate(templateName, buildingContainer.Get(), spot->gameObject()->position());
    Kind* building = object != nullptr ? object->GetComponent<Kind>() : nullptr;
    // A template that is missing or lacks the wanted component ends here: the half-made object is
    // destroyed, and the spot and both lists stay as they were.
    if (building == nullptr) {
        if (object != nullptr) {
            platform::Destroy(object);
        }
        return nullptr;
    }
    spot->Hide();
    // The spot and the list entries are set before the event goes out, so that a listener can
    // already find the new building through BuildingOn.
    building->SetBuildingSpot(spot);
    _buildings.emplace_back(building);
    kindList.emplace_back(building);
    EventBroker::ExecuteEvent(events::kBuildingPlaced);
    return building;
}

void BuildingManager::GiveToFirstAvailableWorker(Building* building) {
    WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return;
    }
    for (const auto& worker : workforce->AllWorkers()) {
        // Takes the first available worker in the workforce's order, not the nearest. If nobody is
        // available the building stands without a builder, and FindBuildingToBuild can offer it
        // later.
        if (worker && worker->IsAvailable()) {
            worker->building = building;
            worker->ReleaseLootBag();
            return;
        }
    }
}

// A building placed while the tutorial shows its tower or hut step puts its panel away; the step
// ends when the building is up.
void BuildingManager::HideTutorialAtStep(std::initializer_list<int32_t> steps) {
    TutorialSeam* tutorial = TutorialSeam::Current();
    if (tutorial != nullptr && tutorial->TutorialMode() &&
        std::find(steps.begin(), steps.end(), tutorial->CurStep()) != steps.end()) {
        tutorial->HideTutorial();
    }
}

Tower* BuildingManager::BuildTower(BuildingSpot* buildingSpot) {
    Tower* tower = CreateBuilding(templateTower, buildingSpot, _towers);
    if (tower != nullptr) {
        // CreateBuilding has already sent its "placed" event by now, so listeners to that event
        // see the building before a worker is given to it.
        GiveToFirstAvailableWorker(tower);
        HideTutorialAtStep({1, 2});
    }
    return tower;
}

Hut* BuildingManager::BuildHut(BuildingSpot* buildingSpot) {
    Hut* hut = CreateBuilding(templateHut, buildingSpot, _huts);
    if (hut != nullptr) {
        GiveToFirstAvailableWorker(hut);
        HideTutorialAtStep({1, 2});
    }
    return hut;
}

Wall* BuildingManager::BuildWall(BuildingSpot* buildingSpot, bool checkNeighbours) {
    Wall* wall = CreateBuilding(templateWall, buildingSpot, _walls);
    // Walls get no worker. The neighbour check is skipped while a level loads, because walls later
    // in the save do not stand yet; LoadLevel makes up for it once they are all placed.
    if (wall != nullptr && checkNeighbours) {
        wall->CheckNeighbours();
    }
    if (wall != nullptr) {
        HideTutorialAtStep({2});
    }
    return wall;
}

void BuildingManager::LoadLevel() {
    // The level comes back once per scene, on the first map build.
    if (_levelLoaded) {
        return;
    }
    // Set before anything is restored, so that the event arriving again during the loading cannot
    // start a second one.
    _levelLoaded = true;
    if (SaveData* save = DataManager::CurrentSave()) {
        std::vector<int32_t> usedSlots;
        // Walks the save's own list while buildings are created and events are sent, so nothing
        // called from here may change that list. The rewrite below waits until the loop is over
        // for the same reason.
        for (const auto& record : save->buildingSaveData) {
            if (record) {
                RestoreBuilding(*record, usedSlots);
            }
        }
    }
    // A second pass, so that a wall sees neighbours restored after it as well as before it.
    for (const auto& wall : _walls) {
        if (wall) {
            wall->CheckNeighbours();
        }
    }
    // What came back is what the next save writes, whatever the damaged records said.
    if (SaveData* save = DataManager::CurrentSave()) {
        save->buildingSaveData.clear();
        for (const BuildingSaveData& record : Buildings()) {
            save->buildingSaveData.push_back(std::make_shared<BuildingSaveData>(record));
        }
    }
    // Sent even when there was no save or nothing came back, so listeners can take it as the end
    // of loading.
    EventBroker::ExecuteEvent(events::kBuildingLoaded);
}

// A damaged save must not cost the rest of the level: a record naming an unknown kind or state,
// a slot no spot has, a destroyed spot or one already built on is dropped; an unknown tower type
// falls back to the plain tower; the workers are clamped to what a building holds.
void BuildingManager::RestoreBuilding(const BuildingSaveData& record, std::vector<int32_t>& usedSlots) {
    if (!RestorableState(record.buildingState)) {
        return;
    }
    BuildingSpot* spot = SpotBySlot(record.buildingSlot);
    // CreateBuilding does not set the status itself, so usedSlots is what surely catches a second
    // record for a slot. Of two valid records for slot 4, the first is built and the second
    // dropped.
    if (spot == nullptr || spot->status != BuildingSpot::kFree ||
        std::find(usedSlots.begin(), usedSlots.end(), record.buildingSlot) != usedSlots.end()) {
        return;
    }
    Building* building = nullptr;
    int32_t maxWorkers = 0;
    switch (record.buildingType) {
        case BuildingType::Tower: {
            Tower* tower = CreateBuilding(templateTower, spot, _towers);
            if (tower != nullptr) {
                // The type is set before the state and the workers, so both meet a tower that
                // already has its specialisation.
                tower->SetSpecialization(
                    ValidTowerType(record.towerType) ? record.towerType : TowerTypes::Normal, true);
            }
            building = tower;
            maxWorkers = MaxTowerWorkers();
            break;
        }
        case BuildingType::Hut:
            building = CreateBuilding(templateHut, spot, _huts);
            maxWorkers = kMaxRestoredWorkers;
            break;
        case BuildingType::Wall:
            // maxWorkers stays 0 for a wall, so no worker is restored for it, whatever number the
            // record holds.
            building = BuildWall(spot, false);
            break;
        case BuildingType::None:
        default:
            return;
    }
    if (building == nullptr) {
        return;
    }
    // Noted only once the building stands: a record whose creation failed does not block a later
    // one for the same slot.
    usedSlots.push_back(record.buildingSlot);
    // Has to come before the workers, because the loop below reads the state to decide whether a
    // worker stays outside as a builder.
    building->SetState(record.buildingState);
    WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return;
    }
    // A record with -2 workers gives 0, and one with 50 for a building that holds 4 gives 4.
    const int32_t count = std::clamp(record.workers, 0, maxWorkers);
    const platform::Vector3 at = building->gameObject()->position();
    // Room is asked for again before each worker, since those just restored may have used it up. A
    // failed restore still uses up one turn, so the loop ends in any case.
    for (int32_t i = 0; i < count && workforce->HasRoomForRestoredWorker(); ++i) {
        BuildingWorker* worker = workforce->RestoreWorker(at.x, at.y);
        if (worker == nullptr) {
            continue;
        }
        // A building still being built gets its builder back beside it, to go on building: a
        // worker put inside would make a tower whole without its construction ever ending.
        if (building->State() == BuildingState::Building) {
            worker->building = building;
            continue;
        }
        if (building->Type() == BuildingType::Hut) {
            // A hut's worker lives in it: shut inside a hut it would never come out, so it comes
            // back beside the hut.
            worker->homeHut = static_cast<Hut*>(building);
            continue;
        }
        // Assigned before entering, so that the worker knows its building when EnterBuilding runs.
        worker->building = building;
        worker->EnterBuilding();
    }
}

void BuildingManager::RemoveTower(Tower* tower, bool removeSpecials) {
    if (removeSpecials && tower != nullptr) {
        if (SaveData* save = DataManager::CurrentSave()) {
            // Saved abilities name the slot and not the tower, so those left behind would belong
            // to whatever is built there next.
            const int32_t slot = tower->Slot();
            std::erase_if(save->specialAbilitySaveData,
                          [slot](const auto& ability) { return ability && ability->building == slot; });
        }
    }
    Forget(_towers, tower);
    // Without the cast the template would see two different kinds, Building from the list and
    // Tower from the pointer, and would not compile.
    Forget(_buildings, static_cast<const Building*>(tower));
    EventBroker::ExecuteEvent(events::kBuildingRemoved);
    // Asked after the tower has left the lists, so it no longer counts. Only active towers do: if
    // the last active one goes during a wave while another is still being built, the game is over.
    if (!ActiveTowers() && WaveSeam::WaveActive()) {
        WaveSeam::Current()->GameOver();
    }
}

void BuildingManager::RemoveHut(Hut* hut) {
    Forget(_huts, hut);
    Forget(_buildings, static_cast<const Building*>(hut));
    EventBroker::ExecuteEvent(events::kBuildingRemoved);
}

void BuildingManager::RemoveWall(Wall* wall) {
    Forget(_walls, wall);
    Forget(_buildings, static_cast<const Building*>(wall));
    EventBroker::ExecuteEvent(events::kBuildingRemoved);
}

bool BuildingManager::ActiveTowers() const {
    return std::any_of(_towers.begin(), _towers.end(),
                       [](const auto& tower) { return tower && IsActive(*tower); });
}

Building* BuildingManager::FindBuildingToBuild() const {
    Building* found = nullptr;
    for (const auto& building : _buildings) {
        // Walls are passed over, as they are put up without a worker.
        if (!building || building->State() != BuildingState::Building ||
            building->Type() == BuildingType::Wall) {
            continue;
        }
        // The loop does not stop at a match, so the last one in the list wins. If the first and
        // third buildings both wait without a worker on the way, the third, placed later, is
        // returned.
        if (building->WorkersOnWay() == 0) {
            found = building.Get();
        }
    }
    return found;
}

Hut* BuildingManager::FindClosestFreeHut(platform::Vector3 position) const {
    // Capacity is part of the test, so a full hut next door loses to a farther one with room;
    // FindClosestHut leaves that condition out.
    return Closest(_huts, position, [](const Hut& hut) { return IsActive(hut) && hut.HasCapacity(); });
}

Hut* BuildingManager::FindClosestHut(platform::Vector3 position) const {
    return Closest(_huts, position, [](const Hut& hut) { return IsActive(hut); });
}

bool BuildingManager::HutExists() const {
    // Goes by whether the hut's object is shown, not by its state, so a hut still under
    // construction counts here although the two searches above pass it over.
    return std::any_of(_huts.begin(), _huts.end(),
                       [](const auto& hut) { return hut && hut->gameObject()->activeSelf(); });
}

Building* BuildingManager::FindClosestBuilding(platform::Vector3 position, bool includeWalls) const {
    return Closest(_buildings, position, [includeWalls](const Building& building) {
        return IsActive(building) && (includeWalls || building.Type() != BuildingType::Wall);
    });
}

Building* BuildingManager::FindClosestWall(platform::Vector3 position) const {
    return Closest(_walls, position, [](const Wall& wall) { return IsActive(wall); });
}

float BuildingManager::GetFreeBuildingSpotsPercent() const {
    int32_t unlocked = 0;
    int32_t occupied = 0;
    for (const auto& spot : _buildingSpots) {
        if (spot && spot->unlocked) {
            ++unlocked;
            if (spot->status == BuildingSpot::kOccupied) {
                ++occupied;
            }
        }
    }
    // The result is the occupied share of the unlocked spots, from 0 to 1: 3 occupied of 12
    // unlocked give 0.25. With nothing unlocked it is 0, which also avoids dividing by zero.
    return unlocked > 0 && occupied > 0 ? static_cast<float>(occupied) / static_cast<float>(unlocked) : 0.0f;
}

BuildingSpot* BuildingManager::FindLowestBuildingSpotToNuke() const {
    // These counts take in buildings in whatever state, including ones still being built.
    const auto huts = static_cast<int32_t>(_huts.size());
    const auto towers = static_cast<int32_t>(_towers.size());
    float lowest = std::numeric_limits<float>::infinity();
    std::vector<BuildingSpot*> candidates;
    std::vector<BuildingSpot*> emptyCandidates;
    for (const auto& entry : _buildingSpots) {
        BuildingSpot* spot = entry.Get();
        if (spot == nullptr || !spot->IsActive()) {
            continue;
        }
        const float y = spot->gameObject()->position().y;
        if (y > lowest) {
            continue;
        }
        const Building* building = BuildingOn(spot);
        if (building != nullptr) {
            // Passes over walls, the only tower and the only hut, so the player is not left
            // without one of those kinds. The test comes before lowest is updated, so a spot
            // passed over here does not shut out others above it.
            if (building->Type() == BuildingType::Wall ||
                (building->Type() == BuildingType::Tower && towers <= 1) ||
                (building->Type() == BuildingType::Hut && huts < 2)) {
                continue;
            }
        }
        lowest = y;
        candidates.push_back(spot);
        if (building == nullptr) {
            emptyCandidates.push_back(spot);
        }
    }
    // If an empty spot was gathered, the choice is made among empty ones and buildings are spared.
    const auto& pool = !emptyCandidates.empty() ? emptyCandidates : candidates;
    if (pool.empty()) {
        return nullptr;
    }
    // Depends on Range leaving out its upper end: a pool of 3 must give 0, 1 or 2.
    return pool[static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(pool.size())))];
}

BuildingSpot* BuildingManager::SpotBySlot(int32_t slot) const {
    for (const auto& spot : _buildingSpots) {
        if (spot && spot->buildingSlot == slot) {
            return spot.Get();
        }
    }
    // RestoreBuilding takes null as a sign that the record names an unknown slot, and drops it.
    return nullptr;
}

Building* BuildingManager::BuildingOn(const BuildingSpot* spot) const {
    for (const auto& building : _buildings) {
        // The spot passed in must not be null, since a building without a spot would then match.
        if (building && building->buildingSpot() == spot) {
            return building.Get();
        }
    }
    return nullptr;
}

int32_t BuildingManager::HutIndex(const Hut* hut) const {
    for (size_t i = 0; i < _huts.size(); ++i) {
        if (hut != nullptr && _huts[i].Get() == hut) {
            return static_cast<int32_t>(i);
        }
    }
    // A worker without a home hut gets -1 in its record. Otherwise the number is the hut's place
    // in _huts, which follows the order of placing: a worker of the second hut gets 1.
    return -1;
}

bool BuildingManager::HasBuildings() const {
    return !_buildings.empty();
}

std::vector<BuildingSaveData> BuildingManager::Buildings() const {
    std::vector<BuildingSaveData> records;
    for (const auto& building : _buildings) {
        if (!building) {
            continue;
        }
        BuildingSaveData record;
        record.buildingSlot = building->Slot();
        // A building in its last second is recorded too, as Destroyed, and RestorableState drops
        // that record on loading.
        record.buildingState = building->State();
        record.buildingType = building->Type();
        record.towerType = building->GetSpecialisation();
        // Includes workers still on their way, so they are not lost from the save.
        record.workers = building->GetWorkerCount();
        records.push_back(record);
    }
    return records;
}

std::vector<WorkerSaveData> BuildingManager::IdleWorkers() const {
    std::vector<WorkerSaveData> records;
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return records;
    }
    // A worker hiding in its hut is idle too: the wave-end snapshot is taken before the huts let
    // their residents out.
    for (const auto& worker : workforce->AllWorkers()) {
        // A worker assigned to a building is left out because that building's record already
        // counts it; listing it here as well would save it twice.
        if (!worker || worker->building ||
            (!worker->gameObject()->activeSelf() && !worker->IsHidingInHut())) {
            continue;
        }
        const platform::Vector3 at = worker->gameObject()->position();
        records.push_back({HutIndex(worker->homeHut.Get()), at.x, at.y});
    }
    return records;
}

bool BuildingManager::HasWaveManager() const {
    return WaveSeam::Current() != nullptr;
}

bool BuildingManager::IsWaveActive() const {
    return WaveSeam::WaveActive();
}

int32_t BuildingManager::WorkerCount() const {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    // Without a workforce there are no workers, so the answer is 0 and not an error.
    return workforce != nullptr ? workforce->GetTotalWorkers() : 0;
}

}  // namespace morvale
