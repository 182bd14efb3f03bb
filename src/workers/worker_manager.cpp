/*
 * Creates the workers, keeps them in one list and answers questions about them for the buildings
 * and the interface. Once the buildings are loaded, it restores workers from the save and then
 * adds new ones until the "workers" upgrade is met; a later upgrade event adds one more. Both ways
 * end in the same creation step, which puts the worker on the list before the change event goes
 * out, so listeners count it.
 */
#include "workers/worker_manager.h"

#include <algorithm>
#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "workers/worker.h"

namespace morvale {

namespace {
// The limit for restored coordinates in both directions, from -1000 to 1000 on x and y.
constexpr float kFarthest = 1000.0f;
}

platform::Ref<WorkerManager> WorkerManager::Instance;

void WorkerManager::Awake() {
    // Only the instance that wins the singleton setup becomes the workforce the buildings see.
    if (SetupSingleton(this, Instance, false)) {
        WorkforceSeam::Install(this);
    }
}

void WorkerManager::OnDestroy() {
    WorkforceSeam::Uninstall(this);
}

void WorkerManager::OnEnable() {
    EventBroker::RegisterEvent(events::kUpgradeWorkers, this, &WorkerManager::SpawnWorker);
    // Restoring waits for this event because saved workers refer to their home huts by index in
    // the building manager's list.
    EventBroker::RegisterEvent(events::kBuildingLoaded, this, &WorkerManager::SpawnWorkers);
}

void WorkerManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kUpgradeWorkers, this, &WorkerManager::SpawnWorker);
    EventBroker::UnregisterEvent(events::kBuildingLoaded, this, &WorkerManager::SpawnWorkers);
}

int32_t WorkerManager::WantedWorkers(float upgradeValue) {
    // NaN, infinity and values of 0 or less mean no workers. The cap of 1000 comes before the
    // conversion, so a huge value cannot overflow the integer: 2.5 gives 2, 3.5 gives 4 and 5000
    // gives 1000.
    if (!std::isfinite(upgradeValue) || upgradeValue <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::nearbyint(std::min(upgradeValue, 1000.0f)));
}

void WorkerManager::SpawnWorkers() {
    SaveData* save = DataManager::CurrentSave();
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("workers");
    const int32_t wanted = upgrade != nullptr ? WantedWorkers(upgrade->GetValue()) : 0;
    if (save != nullptr) {
        const BuildingManager* buildings = BuildingManager::Instance.Get();
        const std::vector<platform::Ref<Hut>> huts =
            buildings != nullptr ? buildings->huts() : std::vector<platform::Ref<Hut>>{};
        // A saved workforce larger than the upgrade ever allows is a damaged save: the surplus
        // stays out, and so do records without a place. The save keeps what came back.
        std::vector<std::shared_ptr<WorkerSaveData>> kept;
        // Room is tested again for each record, since every restored worker lengthens the list.
        // With room for 10 and 12 good records, the last two are dropped.
        for (const auto& record : save->workerSaveData) {
            if (!record || !HasRoomForRestoredWorker() || !std::isfinite(record->position_x) ||
                !std::isfinite(record->position_y)) {
                continue;
            }
            // Far off the battlefield no path leads anywhere: such a worker comes back at the edge.
            record->position_x = std::clamp(record->position_x, -kFarthest, kFarthest);
            // The record itself is corrected, so the clamped place also goes back into the save: a
            // y of 5000 becomes 1000.
            record->position_y = std::clamp(record->position_y, -kFarthest, kFarthest);
            Worker* worker = LoadWorker(record->position_x, record->position_y);
            if (worker == nullptr) {
                continue;
            }
            // The index must lie inside the hut list; -1 means no home and leaves the worker's hut
            // reference alone.
            if (record->hut >= 0 && static_cast<size_t>(record->hut) < huts.size()) {
                worker->homeHut = huts[static_cast<size_t>(record->hut)];
            } else {
                // A home the save cannot point at is no home: the worker finds one of its own.
                record->hut = -1;
            }
            kept.push_back(record);
        }
        save->workerSaveData = std::move(kept);
    }
    // Restored workers count towards the goal: with 3 back and 5 wanted, two new ones appear. More
    // workers than wanted are left as they are.
    while (static_cast<int32_t>(workers.size()) < wanted) {
        SpawnWorker();
    }
}

int32_t WorkerManager::MaxWorkforce() const {
    constexpr int32_t kWithoutUpgrade = 1000;
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("workers");
    if (upgrade == nullptr) {
        return kWithoutUpgrade;
    }
    // The larger value wins, so a current upgrade value above its stated maximum does not shut out
    // workers it grants: a maximum of 12 with a value of 15 allows 15.
    return std::max(WantedWorkers(upgrade->max), WantedWorkers(upgrade->GetValue()));
}

void WorkerManager::SpawnWorker() {
    // New workers appear in a narrow strip around the middle, x from -1 to 1 and y close to -8, so
    // they do not stand on one exact point.
    const float x = platform::Random::Range(-1.0f, 1.0f);
    const float y = platform::Random::Range(-8.0f, -7.9f);
    if (CreateWorker({x, y, 0}) != nullptr) {
        EventBroker::ExecuteEvent(events::kWorkersChange);
    }
}

Worker* WorkerManager::LoadWorker(float position_x, float position_y) {
    Worker* worker = CreateWorker({position_x, position_y, 0});
    if (worker != nullptr) {
        EventBroker::ExecuteEvent(events::kWorkersChange);
    }
    return worker;
}

std::vector<platform::Ref<BuildingWorker>> WorkerManager::AllWorkers() const {
    return {workers.begin(), workers.end()};
}

int32_t WorkerManager::CountWorkers(const std::function<bool(const BuildingWorker&)>& test) const {
    int32_t count = 0;
    for (const auto& worker : workers) {
        // References whose worker is gone are skipped before the test runs, so the test can rely
        // on a live worker.
        if (const Worker* alive = worker.Get(); alive != nullptr && test(*alive)) {
            ++count;
        }
    }
    return count;
}

BuildingWorker* WorkerManager::RestoreWorker(float position_x, float position_y) {
    return LoadWorker(position_x, position_y);
}

Worker* WorkerManager::CreateWorker(platform::Vector3 position) {
    platform::GameObject* object = platform::Instantiate(workerTemplate, gameObject(), position);
    // An object without a Worker component yields null and does not join the list; callers then
    // send no change event.
    Worker* worker = object != nullptr ? object->GetComponent<Worker>() : nullptr;
    if (worker != nullptr) {
        workers.emplace_back(worker);
    }
    return worker;
}

void WorkerManager::AssignWorker(Tower* tower) {
    for (const auto& worker : workers) {
        if (worker && worker->IsAvailable()) {
            // Setting the building is what takes the worker: it stops being available, so the next
            // call picks another. The first free one in list order is chosen, and with none free
            // nothing happens.
            worker->building = tower;
            return;
        }
    }
}

bool WorkerManager::IsFreeWorker() const {
    return GetFreeWorkers() > 0;
}

int32_t WorkerManager::GetFreeWorkers() const {
    int32_t count = 0;
    for (const auto& worker : workers) {
        if (worker && worker->IsAvailable()) {
            ++count;
        }
    }
    return count;
}

}  // namespace morvale
