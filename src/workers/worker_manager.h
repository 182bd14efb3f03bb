#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battlefield/workforce_seam.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

class Tower;
class Worker;

// The single list of every worker, their creation (fresh, or restored from the save game) and
// the counts the interface shows. Workers are never removed.
class WorkerManager : public platform::Component, public WorkforceSeam {
  public:
    static platform::Ref<WorkerManager> Instance;

    std::string workerTemplate = "Worker";
    // The meeting point where free workers idle between jobs.
    platform::Ref<platform::GameObject> spotIdle;
    std::vector<platform::Ref<Worker>> workers;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SpawnWorkers();
    void SpawnWorker();
    Worker* LoadWorker(float position_x, float position_y);
    void AssignWorker(Tower* tower);
    bool IsFreeWorker() const;
    int32_t GetTotalWorkers() const override { return static_cast<int32_t>(workers.size()); }
    int32_t GetFreeWorkers() const override;

    // The workforce the "workers" upgrade asks for (rounded half to even).
    static int32_t WantedWorkers(float upgradeValue);
    // The largest workforce the game can ever have: the top level of the "workers" upgrade. A
    // save that asks for more is damaged; the surplus is not restored.
    int32_t MaxWorkforce() const;
    bool HasRoomForRestoredWorker() const override { return GetTotalWorkers() < MaxWorkforce(); }

    // The buildings' view of the workforce.
    std::vector<platform::Ref<BuildingWorker>> AllWorkers() const override;
    int32_t CountWorkers(const std::function<bool(const BuildingWorker&)>& test) const override;
    BuildingWorker* RestoreWorker(float position_x, float position_y) override;

  private:
    Worker* CreateWorker(platform::Vector3 position);
};

}  // namespace morvale
