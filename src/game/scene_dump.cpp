/*
 * Builds a JSON snapshot of the game by reading the live managers and the current save. The
 * helpers for segments, spots, buildings and workers each return an array, empty when their
 * manager does not exist, so a snapshot can be taken outside the game scene. Capture joins these
 * with the wave, the wallet and the lists that other code registered through RegisterList, which
 * are called at that moment. Write captures first and then stores the text.
 */
#include "game/scene_dump.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/segment.h"
#include "battlefield/segment_manager.h"
#include "battlefield/wave_seam.h"
#include "data/data_manager.h"
#include "platform/game_object.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale {

namespace {

// The registered lists, by name. The map is made on first use, so registering works even during
// static initialisation. Nothing here removes an entry, so whatever a function captures must stay
// valid for as long as Capture may run.
std::map<std::string, std::function<nlohmann::json()>>& Lists() {
    static std::map<std::string, std::function<nlohmann::json()>> lists;
    return lists;
}

const char* StateName(BuildingState state) {
    switch (state) {
        case BuildingState::Building:
            return "Building";
        case BuildingState::Active:
            return "Active";
        case BuildingState::Deserted:
            return "Deserted";
        case BuildingState::Destroyed:
            return "Destroyed";
    }
    // Reached when the value is none of the enumerators, for instance after a cast from a bad
    // number; the dump then still holds a valid name.
    return "Building";
}

nlohmann::json Segments() {
    // Made an array explicitly, because a default json value is null and an empty list would be
    // written as null instead of [].
    nlohmann::json list = nlohmann::json::array();
    if (!SegmentManager::Instance) {
        return list;
    }
    const std::vector<SegmentRecord>& segments = SegmentManager::Instance->segments;
    for (size_t index = 0; index < segments.size(); ++index) {
        const SegmentRecord& record = segments[index];
        // A segment gets its number when it spawns; until then its place on the strip is its number.
        nlohmann::json entry{{"id", record.spawned ? record.id : static_cast<int32_t>(index)},
                             {"segmentId", record.segmentId},
                             {"spawned", record.spawned},
                             {"unlocked", record.unlocked}};
        // A record without a live segment object has no y and height members at all, so readers
        // must test for them and not expect zeros.
        if (record.s) {
            entry["y"] = record.s->gameObject()->position().y;
            entry["height"] = record.s->height;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

nlohmann::json Spots() {
    nlohmann::json list = nlohmann::json::array();
    if (!BuildingManager::Instance) {
        return list;
    }
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        // Null references are skipped, so a position in this array is not an index into the
        // manager's list; use the slot to identify a spot.
        if (!spot) {
            continue;
        }
        const platform::Vector3 at = spot->gameObject()->position();
        list.push_back({{"slot", spot->buildingSlot},
                        {"status", spot->status},
                        {"unlocked", spot->unlocked},
                        {"segment", spot->segmentId},
                        {"column", spot->segmentColumn},
                        {"x", at.x},
                        {"y", at.y}});
    }
    return list;
}

nlohmann::json Buildings() {
    nlohmann::json list = nlohmann::json::array();
    if (!BuildingManager::Instance) {
        return list;
    }
    for (const auto& building : BuildingManager::Instance->buildings()) {
        if (!building) {
            continue;
        }
        const platform::Vector3 at = building->gameObject()->position();
        // Each inner pair starts with a string, which makes the library read the braces as one
        // object and not as an array of arrays.
        list.push_back({{"slot", building->Slot()},
                        {"type", ToString(building->Type())},
                        {"state", StateName(building->State())},
                        {"towerType", ToString(building->GetSpecialisation())},
                        {"health", building->CurrentHealth()},
                        {"maxHealth", building->Health()},
                        {"workers", building->GetWorkerCount()},
                        {"workersInside", building->workersInside().size()},
                        {"x", at.x},
                        {"y", at.y}});
    }
    return list;
}

// Gives -1 for no building, so homeHut and building are numbers in every worker entry.
int32_t SlotOf(const Building* building) {
    return building != nullptr ? building->Slot() : -1;
}

nlohmann::json Workers() {
    nlohmann::json list = nlohmann::json::array();
    if (!WorkerManager::Instance) {
        return list;
    }
    for (const auto& worker : WorkerManager::Instance->workers) {
        if (!worker) {
            continue;
        }
        const platform::Vector3 at = worker->gameObject()->position();
        list.push_back({{"x", at.x},
                        {"y", at.y},
                        {"homeHut", SlotOf(worker->homeHut.Get())},
                        {"building", SlotOf(worker->building.Get())},
                        {"hiding", worker->IsHidingInHut()},
                        {"shown", worker->gameObject()->activeSelf()},
                        {"panic", worker->panic()},
                        {"task", worker->task()}});
    }
    return list;
}

// Without a save the same three members are written as zeros, so readers find the same shape in
// both cases.
nlohmann::json Wallet() {
    const SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return {{"bolts", 0}, {"drops", 0}, {"badges", 0}};
    }
    return {{"bolts", save->bolts}, {"drops", save->drops}, {"badges", save->badges}};
}

// The number and the active flag come from WaveSeam and the walls from the save, so without a save
// the walls alone fall back to 0.
nlohmann::json Wave() {
    const SaveData* save = DataManager::CurrentSave();
    return {{"wave", WaveSeam::WaveNumber()},
            {"active", WaveSeam::WaveActive()},
            {"wallsRemaining", save != nullptr ? save->wallsRemaining : 0}};
}

}  // namespace

void SceneDump::RegisterList(std::string name, std::function<nlohmann::json()> list) {
    Lists()[std::move(name)] = std::move(list);
}

nlohmann::json SceneDump::Capture() {
    // Enemies and bags start as empty arrays and are replaced below if someone registered them, so
    // both names are present either way.
    nlohmann::json dump{{"segments", Segments()},
                        {"spots", Spots()},
                        {"buildings", Buildings()},
                        {"workers", Workers()},
                        {"wave", Wave()},
                        {"wallet", Wallet()},
                        {"enemies", nlohmann::json::array()},
                        {"bags", nlohmann::json::array()}};
    // Runs after the built-in members are filled, so a list registered as "wallet", say, would
    // replace the built-in one.
    for (const auto& [name, list] : Lists()) {
        // Calling an empty std::function throws. Skipping it leaves the empty array for enemies or
        // bags, and no member for a new name.
        if (list) {
            dump[name] = list();
        }
    }
    return dump;
}

bool SceneDump::Write(const std::string& path) {
    // The text is complete before the file is opened, because opening truncates it: if a list
    // function or the dump throws, an older file keeps its contents.
    const std::string text = Capture().dump(2) + "\n";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file << text;
    // Flushing before the check brings buffered data to the file, so a failure such as a full disk
    // shows in the result.
    return static_cast<bool>(file.flush());
}

}  // namespace morvale
