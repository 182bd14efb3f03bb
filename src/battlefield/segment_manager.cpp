/*
 * Keeps the strip in step with the game's progress by running one pass, CreateSegments, when data
 * loads, a wave ends or a building is built. The pass goes through the records from bottom to top,
 * spawns those that are due, unlocks spawned ones and then refreshes the path-finding graph. Two
 * heights carry over between passes: _posY is the top of everything spawned, and _lastUnlockedY
 * grows by the height of each unlocked segment, so their difference is the locked land already
 * built.
 */
#include "battlefield/segment_manager.h"

#include <algorithm>
#include <limits>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/segment.h"
#include "battlefield/tower.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"

namespace morvale {

platform::Ref<SegmentManager> SegmentManager::Instance;

void SegmentManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void SegmentManager::OnEnable() {
    EventBroker::RegisterEvent(events::kDataLoaded, this, &SegmentManager::CreateSegments);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &SegmentManager::CreateSegments);
    EventBroker::RegisterEvent(events::kBuildingBuilt, this, &SegmentManager::CreateSegments);
}

void SegmentManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &SegmentManager::CreateSegments);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &SegmentManager::CreateSegments);
    EventBroker::UnregisterEvent(events::kBuildingBuilt, this, &SegmentManager::CreateSegments);
}

void SegmentManager::Start() {
    // "Data.Loaded" can come before the first frame; the strip built then stays.
    if (!_started) {
        _started = true;
        _posY = _lastUnlockedY = startY;
        CloneSegments();
    }
}

// Copies the records, so the spawned and unlocked flags set during play stay out of the loaded
// game data. Without game data the list stays empty and CreateSegments tries again at its next
// pass.
void SegmentManager::CloneSegments() {
    segments.clear();
    const GameData* gameData = DataManager::CurrentGameData();
    if (gameData == nullptr) {
        return;
    }
    for (const SegmentData& data : gameData->segments) {
        SegmentRecord record;
        static_cast<SegmentData&>(record) = data;
        segments.push_back(std::move(record));
    }
}

// Treats the upgrade as a percentage, 100 being no change. With start 100, step 10 and level 2 the
// value is 120, so a sniper range of 5 gives 5 * 1.2 * 0.44 = 2.64. A missing upgrade counts as
// 100; missing game data gives 0.
float SegmentManager::RangeSniper() const {
    const GameData* gameData = DataManager::CurrentGameData();
    const UpgradeData* range = UpgradeManager::Instance->GetUpgrade("tower_range");
    if (gameData == nullptr) {
        return 0;
    }
    const float value =
        range != nullptr ? range->start + range->step * static_cast<float>(range->GetLevel()) : 100;
    return gameData->settings.towerSniperRange * (1 + (value - 100) / 100) * 0.44f;
}

void SegmentManager::CreateSegments() {
    if (!_started) {
        _started = true;
        _posY = _lastUnlockedY = startY;
    }
    if (segments.empty()) {
        CloneSegments();
    }
    SaveData* save = DataManager::CurrentSave();
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    const float rangeSniper = RangeSniper();
    const int32_t wave = WaveSeam::WaveNumber();
    for (size_t k = 0; k < segments.size(); ++k) {
        SegmentRecord& record = segments[k];
        const auto index = static_cast<int32_t>(k);
        // Read again for every record, because spawning or unlocking an earlier one can change the
        // share. It counts as 0 until the first pass is over.
        const float fraction =
            _inited && buildings != nullptr ? buildings->GetFreeBuildingSpotsPercent() : 0.0f;
        // A segment unlocks when its wave is reached, when the save had it unlocked, or when the
        // share is high enough and the segment below is already unlocked.
        const bool unlockNow = wave >= record.atWave || (save != nullptr && save->segmentUnlocked >= index) ||
                               (k > 0 && fraction >= record.unlockedPercent && segments[k - 1].unlocked);
        if (!record.spawned) {
            // Locked segments are spawned ahead until they cover the sniper range: with 2.64 and
            // segments 1.2 high, leads of 0, 1.2 and 2.4 each add one, and 3.6 stops it.
            if (unlockNow || (save != nullptr && save->segmentSpawned >= index) ||
                _posY - _lastUnlockedY < rangeSniper) {
                SpawnSegment(record, index, unlockNow);
            }
        } else if (!record.unlocked && unlockNow) {
            UnlockSegment(record, index);
        }
    }
    EventBroker::ExecuteEvent(events::kSegmentChange);
    RescanGraph();
    // Set before the event goes out, so listeners that ask inited() already get true.
    if (!_inited) {
        _inited = true;
        EventBroker::ExecuteEvent(events::kSegmentInited);
    }
}

void SegmentManager::SpawnSegment(SegmentRecord& record, int32_t index, bool unlockNow) {
    const size_t templateIndex = static_cast<size_t>(std::max(record.segmentId, 0));
    platform::GameObject* object =
        templateIndex < segmentTemplates.size()
            ? platform::Instantiate(segmentTemplates[templateIndex], segmentContainer.Get())
            : nullptr;
    Segment* segment = object != nullptr ? object->GetComponent<Segment>() : nullptr;
    // A record that names no template still takes its place in the strip, empty, so the
    // records above it keep their heights and their spots keep their slots.
    const float height = segment != nullptr ? segment->height : 0.0f;
    if (unlockNow) {
        _lastUnlockedY += height;
    }
    // Moves up half a height to place the object by its centre, then the other half to reach the
    // new top: from -3.8 with height 1.2 the centre is -3.2 and the top -2.6.
    _posY += height / 2;
    if (object != nullptr) {
        object->SetPosition({0, _posY, 0});
    }
    _posY += height / 2;
    record.spawned = true;
    record.unlocked = unlockNow;
    record.s = segment;
    record.id = index;
    if (SaveData* save = DataManager::CurrentSave()) {
        save->segmentSpawned = std::max(save->segmentSpawned, index);
        if (unlockNow) {
            save->segmentUnlocked = std::max(save->segmentUnlocked, index);
        }
    }
    // Init reads the placeholders' positions, so it has to come after SetPosition.
    if (segment != nullptr) {
        segment->Init(index, record.spots, unlockNow);
    }
}

void SegmentManager::UnlockSegment(SegmentRecord& record, int32_t index) {
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        if (spot && spot->segmentId == index && !spot->unlocked) {
            spot->UpdateStatus(spot->status, true);
        }
    }
    _lastUnlockedY += record.s ? record.s->height : 0.0f;
    record.unlocked = true;
    if (SaveData* save = DataManager::CurrentSave()) {
        save->segmentUnlocked = std::max(save->segmentUnlocked, index);
    }
}

void SegmentManager::RescanGraph() const {
    platform::GridGraph* graph = platform::GridGraph::active();
    if (graph == nullptr) {
        return;
    }
    // The walkable ground reaches from the workers' meeting ground below the strip to a little
    // above its top, where enemies come down.
    graph->GrowToInclude(
        platform::Bounds2D::FromMinMax({-graphHalfWidth, graphBottom}, {graphHalfWidth, _posY + 1}));
    graph->Rescan();
}

// Between waves this is the top of the strip. During a wave it is one unit above the highest
// active tower's area, counting from 0 at the least, so it gives 1 when no tower is active.
float SegmentManager::FindTopY() const {
    if (!WaveSeam::WaveActive()) {
        return _posY;
    }
    float top = 0;
    for (const auto& tower : BuildingManager::Instance->towers()) {
        if (tower && tower->State() == BuildingState::Active) {
            top = std::max(top, tower->ShootingAreaTop());
        }
    }
    return top + 1;
}

// The result does not go below the floor: area bottoms of -7 and -4 give -5.5, while -4 and -3
// give -4. With no active tower the floor itself is returned.
float SegmentManager::FindLowestY() const {
    constexpr float kFloor = -5.5f;
    float bottom = std::numeric_limits<float>::infinity();
    bool counted = false;
    for (const auto& tower : BuildingManager::Instance->towers()) {
        if (tower && tower->State() == BuildingState::Active) {
            bottom = std::min(bottom, tower->ShootingAreaBottom());
            counted = true;
        }
    }
    return counted ? std::max(bottom, kFloor) : kFloor;
}

}  // namespace morvale
